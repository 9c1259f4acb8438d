#pragma once
#include <gtkmm.h>

#include <memory>

#include "gtk/FavoritesTreeView.h"

namespace velvane {

class CMainFrame;

// The Favorites side bar: "Add To Favorites" and "Organize Favorites" buttons over the tree of
// the favorites folder. Selecting an entry shows its address in the status bar.
class FavoritesPanel : public Gtk::Box {
  public:
    explicit FavoritesPanel(CMainFrame& frame);
    ~FavoritesPanel() override;

    // The favorites changed elsewhere: the tree is read again.
    void reload();
    // The frame is going away: the buttons stop reaching it.
    void detach();
    FavoritesTreeView& view() { return view_; }

  private:
    void addButton(int command);
    void updateButtons();

    CMainFrame* frame_;
    Gtk::Toolbar toolbar_;
    FavoritesTreeView view_;
    std::vector<std::pair<Gtk::ToolButton*, int>> buttons_;
};

}  // namespace velvane
