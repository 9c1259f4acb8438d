/*
 * Orders a folder's subfolders and item files for display by matching the folder listing against
 * the menu-order entries. NameIndex groups listing indexes under each lowercased name, so each
 * order entry claims at most one not-yet-placed file or folder. placeEntries visits the entries by
 * their position field, then appends whatever no entry claimed through sortedRemainder, folders
 * before items. Items carry their listing index so the menus can number them, while folders carry
 * -1.
 */
#include "favorites/EntryPlacement.h"

#include <algorithm>
#include <unordered_map>

#include "favorites/LocaleCollation.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

// Names compared ignoring case, each name with the listing indexes not placed yet.
class NameIndex {
  public:
    // Names equal ignoring case, such as "A.url" and "a.url", share one vector in listing order,
    // so take hands them out one after another.
    explicit NameIndex(const std::vector<std::string>& names) {
        for (int i = 0; i < static_cast<int>(names.size()); ++i)
            byName_[lowerAscii(names[i])].push_back(i);
    }
    // The first unplaced index of the name, taken; -1 when none.
    int take(const std::string& name) {
        auto found = byName_.find(lowerAscii(name));
        if (found == byName_.end() || found->second.empty()) return -1;
        const int index = found->second.front();
        // Removing the taken index means a second order entry with the same name gets the next
        // listing index, never the same one twice.
        found->second.erase(found->second.begin());
        return index;
    }

  private:
    std::unordered_map<std::string, std::vector<int>> byName_;
};

// The pair sort compares the collation key first and then the listing index, so equal keys keep
// listing order.
std::vector<int> sortedRemainder(const std::vector<std::string>& names,
                                 const std::vector<bool>& placed, bool ignoreCase) {
    std::vector<std::pair<std::string, int>> keyed;
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        if (!placed[i]) keyed.emplace_back(collationKey(names[i], ignoreCase), i);
    std::sort(keyed.begin(), keyed.end());
    std::vector<int> order;
    order.reserve(keyed.size());
    for (const auto& entry : keyed) order.push_back(entry.second);
    return order;
}

}  // namespace

std::vector<PlacedEntry> placeEntries(const FolderContents& contents,
                                      const std::vector<MenuOrderEntry>& order) {
    std::vector<PlacedEntry> placed;
    placed.reserve(contents.folders.size() + contents.items.size());
    std::vector<bool> folderPlaced(contents.folders.size(), false);
    std::vector<bool> itemPlaced(contents.items.size(), false);
    NameIndex folders(contents.folders);
    NameIndex items(contents.items);

    // position -> entry; a position no entry names keeps entry 0, as the value's owner does.
    const int count = static_cast<int>(order.size());
    // A position outside 0..count-1 is ignored, and when two entries claim one position the later
    // entry wins. For example, with positions 2,0,0 the result is byPosition = {2,0,0}, so entry 0
    // is visited at positions 1 and 2.
    std::vector<int> byPosition(count, 0);
    for (int i = 0; i < count; ++i)
        if (order[i].position >= 0 && order[i].position < count) byPosition[order[i].position] = i;

    for (int position = 0; position < count; ++position) {
        const MenuOrderEntry& entry = order[byPosition[position]];
        const int attributes = entry.attributes;
        // Attributes 0 and 32 may match an item, and 0, 16 and 20 may match a folder. With 0 an
        // item match wins through the continue. Any other attribute value places nothing.
        if (attributes == 32 || attributes == 0) {
            const int item = items.take(entry.name);
            if (item >= 0) {
                itemPlaced[item] = true;
                placed.push_back({PlacedEntry::Kind::Item, contents.items[item], item});
                continue;
            }
        }
        if (attributes == 0 || attributes == 16 || attributes == 20) {
            const int folder = folders.take(entry.name);
            if (folder >= 0) {
                folderPlaced[folder] = true;
                placed.push_back({PlacedEntry::Kind::Folder, contents.folders[folder], -1});
            }
        }
    }
    // Leftover folders are sorted with case counted, and leftover items with case ignored.
    for (int folder : sortedRemainder(contents.folders, folderPlaced, false))
        placed.push_back({PlacedEntry::Kind::Folder, contents.folders[folder], -1});
    for (int item : sortedRemainder(contents.items, itemPlaced, true))
        placed.push_back({PlacedEntry::Kind::Item, contents.items[item], item});
    return placed;
}

}  // namespace velvane
