#pragma once
#include <gtkmm.h>

#include <functional>
#include <string>

#include "platform/FrameView.h"

namespace velvane {

// One page window in the page area: the page with a caption bar (title, minimise, maximise or
// restore, close) and a border to resize it by. Maximised, only the page shows; minimised,
// only the caption.
class PageFrame : public Gtk::EventBox {
  public:
    using PageState = IFrameView::PageState;

    // The width of the border a drag resizes by.
    static constexpr int kBorder = 4;

    explicit PageFrame(Gtk::Widget& content);
    ~PageFrame() override;

    Gtk::Widget& content() { return content_; }
    void setCaption(const std::string& caption);
    std::string caption() const { return title_.get_text(); }
    void setState(PageState state);
    PageState state() const { return state_; }
    // The frame in front shows an active caption.
    void setActive(bool active);
    void setContentVisible(bool visible);

    // The frame's place when restored (area coordinates); minimised frames keep theirs too.
    Gdk::Rectangle restoredRect;
    Gdk::Rectangle minimizedRect;
    // Where the area puts it now (a height below 0: the caption's own height).
    Gdk::Rectangle target;

    // What the user does with the frame.
    std::function<void()> pressed;                        // any click on it
    std::function<void(PageState)> stateRequested;        // caption buttons, double click
    std::function<void()> closeRequested;                 // close button
    std::function<void(int x, int y)> moveTo;             // caption drag: the new position
    std::function<void(int width, int height)> resizeTo;  // border drag: the new size

    Gtk::Button& minimizeButton() { return minimize_; }
    Gtk::Button& maximizeButton() { return maximize_; }
    Gtk::Button& closeButton() { return close_; }

  private:
    enum class Drag { None, Move, Resize };
    bool onCaptionPress(GdkEventButton* event);
    bool onBorderPress(GdkEventButton* event);
    bool onMotion(GdkEventMotion* event);
    bool onRelease(GdkEventButton* event);
    bool onContentPress(GdkEventButton* event);
    void updateButtons();
    void updateContent();

    Gtk::Widget& content_;
    Gtk::Frame border_;
    Gtk::Box box_{Gtk::ORIENTATION_VERTICAL};
    Gtk::EventBox captionBox_;
    Gtk::Box caption_{Gtk::ORIENTATION_HORIZONTAL, 2};
    Gtk::Label title_;
    Gtk::Button minimize_;
    Gtk::Button maximize_;
    Gtk::Button close_;
    PageState state_ = PageState::Maximized;
    bool contentShown_ = true;
    Drag drag_ = Drag::None;
    double dragRootX_ = 0;
    double dragRootY_ = 0;
    Gdk::Rectangle dragStart_;
    sigc::connection contentPress_;
};

}  // namespace velvane
