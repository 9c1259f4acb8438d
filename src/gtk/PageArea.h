#pragma once
#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FrameView.h"

namespace velvane {

class IPageEngine;
class PageFrame;

// The page area, in the manner of a multiple-document area: maximised, the front page window
// fills it; otherwise every page window is a frame that can be moved, resized, minimised to its
// caption, cascaded and tiled. Page windows are named by their engines.
class PageArea : public Gtk::Layout {
  public:
    using PageState = IFrameView::PageState;
    using Arrangement = IFrameView::PageArrangement;

    // A new frame's size when the area is not maximised, and the step of the cascade.
    static constexpr int kDefaultWidth = 520;
    static constexpr int kDefaultHeight = 320;
    static constexpr int kCascadeStep = 24;
    static constexpr int kMinimizedWidth = 160;

    PageArea();
    ~PageArea() override;

    void addPage(IPageEngine* page, Gtk::Widget& content);
    void removePage(IPageEngine* page);
    // Brings the page window to the front as the active one.
    void showPage(IPageEngine* page);
    void setState(IPageEngine* page, PageState state);
    void arrange(Arrangement arrangement);
    void setCaption(IPageEngine* page, const std::string& caption);
    void setContentVisible(IPageEngine* page, bool visible);
    void focusPage(IPageEngine* page);

    bool maximized() const { return maximized_; }
    PageFrame* frame(IPageEngine* page) const;
    // Where the frame is now, in area coordinates; empty when it is not shown.
    Gdk::Rectangle frameRect(IPageEngine* page) const;
    int frameCount() const { return static_cast<int>(entries_.size()); }

    // What the user does with a frame.
    std::function<void(IPageEngine*)> activated;
    std::function<void(IPageEngine*, PageState)> stateRequested;
    std::function<void(IPageEngine*)> closeRequested;

  protected:
    void on_size_allocate(Gtk::Allocation& allocation) override;

  private:
    struct Entry {
        IPageEngine* page;
        std::unique_ptr<PageFrame> frame;
    };

    Entry* find(IPageEngine* page);
    const Entry* find(IPageEngine* page) const;
    // Puts every frame where the area's mode and the frame's state say.
    void layOut();
    void place(PageFrame& frame, const Gdk::Rectangle& rect);
    Gdk::Rectangle nextFrameRect();
    Gdk::Rectangle minimizedSlot(const PageFrame& frame) const;
    int minimizedHeight(const PageFrame& frame) const;
    int areaWidth() const;
    int areaHeight() const;

    // Back to front: the last entry is the one in front.
    std::vector<Entry> entries_;
    bool maximized_ = true;
    int cascadeSlot_ = 0;
};

}  // namespace velvane
