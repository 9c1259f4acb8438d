#pragma once
#include <string>
#include <vector>

#include "favorites/FolderContents.h"
#include "favorites/MenuOrder.h"

namespace velvane {

// One entry of a folder in the order menus, bars and the side panel show it.
struct PlacedEntry {
    enum class Kind { Folder, Item };
    Kind kind = Kind::Item;
    std::string name;  // folder name, or item file name
    // The item's place in the folder listing (its number in the menus); -1 for a folder.
    int listingIndex = -1;

    bool operator==(const PlacedEntry&) const = default;
};

// The order of a folder: first the entries the menu-order value names, position by position
// (files before folders of the same name, names compared ignoring case, a name that no longer
// exists skipped); then the remaining folders in the locale's order and then the remaining
// items in the locale's order ignoring case.
std::vector<PlacedEntry> placeEntries(const FolderContents& contents,
                                      const std::vector<MenuOrderEntry>& order);

}  // namespace velvane
