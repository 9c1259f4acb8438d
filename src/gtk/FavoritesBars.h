#pragma once
#include <gtkmm.h>

#include <memory>
#include <set>
#include <vector>

#include "favorites/CFavorites.h"
#include "gtk/ItemContextMenu.h"

namespace velvane {

class CMainFrame;

// The toolkit's side of the favorites: the Links Bar and the Favorites Bar (drop-down buttons
// for folders, tooltips with the address), the favourite dialogs, and watches on the folders
// shown, so that favorites another program writes appear without a restart.
class FavoritesBars : public Gtk::Box {
  public:
    FavoritesBars();
    ~FavoritesBars() override;

    void attach(CMainFrame& frame, Gtk::Window& window);
    Gtk::Toolbar& linksBar() { return linksBar_; }
    Gtk::Toolbar& favoritesBar() { return favoritesBar_; }
    // The right-click menu of the bars' favourites.
    ItemContextMenu& itemContextMenu() { return itemMenu_; }

  private:
    void rebuilt(CFavorites::Change change);
    void fillBar(Gtk::Toolbar& bar, const std::vector<FavoriteButton>& buttons);
    // A folder's menu, filled from the favorites the first time it opens.
    Gtk::Menu* folderMenu(int marker);
    void fillMenu(Gtk::Menu& menu, int marker);
    void watch(const std::string& folder);
    void updateVisibility();

    CMainFrame* frame_ = nullptr;
    CFavorites* favorites_ = nullptr;
    Gtk::Toolbar linksBar_;
    Gtk::Toolbar favoritesBar_;
    bool linksShown_ = true;
    bool favoritesShown_ = true;
    std::vector<std::unique_ptr<Gtk::Menu>> menus_;
    std::set<Gtk::Menu*> filled_;
    std::vector<Glib::RefPtr<Gio::FileMonitor>> monitors_;
    ItemContextMenu itemMenu_{[this] { return frame_; }};
};

}  // namespace velvane
