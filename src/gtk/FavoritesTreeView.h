#pragma once
#include <gtkmm.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "favorites/FavoritesTree.h"

namespace velvane {

// The favorites folder as a tree widget, over the toolkit-free FavoritesTree: folders fill when
// first opened, a click opens an item, the right button shows the item's or the folder's menu,
// and dragging reorders or moves entries (Ctrl copies a favourite). The side panel and the
// organize window each show one.
class FavoritesTreeView : public Gtk::ScrolledWindow {
  public:
    explicit FavoritesTreeView(std::unique_ptr<FavoritesTree> model);
    ~FavoritesTreeView() override;

    // Reads the favorites folder again, keeping open the folders that were open.
    void reload();
    // Shows the model's nodes again after a change made through it.
    void refresh();
    // The favorites are going away with the main frame: the view stops using them.
    void detach();

    FavoritesTree& model() { return *model_; }
    Gtk::TreeView& tree() { return tree_; }
    // The selected node; -1 when none.
    int selectedNode() const;
    // A node's row path; an empty path when it is not shown.
    Gtk::TreePath pathOf(int node) const;
    // Acts as a click of button (1 or 3) on the row at path.
    void clickRow(const Gtk::TreePath& path, guint button);
    // Acts as a drop of the row at from onto the row at to.
    bool dropRow(const Gtk::TreePath& from, const Gtk::TreePath& to,
                 Gtk::TreeViewDropPosition position, bool copy);
    // The menu of the last right click, while it exists.
    Gtk::Menu* rowMenu() { return rowMenu_.get(); }

    // The status text of the selected entry (a ".url" file's address, else its path).
    std::function<void(const std::string& text)> showStatus;

  private:
    class Columns : public Gtk::TreeModelColumnRecord {
      public:
        Columns() {
            add(text);
            add(icon);
            add(weight);
            add(node);
        }
        Gtk::TreeModelColumn<Glib::ustring> text;
        Gtk::TreeModelColumn<Glib::ustring> icon;
        Gtk::TreeModelColumn<int> weight;
        Gtk::TreeModelColumn<int> node;  // -1 on placeholders
    };

    void fillRows(const Gtk::TreeNodeChildren& rows, int folder);
    void setRow(const Gtk::TreeRow& row, int node);
    void fillFolder(const Gtk::TreeModel::iterator& row);
    void openRemembered(const Gtk::TreeNodeChildren& rows);
    bool onButtonPress(GdkEventButton* event);
    void onRowActivated(const Gtk::TreePath& path, Gtk::TreeViewColumn* column);
    void onDragReceived(const Glib::RefPtr<Gdk::DragContext>& context, int x, int y,
                        const Gtk::SelectionData& data, guint info, guint time);
    void showRowMenu(int node);
    void fillMenu(Gtk::Menu& menu, const std::vector<MenuItem>& items);
    int nodeAt(const Gtk::TreePath& path) const;

    std::unique_ptr<FavoritesTree> model_;
    Columns columns_;
    Glib::RefPtr<Gtk::TreeStore> store_;
    Gtk::TreeView tree_;
    std::unique_ptr<Gtk::Menu> rowMenu_;
    // Folders shown open, by path, kept across reloads.
    std::set<std::string> openFolders_;
    Gtk::TreePath dragged_;
    bool filling_ = false;
};

}  // namespace velvane
