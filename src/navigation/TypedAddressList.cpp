/*
 * Keeps the typed addresses in memory and mirrors them to a platform value store under the
 * numbered names "url1", "url2", ...; load reads them back, save rewrites the whole key, clean
 * deletes the values one by one.
 */
#include "navigation/TypedAddressList.h"

#include <strings.h>

#include <algorithm>

#include "platform/PlatformValues.h"

namespace velvane {
namespace {

std::string valueName(int number) {
    return "url" + std::to_string(number);
}

}  // namespace

std::vector<std::string> TypedAddressList::readStore(const IPlatformValues& store) {
    std::vector<std::string> entries;
    // Reading stops at the first missing number, so values after a gap are never read; an empty
    // value does not stop it.
    for (int number = 1;; ++number) {
        const auto value = store.getString(kKeyPath, valueName(number));
        if (!value) break;
        if (!value->empty()) entries.push_back(*value);
    }
    return entries;
}

void TypedAddressList::save(IPlatformValues& store) const {
    // Deleting the key first drops higher-numbered values left from a longer list.
    store.deleteKey(kKeyPath);
    int number = 1;
    for (std::size_t i = 0; i < entries_.size() && i < static_cast<std::size_t>(kSavedCount); ++i) {
        // An empty entry is skipped without using up a number, so the stored names have no gaps.
        if (entries_[i].empty()) continue;
        // The first failed write ends saving; values written before it stay.
        if (!store.setString(kKeyPath, valueName(number), entries_[i])) return;
        ++number;
    }
}

void TypedAddressList::clean(IPlatformValues& store) {
    entries_.clear();
    // Only values that are there are deleted: a store that reports deleting a missing value as
    // done would otherwise never end the loop.
    for (int number = 1; store.getString(kKeyPath, valueName(number)); ++number)
        if (!store.deleteValue(kKeyPath, valueName(number))) break;
}

bool TypedAddressList::contains(const std::string& text) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const std::string& entry) {
        // The length test rejects most entries before the case-insensitive strcasecmp comparison.
        return entry.size() == text.size() && ::strcasecmp(entry.c_str(), text.c_str()) == 0;
    });
}

bool TypedAddressList::addTyped(const std::string& listForm) {
    if (listForm.empty() || contains(listForm)) return false;
    // The other spelling toggles the trailing slash: "a.com/" gives "a.com" and "a.com" gives
    // "a.com/"; for "/" it is empty and not looked up.
    const std::string other =
        listForm.back() == '/' ? listForm.substr(0, listForm.size() - 1) : listForm + "/";
    if (!other.empty() && contains(other)) return false;
    entries_.insert(entries_.begin(), listForm);
    return true;
}

int TypedAddressList::remove(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return -1;
    entries_.erase(entries_.begin() + index);
    if (entries_.empty()) return -1;
    // Removing index 2 of 3 returns 1, the new last entry; removing index 0 of 3 returns 0, the
    // entry that moved up.
    return std::min(index, static_cast<int>(entries_.size()) - 1);
}

}  // namespace velvane
