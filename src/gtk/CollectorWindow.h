#pragma once
#include <gtkmm.h>

#include <array>
#include <map>
#include <memory>

#include "pagedata/CollectorView.h"

namespace velvane {

class CCollectors;

// The collector tool window: a tool bar over three plain-text pages, of which one is shown. It
// holds the pages' texts and reports every user action to the collectors, which decide.
class CollectorWindow : public ICollectorView {
  public:
    // owner: the main window, which the tool window stays in front of.
    CollectorWindow(CCollectors& collectors, Gtk::Window* owner);
    ~CollectorWindow() override;
    CollectorWindow(const CollectorWindow&) = delete;
    CollectorWindow& operator=(const CollectorWindow&) = delete;

    Gtk::Window& window() { return window_; }
    Gtk::TextView& textView(CollectorPage page) { return pageOf(page).view; }
    // The tool bar button of a command id, or nullptr.
    Gtk::ToolButton* button(int id);

    // ICollectorView
    void place(const Rect& rect) override;
    Rect rect() const override;
    void show() override;
    void hide() override;
    bool visible() const override;
    void setOpacity(int alpha) override;
    void showPage(CollectorPage page) override;
    CollectorPage shownPage() const override { return shown_; }
    std::string text(CollectorPage page) const override;
    void setText(CollectorPage page, const std::string& text) override;
    std::size_t characterCount(CollectorPage page) const override;
    void insertText(CollectorPage page, bool atEnd, const std::string& text) override;
    Selection selection(CollectorPage page) const override;

  private:
    struct Page {
        Gtk::ScrolledWindow scroller;
        Gtk::TextView view;
        bool filtering = false;  // inside our own shortened insert
    };

    Page& pageOf(CollectorPage page) { return *pages_[static_cast<std::size_t>(page)]; }
    const Page& pageOf(CollectorPage page) const { return *pages_[static_cast<std::size_t>(page)]; }
    // The text fields do not change the window's state the logic sees; reading them is const.
    Glib::RefPtr<Gtk::TextBuffer> bufferOf(CollectorPage page) const {
        return const_cast<Gtk::TextView&>(pageOf(page).view).get_buffer();
    }
    void buildToolbar();
    void addButton(int id, const char* icon, Gtk::ToolButton* button);
    void addSeparator();
    void buildPage(CollectorPage page, const char* name);
    void runLater(std::function<void()> action);
    void rememberRect();

    void onInsert(Page& page, const Gtk::TextBuffer::iterator& at, const Glib::ustring& text,
                  int bytes);
    bool onKeyPress(GdkEventKey* event);
    bool onDeleteEvent(GdkEventAny* event);
    bool onConfigure(GdkEventConfigure* event);
    bool onDragDrop(const Glib::RefPtr<Gdk::DragContext>& context, int x, int y, guint time);
    void onDragDataReceived(const Glib::RefPtr<Gdk::DragContext>& context, int x, int y,
                            const Gtk::SelectionData& data, guint info, guint time);

    CCollectors& collectors_;
    Gtk::Window window_;
    Gtk::Box layout_{Gtk::ORIENTATION_VERTICAL};
    Gtk::Toolbar toolbar_;
    Gtk::RadioToolButton::Group pageGroup_;
    std::map<int, Gtk::ToolButton*> buttons_;
    Gtk::Stack stack_;
    std::array<std::unique_ptr<Page>, 3> pages_;
    CollectorPage shown_ = CollectorPage::Text;
    Rect rect_{360, 300, 400, 220};
    bool switchingPage_ = false;
    bool imageDrop_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velvane
