#pragma once
#include <gtkmm.h>

namespace velvane {

class CMainFrame;

// "&Organize Favorites...": the favorites tree in a window of its own, with buttons to create a
// folder, rename, move an entry to a folder and delete. Dragging in the tree works as in the side
// panel.
class OrganizeFavoritesDialog {
  public:
    static void run(Gtk::Window* parent, CMainFrame& frame);
};

}  // namespace velvane
