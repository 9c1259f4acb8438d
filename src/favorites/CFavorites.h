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
        // The side panel reloads its tree unless the change came from it.
        std::function<void()> reloadSidePanel;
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

    // Where a favourite opens: as FavInNewWindow and Ctrl say, or in a new page window.
    enum class FavoriteWindow { AsSettingsSay, New };
    // Opens a favourite's text the way a favorites menu item opens: a ".url" file's address
    // with its download control, a ".lnk" shortcut's target, or an address. flags are the
    // download-control flags to give a new page (-1: none). False when nothing opened.
    bool openFavoriteText(const std::string& text, int flags = -1,
                          FavoriteWindow where = FavoriteWindow::AsSettingsSay);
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

    // ---- one favourite file or folder (side panel, organize window, right click on menus)
    // Renames an item (its suffix kept) or a folder (path ending with "/") to the name, trimmed
    // and made safe for a file name. The new path; nothing when the name is unchanged or the
    // rename failed (said in a message).
    std::optional<std::string> renameEntry(const std::string& path, const std::string& newName);
    // Deletes an item file; a folder only after asking, with everything in it.
    bool deleteEntry(const std::string& path);
    // "Property..." of an item: a ".url" favourite's name, address and download control in the
    // "Add to Favorite" dialog; a shortcut's target in a message. The item's path after.
    std::string editProperties(const std::string& path);
    void openFolderPages(const std::string& folder);
    PlatformServices& platform() { return platform_; }

    // The favourite a menu was opened on, as name and address, for the commands of other
    // features that act on it (URL alias, quick key).
    using NamedAddress = std::pair<std::string, std::string>;
    void setContextFavorite(std::optional<NamedAddress> favorite) { context_ = favorite; }
    std::optional<NamedAddress> contextFavorite() const { return context_; }

    // Right click on a favourite menu item or bar button (5120 + n): its menu, and a command
    // chosen in it.
    std::vector<MenuItem> itemMenu(int itemId);
    // The status text while the item is selected: a ".url" file's address, else its path.
    std::string itemStatusText(int itemId) const;
    void runItemMenu(int itemId, int command);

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
    std::optional<NamedAddress> context_;
};

}  // namespace velvane
