/*
 * Lists, renames and deletes the group files in one folder. The folder is kept with a trailing
 * separator, so pathOf is plain concatenation. names lists the .cgp files and sorts them;
 * menuNames and fileOfPosition derive from that same order. So a menu position numbered at build
 * time maps back to the same file later, as long as the folder has not changed in between.
 */
#include "windows/GroupList.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/settings/AppPaths.h"
#include "text/TextFunctions.h"
#include "windows/GroupFile.h"

namespace velvane {
namespace fs = std::filesystem;

GroupList::GroupList(std::string folder) : folder_(withTrailingSlash(std::move(folder))) {}

bool GroupList::folderExists() const {
    std::error_code error;
    return fs::exists(folder_, error);
}

void GroupList::ensureFolder() const {
    std::error_code error;
    // Only one level is created; when the parent is missing the error is dropped and the folder
    // stays missing.
    if (!fs::exists(folder_, error)) fs::create_directory(folder_, error);
}

std::vector<std::string> GroupList::names() const {
    std::vector<std::string> found;
    std::error_code error;
    const std::string extension = GroupFile::kExtension;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        const std::string file = it->path().filename().string();
        // The extension must match exactly in case, and a file named just ".cgp" is skipped
        // because its group name would be empty.
        if (file.size() <= extension.size() ||
            file.compare(file.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        std::error_code kindError;
        if (!it->is_regular_file(kindError)) continue;
        found.push_back(file.substr(0, file.size() - extension.size()));
    }
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        const std::string la = lowerAscii(a), lb = lowerAscii(b);
        // Names equal ignoring case fall back to a byte comparison, so "Work" sorts before "work"
        // and the order is the same on every listing.
        return la != lb ? la < lb : a < b;
    });
    return found;
}

std::vector<std::string> GroupList::menuNames() const {
    std::vector<std::string> all = names();
    if (all.size() > static_cast<std::size_t>(kMenuLimit)) all.resize(kMenuLimit);
    return all;
}

std::string GroupList::fileOfPosition(int k) const {
    // Positions outside 0 to 254 are refused before the folder is read.
    if (k < 0 || k >= kMenuLimit) return {};
    const std::vector<std::string> all = menuNames();
    if (k >= static_cast<int>(all.size())) return {};
    return all[static_cast<std::size_t>(k)] + GroupFile::kExtension;
}

std::string GroupList::pathOf(const std::string& name) const {
    return folder_ + name + GroupFile::kExtension;
}

bool GroupList::storableName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool GroupList::hasForbiddenCharacter(const std::string& name) {
    return name.find_first_of(std::string_view("\\/:*?\"<>|\r\n")) != std::string::npos;
}

bool GroupList::rename(const std::string& from, const std::string& to) const {
    if (!storableName(from) || !storableName(to)) return false;
    if (from == to) return true;
    const std::string target = pathOf(to);
    std::error_code error;
    // Only a change of case may meet the file itself; any other file of that name stays.
    if (fs::exists(target, error) && !fs::equivalent(pathOf(from), target, error)) return false;
    return std::rename(pathOf(from).c_str(), target.c_str()) == 0;
}

bool GroupList::remove(const std::string& name) const {
    if (!storableName(name)) return false;
    std::error_code error;
    // Only regular files are removed, so a folder that happens to carry a group's name stays.
    return fs::is_regular_file(pathOf(name), error) && fs::remove(pathOf(name), error);
}

}  // namespace velvane
