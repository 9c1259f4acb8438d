/*
 * Builds the Favorites menu items, the folder submenus and the Links Bar and Favorites Bar buttons
 * from folders on disk, in the order placeEntries gives from the stored menu order. rebuild clears
 * everything, then scans the top level and the links folder. Each folder gets a negative marker as
 * its submenu id and is scanned only when folderItems asks for that marker. Item files, and
 * folders that show action items, are appended to itemPaths_ and folderPaths_, whose indexes
 * become command ids, so those lookups hold only until the next rebuild.
 */
#include "favorites/FavoritesMenus.h"

#include "favorites/EntryPlacement.h"
#include "favorites/FolderContents.h"
#include "favorites/InternetShortcut.h"
#include "favorites/MenuOrderStore.h"
#include "ui/CommandIds.h"

namespace velvane {

void FavoritesMenus::rebuild(const FavoritesMenuOptions& options) {
    options_ = options;
    // All lists and markers restart, so ids handed out before this call no longer map to the same
    // paths.
    top_.clear();
    linksBar_.clear();
    favoritesBar_.clear();
    itemPaths_.clear();
    folderPaths_.clear();
    folders_.clear();
    nextMarker_ = kFolderMarkerHighest;

    int topItems = 0;
    top_ = scan(options_.favoritesFolder, BarTarget::Favorites, topItems);
    addFolderActions(top_, options_.favoritesFolder, topItems > 0);
    // Lead count 4 keeps the Favorites menu's four fixed items, which sit above the generated
    // ones, out of the column split.
    if (splitColumns) splitColumns(top_, 4);
    // The Links Bar shows the links folder wherever it is.
    if (!options_.linksFolder.empty()) {
        int linkItems = 0;
        // Only the bar buttons are kept from this scan and its menu items are dropped, though its
        // items and sub-folders still take item numbers and markers.
        scan(options_.linksFolder, BarTarget::Links, linkItems);
    }
}

const std::vector<MenuItem>& FavoritesMenus::folderItems(int marker) {
    static const std::vector<MenuItem> kNone;
    const auto found = folders_.find(marker);
    if (found == folders_.end()) return kNone;
    if (!found->second.filled) {
        // Marked first: a folder reached again through a link to itself finds it filled.
        found->second.filled = true;
        const std::string path = found->second.path;
        int placed = 0;
        std::vector<MenuItem> items = scan(path, BarTarget::None, placed);
        addFolderActions(items, path, placed > 0);
        // Lead 0: a submenu has no fixed items above its list; its action items are part of the
        // list.
        if (splitColumns) splitColumns(items, 0);
        folders_[marker].items = std::move(items);
    }
    return folders_[marker].items;
}

std::optional<std::string> FavoritesMenus::itemPath(int number) const {
    // number is the index n, not the command id FavoriteItemBase + n; items past the id range
    // still have a path here.
    if (number < 0 || number >= static_cast<int>(itemPaths_.size())) return std::nullopt;
    return itemPaths_[number];
}

std::optional<std::string> FavoritesMenus::folderPath(int index) const {
    if (index < 0 || index >= static_cast<int>(folderPaths_.size())) return std::nullopt;
    return folderPaths_[index];
}

std::optional<std::string> FavoritesMenus::markerFolder(int marker) const {
    const auto found = folders_.find(marker);
    if (found == folders_.end()) return std::nullopt;
    return found->second.path;
}

std::vector<MenuItem> FavoritesMenus::scan(const std::string& folder, BarTarget bar,
                                           int& itemsPlaced) {
    const FolderContents contents = FolderContents::list(folder, options_.showHidden);
    const std::string relative = relativeOf(folder);
    const auto placed =
        placeEntries(contents, relative.empty() && folder != options_.favoritesFolder
                                   ? std::vector<MenuOrderEntry>{}
                                   : order_.read(relative));
    std::vector<MenuItem> items;
    items.reserve(placed.size() + 3);
    for (const PlacedEntry& entry : placed) {
        if (entry.kind == PlacedEntry::Kind::Folder) {
            const std::string path = folder + entry.name + "/";
            const int marker = newFolderMarker(path);
            MenuItem submenu = MenuItem::submenu(caption(entry.name), {});
            // The marker doubles as the submenu's id; it is 0 once markers run out.
            submenu.id = marker;
            items.push_back(std::move(submenu));
            // Only scans made for a bar create buttons; a folder button carries the same marker as
            // its submenu.
            if (bar == BarTarget::None) continue;
            FavoriteButton button{
                FavoriteButton::Kind::Folder,
                bar == BarTarget::Links ? cmd::LinksBarFolder : cmd::FavoritesBarFolder,
                caption(entry.name),
                path,
                "",
                marker};
            (bar == BarTarget::Links ? linksBar_ : favoritesBar_).push_back(std::move(button));
            continue;
        }
        const std::string path = folder + entry.name;
        const int id = newItem(path);
        ++itemsPlaced;
        items.push_back(MenuItem::command(id, caption(favoriteDisplayName(entry.name))));
        // Items always go on the Links Bar, but on the Favorites Bar only with favShowUrl; folders
        // were added to both bars above either way. Only ".url" files get their address as a
        // tooltip.
        if (bar == BarTarget::None || (bar == BarTarget::Favorites && !options_.favShowUrl))
            continue;
        FavoriteButton button{FavoriteButton::Kind::Item,
                              id,
                              caption(favoriteDisplayName(entry.name)),
                              path,
                              hasUrlSuffix(entry.name) ? InternetShortcut::read(path).url : "",
                              0};
        (bar == BarTarget::Links ? linksBar_ : favoritesBar_).push_back(std::move(button));
    }
    return items;
}

void FavoritesMenus::addFolderActions(std::vector<MenuItem>& items, const std::string& folder,
                                      bool hasItems) {
    if (!options_.displayOpenAll && !options_.displayAddFav) return;
    // Open All URL needs at least one item placed directly in this folder; sub-folders don't
    // count.
    const bool openAll = options_.displayOpenAll && hasItems;
    if (!openAll && !options_.displayAddFav) return;
    // The id ranges hold 256 folders per rebuild; further folders go without the two items.
    if (folderCount() >= cmd::FavoritesOpenAllCount) return;
    // k indexes folderPaths_ and offsets both command ids, so folderPath(k) maps either command
    // back to this folder. A folder that shows neither action takes no index.
    const int k = folderCount();
    folderPaths_.push_back(folder);
    std::vector<MenuItem> actions;
    if (options_.displayAddFav)
        actions.push_back(
            MenuItem::command(cmd::FavoritesAddHereBase + k, options_.addHereCaption));
    if (openAll)
        actions.push_back(
            MenuItem::command(cmd::FavoritesOpenAllBase + k, options_.openAllCaption));
    actions.push_back(MenuItem::separator());
    // Resulting order: Add URL Here..., Open All URL, separator, then the folder's entries.
    items.insert(items.begin(), actions.begin(), actions.end());
}

int FavoritesMenus::newItem(const std::string& path) {
    const int number = itemCount();
    itemPaths_.push_back(path);
    // Past the id range an item still shows, without a command.
    return number < cmd::FavoriteItemCount ? cmd::FavoriteItemBase + number : 0;
}

int FavoritesMenus::newFolderMarker(const std::string& path) {
    // The range -1000 down to -17383 gives 16384 markers. Once they are used up, folders get 0,
    // which folders_ never holds, so their submenus stay empty.
    if (nextMarker_ < kFolderMarkerLowest) return 0;
    const int marker = nextMarker_--;
    folders_[marker] = Folder{path, false, {}};
    return marker;
}

std::string FavoritesMenus::caption(const std::string& name) const {
    return options_.caption ? options_.caption(name) : name;
}

std::string FavoritesMenus::relativeOf(const std::string& folder) const {
    const std::string& base = options_.favoritesFolder;
    // The prefix test covers the whole base including its trailing "/", so "/f/" does not match
    // "/fx/". A folder outside the base gives "", as the base itself does.
    if (folder.compare(0, base.size(), base) != 0) return "";
    return folder.substr(base.size());
}

}  // namespace velvane
