#pragma once
#include <gtkmm.h>

#include <map>

#include "pagedata/LinkListView.h"

namespace velvane {

class LinkList;

// The link list window: a tool bar with the two filters and a list of the links with a check
// box per row. It reports ticks, the selection and the user's commands to the link list.
class LinkListWindow : public ILinkListView {
  public:
    LinkListWindow(LinkList& list, Gtk::Window* owner);
    ~LinkListWindow() override;
    LinkListWindow(const LinkListWindow&) = delete;
    LinkListWindow& operator=(const LinkListWindow&) = delete;

    Gtk::Window& window() { return window_; }

    // ILinkListView
    void show(const Rect& rect, bool maximized) override;
    bool maximized() const override;
    Rect rect() const override;
    void refill(const LinkListModel& model) override;
    void showTicks(const LinkListModel& model) override;
    void setCaption(const std::string& caption) override;

  private:
    struct Columns : Gtk::TreeModelColumnRecord {
        Columns() {
            add(ticked);
            add(title);
            add(url);
            add(row);
        }
        Gtk::TreeModelColumn<bool> ticked;
        Gtk::TreeModelColumn<Glib::ustring> title;
        Gtk::TreeModelColumn<Glib::ustring> url;
        Gtk::TreeModelColumn<unsigned> row;
    };

    void buildToolbar();
    void onToggled(const Glib::ustring& path);
    void onSelectionChanged();
    bool onButtonPress(GdkEventButton* event);
    void onResize(Gtk::Allocation& allocation);

    LinkList& list_;
    Gtk::Window window_;
    Gtk::Box layout_{Gtk::ORIENTATION_VERTICAL};
    Gtk::Box bar_{Gtk::ORIENTATION_HORIZONTAL};
    Gtk::Toolbar toolbar_;
    Gtk::Label nameLabel_;
    Gtk::Entry nameFilter_;
    Gtk::Label urlLabel_;
    Gtk::ComboBoxText urlFilter_{true};
    Gtk::ScrolledWindow scroller_;
    Gtk::TreeView view_;
    Columns columns_;
    Glib::RefPtr<Gtk::ListStore> store_;
    Gtk::TreeViewColumn* titleColumn_ = nullptr;
    Gtk::TreeViewColumn* urlColumn_ = nullptr;
    bool filling_ = false;
};

}  // namespace velvane
