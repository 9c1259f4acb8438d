#pragma once
#include <gtkmm.h>

#include <memory>
#include <set>
#include <string>

#include "history/HistoryPanelModel.h"

namespace velvane {

class HistoryFeature;

// The History side bar: a search field over a tree of days holding their pages. A click opens a
// page, a middle click opens it in a new window, the right button offers to delete it or its
// day. The pages of a day are put in the tree when the day is opened, so that a long history
// fills fast.
class HistoryPanel : public Gtk::Box {
  public:
    explicit HistoryPanel(HistoryFeature& history);
    ~HistoryPanel() override;

    // Reads the history again now.
    void refill();
    // Reads it again on the main loop's next idle pass; changes arriving meanwhile share it.
    void refillSoon();
    // The history is going away with the main frame: the panel stops using it.
    void detach();

    Gtk::SearchEntry& searchField() { return search_; }
    Gtk::TreeView& tree() { return tree_; }
    // What the panel shows, as the model has it.
    const HistoryPanelModel* model() const { return model_.get(); }
    // A page row's path; an empty path when there is no such row.
    Gtk::TreePath pagePath(int day, int page) const;

    // Acts as a click of button (1, 2 or 3) on the row at path.
    void clickRow(const Gtk::TreePath& path, guint button);
    // The menu of the last right click, while it exists.
    Gtk::Menu* rowMenu() { return rowMenu_.get(); }

  private:
    class Columns : public Gtk::TreeModelColumnRecord {
      public:
        Columns() {
            add(text);
            add(address);
            add(day);
            add(page);
        }
        Gtk::TreeModelColumn<Glib::ustring> text;
        Gtk::TreeModelColumn<Glib::ustring> address;
        Gtk::TreeModelColumn<int> day;
        Gtk::TreeModelColumn<int> page;  // -1 on day rows and their placeholders
    };

    // Puts the model's days into the tree.
    void rebuild();
    void fillDay(const Gtk::TreeModel::iterator& dayRow);
    bool onButtonPress(GdkEventButton* event);
    void onRowActivated(const Gtk::TreePath& path, Gtk::TreeViewColumn* column);
    void onTestExpand(const Gtk::TreeModel::iterator& row, const Gtk::TreePath& path);
    void showRowMenu(int day, int page);

    std::unique_ptr<HistoryPanelModel> model_;
    Columns columns_;
    Glib::RefPtr<Gtk::TreeStore> store_;
    Gtk::SearchEntry search_;
    Gtk::ScrolledWindow scroller_;
    Gtk::TreeView tree_;
    std::unique_ptr<Gtk::Menu> rowMenu_;
    // The captions of the days the user opened, kept open across refills.
    std::set<std::string> openDays_;
    bool filledOnce_ = false;
    sigc::connection pendingRefill_;
};

}  // namespace velvane
