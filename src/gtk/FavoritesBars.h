#pragma once
#include <gtkmm.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "favorites/CFavorites.h"
#include "gtk/ItemContextMenu.h"

namespace velvane {

class CMainFrame;

// The toolkit's side of the favorites: the Links Bar and the Favorites Bar (drop-down buttons
// for folders, tooltips with the address), the favourite dialogs, and watches on the folders
// shown, so that favorites another program writes appear without a restart. The two bars are
// bands of the main window of their own; the band layout shows and hides them.
class FavoritesBars {
  public:
    FavoritesBars();
    ~FavoritesBars();
    FavoritesBars(const FavoritesBars&) = delete;
    FavoritesBars& operator=(const FavoritesBars&) = delete;

    void attach(CMainFrame& frame, Gtk::Window& window);
    // Lets go of the frame's favourites before they go away.
    void detach();
    Gtk::Toolbar& linksBar() { return linksBar_; }
    Gtk::Toolbar& favoritesBar() { return favoritesBar_; }
    // Called after the bars were filled again (a bar without buttons takes no room).
    std::function<void()> refilled;
    // The skin's "FavBar.bmp" images (folder, page) for the buttons; refills the bars.
    void setImages(Glib::RefPtr<Gdk::Pixbuf> folder, Glib::RefPtr<Gdk::Pixbuf> page);
    // The right-click menu of the bars' favourites.
    ItemContextMenu& itemContextMenu() { return itemMenu_; }

  private:
    void rebuilt(CFavorites::Change change);
    void fillBar(Gtk::Toolbar& bar, const std::vector<FavoriteButton>& buttons);
    // A folder's menu, filled from the favorites the first time it opens.
    Gtk::Menu* folderMenu(int marker);
    void fillMenu(Gtk::Menu& menu, int marker);
    void watch(const std::string& folder);

    CMainFrame* frame_ = nullptr;
    CFavorites* favorites_ = nullptr;
    Gtk::Toolbar linksBar_;
    Gtk::Toolbar favoritesBar_;
    Glib::RefPtr<Gdk::Pixbuf> folderImage_;
    Glib::RefPtr<Gdk::Pixbuf> pageImage_;
    std::vector<std::unique_ptr<Gtk::Menu>> menus_;
    std::set<Gtk::Menu*> filled_;
    std::vector<Glib::RefPtr<Gio::FileMonitor>> monitors_;
    ItemContextMenu itemMenu_{[this] { return frame_; }};
};

}  // namespace velvane
