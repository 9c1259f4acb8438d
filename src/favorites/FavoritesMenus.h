#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/MenuItem.h"

namespace velvane {

class MenuOrderStore;

// What a rebuild of the favorites menus and bars works from.
struct FavoritesMenuOptions {
    std::string favoritesFolder;  // ends with "/"
    std::string linksFolder;      // ends with "/", or "" for none
    // Makes a folder or item name a menu caption (the caption cut, "&" kept literal).
    std::function<std::string(const std::string& name)> caption;
    bool showHidden = false;
    bool displayOpenAll = true;
    bool displayAddFav = true;
    bool favShowUrl = true;
    // The translated "Open All URL" and "Add URL Here..." captions.
    std::string openAllCaption = "Open All URL";
    std::string addHereCaption = "Add URL Here...";
};

// A button of the Links Bar or the Favorites Bar.
struct FavoriteButton {
    enum class Kind { Item, Folder };
    Kind kind = Kind::Item;
    // 5120 + n for an item; the bar's drop-down command for a folder.
    int id = 0;
    std::string caption;
    std::string path;     // the item's file, or the folder (ending with "/")
    std::string tooltip;  // a ".url" file's address
    int marker = 0;       // a folder's submenu marker

    bool operator==(const FavoriteButton&) const = default;
};

// The favorites menus and bars built from the favorites folder. A rebuild scans the favorites
// folder's top level and the links folder; each folder submenu has its own marker and is
// scanned the first time it opens. Item numbers (5120 + n) and the folder-path list (ids of
// "Open All URL" and "Add URL Here...") count from the rebuild on.
class FavoritesMenus {
  public:
    // The markers folder submenus take, highest first.
    static constexpr int kFolderMarkerHighest = -1000;
    static constexpr int kFolderMarkerLowest = -1000 - 16383;

    explicit FavoritesMenus(const MenuOrderStore& order) : order_(order) {}

    // Called with each generated list and the number of fixed items above it, to break tall
    // menus into columns.
    std::function<void(std::vector<MenuItem>& items, int leadCount)> splitColumns;

    void rebuild(const FavoritesMenuOptions& options);

    // The Favorites menu's items after its four fixed ones.
    const std::vector<MenuItem>& topItems() const { return top_; }
    // A folder submenu's items; scanned on the first call after a rebuild. Empty for an unknown
    // marker.
    const std::vector<MenuItem>& folderItems(int marker);
    const std::vector<FavoriteButton>& linksBar() const { return linksBar_; }
    const std::vector<FavoriteButton>& favoritesBar() const { return favoritesBar_; }

    // The file of item number n, the folder k of the folder-path list, a marker's folder.
    std::optional<std::string> itemPath(int number) const;
    std::optional<std::string> folderPath(int index) const;
    std::optional<std::string> markerFolder(int marker) const;
    int itemCount() const { return static_cast<int>(itemPaths_.size()); }
    int folderCount() const { return static_cast<int>(folderPaths_.size()); }

  private:
    struct Folder {
        std::string path;
        bool filled = false;
        std::vector<MenuItem> items;
    };
    enum class BarTarget { None, Favorites, Links };

    std::vector<MenuItem> scan(const std::string& folder, BarTarget bar, int& itemsPlaced);
    // Adds "Add URL Here..." / "Open All URL" and a separator in front, as the settings say.
    void addFolderActions(std::vector<MenuItem>& items, const std::string& folder, bool hasItems);
    int newItem(const std::string& path);
    int newFolderMarker(const std::string& path);
    std::string caption(const std::string& name) const;
    std::string relativeOf(const std::string& folder) const;

    const MenuOrderStore& order_;
    FavoritesMenuOptions options_;
    std::vector<MenuItem> top_;
    std::vector<FavoriteButton> linksBar_;
    std::vector<FavoriteButton> favoritesBar_;
    std::vector<std::string> itemPaths_;
    std::vector<std::string> folderPaths_;
    std::map<int, Folder> folders_;
    int nextMarker_ = kFolderMarkerHighest;
};

}  // namespace velvane
