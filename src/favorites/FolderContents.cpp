/*
 * Lists one folder's direct entries as sub-folder names and favorite file names, keeping the
 * iterator's order, and derives menu display names by cutting off the suffix.
 */
#include "favorites/FolderContents.h"

#include <filesystem>
#include <system_error>

#include "favorites/InternetShortcut.h"
#include "favorites/ShortcutResolver.h"

namespace velvane {
namespace fs = std::filesystem;

FolderContents FolderContents::list(const std::string& folder, bool showHidden) {
    FolderContents contents;
    std::error_code error;
    // An error opening or advancing the iterator ends the loop quietly, keeping whatever was
    // gathered so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name == "." || name == "..") continue;
        if (name.front() == '.' && !showHidden) continue;
        std::error_code kindError;
        // A link to a folder is a folder; its own loop, if any, shows only when it is opened.
        if (it->is_directory(kindError)) {
            contents.folders.push_back(std::move(name));
        } else if (hasUrlSuffix(name) || hasLnkSuffix(name)) {
            contents.items.push_back(std::move(name));
        }
    }
    return contents;
}

std::string favoriteDisplayName(const std::string& fileName) {
    // "Home.url" gives "Home"; a name of 4 characters or fewer, such as ".url", gives an empty
    // string.
    return fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
}

}  // namespace velvane
