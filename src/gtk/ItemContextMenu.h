#pragma once
#include <gtkmm.h>

#include <functional>
#include <memory>

namespace velvane {

class CMainFrame;

// The right-click menu of a generated menu item or bar button (a favourite, a group): the main
// frame's model offers the menu by the item's id and carries out the command chosen in it.
class ItemContextMenu {
  public:
    explicit ItemContextMenu(std::function<CMainFrame*()> frame) : frame_(std::move(frame)) {}

    // A right click on widget shows the item's menu, when it has one; a menu item also shows
    // its status text while selected.
    void attach(Gtk::Widget& widget, int itemId);
    // Shows the item's menu at the pointer; false when the item offers none.
    bool show(int itemId);
    // The menu shown last, while it exists.
    Gtk::Menu* menu() { return menu_.get(); }

    // A command was chosen: the menus the item was in close.
    std::function<void()> chosen;

  private:
    std::function<CMainFrame*()> frame_;
    std::unique_ptr<Gtk::Menu> menu_;
};

}  // namespace velvane
