#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "favorites/FavoritesFolder.h"
#include "favorites/FavoritesMenus.h"
#include "favorites/MenuOrderStore.h"

namespace velvane {

class AddFavoriteModel;
class CChildFrame;
class CWindowManager;
class CommandTable;
struct AddUrlHereModel;
struct AppPaths;
struct AppSettings;
struct MenuItem;
struct PlatformServices;

// The favorites: the folder and its menu-order values, the menus and bars built from it, opening
// a favourite, adding, importing and exporting. Made by the main frame, which hands it what it
// reaches.
class CFavorites {
  public:
    // What the favorites-changed flag holds.
    enum class Change { None = 0, Changed = 1, FromSidePanel = 2 };

    struct Hooks {
        // True when the address went to a program outside.
        std::function<bool(const std::string& url)> externalHandOff;
        // The main menu as shown, for command texts.
        std::function<const std::vector<MenuItem>&()> mainMenu;
        // A folder or item name as a menu caption (cut to MenuSize, "&" kept literal).
        std::function<std::string(const std::string& name)> caption;
        // Breaks a tall generated menu into columns below leadCount fixed items.
        std::function<void(std::vector<MenuItem>& items, int leadCount)> splitColumns;
    };
    // Toolkit views; each returns true on OK.
    struct DialogHooks {
        std::function<bool(AddFavoriteModel&)> addFavorite;
        std::function<bool(AddUrlHereModel&)> addUrlHere;
        // The organize window on the favorites folder.
        std::function<void()> organize;
    };
    // What the toolkit shows of the favorites follows a rebuild: the bars, the side panel
    // (unless the change came from it) and the watched folders.
    struct ViewHooks {
        std::function<void(Change change)> rebuilt;
    };

    CFavorites(PlatformServices& platform, AppSettings& settings, const AppPaths& paths,
               CWindowManager& windows);
    ~CFavorites();
    CFavorites(const CFavorites&) = delete;
    CFavorites& operator=(const CFavorites&) = delete;

    Hooks hooks;
    DialogHooks dialogs;
    ViewHooks views;

    void registerCommands(CommandTable& commands);

    FavoritesFolder& folder() { return folder_; }
    MenuOrderStore& order() { return order_; }
    FavoritesMenus& menus() { return menus_; }
    // The links folder found by the last rebuild.
    const std::string& linksFolder() const { return linksFolder_; }

    // Rebuilds the menus and bars now.
    void rebuild(Change change = Change::Changed);
    // Sets the favorites-changed flag; one rebuild follows a burst of changes.
    void markChanged(Change change);
    Change pendingChange() const { return pending_; }

    // Opens a favourite's text the way a favorites menu item opens: a ".url" file's address
    // with its download control, a ".lnk" shortcut's target, or an address. flags are the
    // download-control flags to give a new page (-1: none). False when nothing opened.
    bool openFavoriteText(const std::string& text, int flags = -1);
    // Favourite item number n of the menus and bars.
    bool openItem(int number);
    // The address a favourite file opens ("" when none): a ".url" file's URL, a shortcut's
    // target.
    static std::string addressOf(const std::string& path);

    // "&Add To Favorites..." for a page window; the add-favorite dialog for an address.
    void addPage(CChildFrame* window);
    void addFavorite(const std::string& url, const std::string& title);
    void addUrlHere(int folderIndex);
    void openAll(int folderIndex);
    void importFavorites();
    void exportFavorites();
    void resetOrder();

    // The folder-open filter of the window manager: a shortcut's target, or nothing to skip.
    static std::optional<std::string> batchAddress(const std::string& path);

  private:
    FavoritesMenuOptions menuOptions() const;
    // Writes what the add dialog holds, asking before replacing a favourite; false to show
    // the dialog again.
    bool saveAdded(AddFavoriteModel& model);
    bool confirmReplace(const std::string& path);

    PlatformServices& platform_;
    AppSettings& settings_;
    const AppPaths& paths_;
    CWindowManager& windows_;
    FavoritesFolder folder_;
    MenuOrderStore order_;
    FavoritesMenus menus_;
    std::string linksFolder_;
    Change pending_ = Change::None;
};

}  // namespace velvane
