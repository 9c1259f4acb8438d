/*
 * Keeps one menu-order value per favorites folder, under a key built from the folder's relative
 * path. It reads, writes, deletes and moves these values through the platform value store.
 * writeOrder turns a placement list into entries, fills in file size and DOS timestamps from the
 * file system, and then serializes them.
 */
#include "favorites/MenuOrderStore.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <tuple>

#include "platform/PlatformValues.h"

namespace velvane {
namespace {

// The DOS date and time of a modification time, in local time as the platform keeps them.
std::pair<std::uint16_t, std::uint16_t> dosDateTime(std::time_t when) {
    std::tm local{};
    // Times before 1980, or ones that fail to convert, give a zero date and time, since the DOS
    // year field counts from 1980.
    if (!::localtime_r(&when, &local) || local.tm_year < 80) return {0, 0};
    const auto date = static_cast<std::uint16_t>((local.tm_year - 80) << 9 |
                                                 (local.tm_mon + 1) << 5 | local.tm_mday);
    // Hour takes bits 11–15, minute bits 5–10, and halved seconds bits 0–4: 13:45:30 gives 13<<11
    // | 45<<5 | 15 = 28079.
    const auto time =
        static_cast<std::uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    return {date, time};
}

}  // namespace

std::string MenuOrderStore::keyFor(const std::string& relativeFolder) {
    std::string key = kRootKey;
    std::string segment;
    for (char c : relativeFolder) {
        if (c == '/') {
            // Empty segments from leading, doubled or trailing slashes are skipped, so
            // "News//Tech/" and "News/Tech" both give the root key followed by "\News\Tech".
            if (!segment.empty()) key += "\\" + segment;
            segment.clear();
        } else {
            // A "\" inside a folder name would split the key: "/" never appears in a name.
            segment.push_back(c == '\\' ? '/' : c);
        }
    }
    if (!segment.empty()) key += "\\" + segment;
    return key;
}

std::vector<MenuOrderEntry> MenuOrderStore::read(const std::string& relativeFolder) const {
    const auto value = values_.getBinary(keyFor(relativeFolder), kValueName);
    // A folder with no stored value reads as an empty list.
    if (!value) return {};
    return MenuOrder::parse(*value);
}

bool MenuOrderStore::write(const std::string& relativeFolder,
                           const std::vector<MenuOrderEntry>& entries) {
    return values_.setBinary(keyFor(relativeFolder), kValueName, MenuOrder::serialize(entries));
}

bool MenuOrderStore::writeOrder(const std::string& folderPath, const std::string& relativeFolder,
                                const std::vector<PlacedEntry>& order) {
    std::vector<MenuOrderEntry> folders;
    std::vector<MenuOrderEntry> files;
    for (std::size_t position = 0; position < order.size(); ++position) {
        const PlacedEntry& placed = order[position];
        const bool folder = placed.kind == PlacedEntry::Kind::Folder;
        MenuOrderEntry entry;
        // The stored position is the entry's index in the given order; the order of the list
        // itself comes from the sort below.
        entry.position = static_cast<int>(position);
        entry.kind = folder ? MenuOrderEntry::kFolder : MenuOrderEntry::kFile;
        entry.attributes = folder ? 16 : 32;
        entry.name = placed.name;
        struct stat info {};
        // The name is appended directly, so folderPath needs its trailing "/"; if stat fails,
        // size, date and time stay 0.
        if (::stat((folderPath + placed.name).c_str(), &info) == 0) {
            entry.fileSize = folder ? 0 : static_cast<std::uint32_t>(info.st_size);
            std::tie(entry.dosDate, entry.dosTime) = dosDateTime(info.st_mtime);
        }
        (folder ? folders : files).push_back(std::move(entry));
    }
    const auto byName = [](const MenuOrderEntry& a, const MenuOrderEntry& b) {
        return ::strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
    };
    std::stable_sort(folders.begin(), folders.end(), byName);
    std::stable_sort(files.begin(), files.end(), byName);
    // Folders come first, then files, each group sorted by name without regard to case, with
    // stable_sort keeping equal names in their given order.
    folders.insert(folders.end(), files.begin(), files.end());
    return write(relativeFolder, folders);
}

bool MenuOrderStore::resetFolder(const std::string& relativeFolder) {
    return values_.deleteValue(keyFor(relativeFolder), kValueName);
}

bool MenuOrderStore::resetAll() {
    return values_.deleteKey(kRootKey);
}

bool MenuOrderStore::moveFolder(const std::string& fromRelative, const std::string& toRelative) {
    const auto value = values_.getBinary(keyFor(fromRelative), kValueName);
    // A source folder without a value has nothing to move, which counts as success.
    if (!value) return true;
    if (!values_.setBinary(keyFor(toRelative), kValueName, *value)) return false;
    // The source key is deleted only after the copy is written, so a failed write leaves the old
    // order in place.
    return values_.deleteKey(keyFor(fromRelative));
}

}  // namespace velvane
