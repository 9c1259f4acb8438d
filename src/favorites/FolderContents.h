#pragma once
#include <string>
#include <vector>

namespace velvane {

// What a favorites folder holds for menus, bars and the side panel: its sub-folders and its
// favorite items (".url" in any case, ".lnk" exactly), each in listing order. Every other file
// is ignored; dot files and dot folders are hidden and listed only when asked to.
struct FolderContents {
    std::vector<std::string> folders;
    std::vector<std::string> items;  // file names with their suffix

    static FolderContents list(const std::string& folder, bool showHidden);
};

// An item's name as menus show it: the file name without its last 4 characters.
std::string favoriteDisplayName(const std::string& fileName);

}  // namespace velvane
