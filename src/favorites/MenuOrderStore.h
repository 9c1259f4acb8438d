#pragma once
#include <string>
#include <vector>

#include "favorites/EntryPlacement.h"
#include "favorites/MenuOrder.h"

namespace velvane {

class IPlatformValues;

// The menu-order values of the favorites folders in the platform-values store: one key per
// folder below kRootKey, value "Order". Folders are named by their path relative to the
// favorites folder ("" for the folder itself, "a/b/" below it).
class MenuOrderStore {
  public:
    static constexpr const char* kRootKey =
        "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Favorites";
    static constexpr const char* kValueName = "Order";

    explicit MenuOrderStore(IPlatformValues& values) : values_(values) {}

    static std::string keyFor(const std::string& relativeFolder);

    // No value, or a value of another type: no order.
    std::vector<MenuOrderEntry> read(const std::string& relativeFolder) const;
    bool write(const std::string& relativeFolder, const std::vector<MenuOrderEntry>& entries);
    // Writes a folder's value from the order its entries show in: each entry's position is its
    // place in the list; sizes and times come from the files in folderPath. The entries are
    // stored sorted by name ignoring case, folders first.
    bool writeOrder(const std::string& folderPath, const std::string& relativeFolder,
                    const std::vector<PlacedEntry>& order);
    // "Reset Order" of one folder.
    bool resetFolder(const std::string& relativeFolder);
    // "Reset Favorites Order": every folder's value.
    bool resetAll();
    // A folder moved inside the favorites folder takes its order value along.
    bool moveFolder(const std::string& fromRelative, const std::string& toRelative);

  private:
    IPlatformValues& values_;
};

}  // namespace velvane
