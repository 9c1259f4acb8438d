/*
 * Collects the addresses to open from one folder. It first lists the visible regular files and
 * sorts their names ignoring ASCII case. It then turns each name into an address: a .url file
 * gives the URL key of its InternetShortcut section, and any other file goes through the optional
 * filter or, without one, gives its full path.
 */
#include "windows/FolderLinks.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/settings/IniFile.h"

namespace velvane {
namespace fs = std::filesystem;

namespace {

// True for any name ending in .url in any case; the name ".url" alone never gets here, since
// hidden names are dropped first.
bool isShortcut(const std::string& name) {
    return name.size() >= 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".url") == 0;
}

// Shortcut addresses are read with the buffer the other shortcut readers use.
constexpr std::size_t kShortcutAddressLength = 2047;

}  // namespace

std::vector<std::string> FolderLinks::list(const std::string& folder, const FileFilter& filter) {
    std::vector<std::string> names;
    std::error_code error;
    // An error on opening the folder or while stepping through it ends the loop quietly, and the
    // names listed so far are still used.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::error_code kindError;
        // Folders, and entries whose kind cannot be read, are left out; a link to a regular file
        // counts.
        if (!it->is_regular_file(kindError)) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return ::strcasecmp(a.c_str(), b.c_str()) < 0;
    });

    std::vector<std::string> addresses;
    // Joining an empty part gives the folder with exactly one trailing separator, so base + name
    // is a full path whether or not the caller ended folder with one.
    const std::string base = (fs::path(folder) / "").string();
    for (const std::string& name : names) {
        const std::string path = base + name;
        if (isShortcut(name)) {
            std::string address =
                IniFile(path).readString("InternetShortcut", "URL", "", kShortcutAddressLength);
            // A shortcut with no URL or an empty one is dropped, not opened as a file, and
            // shortcuts never reach the filter.
            if (!address.empty()) addresses.push_back(std::move(address));
        } else if (!filter) {
            addresses.push_back(path);
        } else if (auto address = filter(path)) {
            addresses.push_back(std::move(*address));
        }
    }
    return addresses;
}

}  // namespace velvane
