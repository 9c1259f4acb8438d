#pragma once
#include <string>

#include "favorites/BookmarkFile.h"

namespace velvane {

class MenuOrderStore;

// Moves favorites between a favorites folder and a bookmark file's tree.
class FavoritesTransfer {
  public:
    struct ImportResult {
        int links = 0;
        int folders = 0;
        int skipped = 0;      // links without a usable address
        bool failed = false;  // a file or folder could not be written
    };

    // Writes the tree into folder (relative to the favorites folder as relativeFolder): folders
    // become sub-folders (joined with an existing one of the same name), links ".url" files;
    // names are made safe for files and never overwrite what exists. The order of the file is
    // kept through the folders' menu-order values, after what the folders already showed.
    static ImportResult importTree(const BookmarkNode& root, const std::string& folder,
                                   const std::string& relativeFolder, MenuOrderStore& order,
                                   bool showHidden);

    // The folder's favorites as a tree, in the order the menus show them: ".url" files with
    // their address, ".lnk" shortcuts with their target.
    static BookmarkNode exportTree(const std::string& folder, const std::string& relativeFolder,
                                   const MenuOrderStore& order, bool showHidden);
};

}  // namespace velvane
