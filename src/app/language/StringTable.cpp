/*
 * Merges parts of built-in texts into one table sorted by id and looks texts up by binary search.
 * The constructor is the only place the sorted order is set up, and `find` and `text` depend on
 * it.
 */
#include "app/language/StringTable.h"

#include <algorithm>

namespace velvane {

StringTable::StringTable(std::initializer_list<std::span<const BuiltinString>> parts) {
    for (const auto& part : parts) entries_.insert(entries_.end(), part.begin(), part.end());
    // Entries without text are dropped before sorting, so a null text in an earlier part never
    // hides a real text for the same id in a later part.
    std::erase_if(entries_, [](const BuiltinString& entry) { return entry.text == nullptr; });
    // A stable sort keeps the parts' order among equal ids, so the first part wins below.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const BuiltinString& a, const BuiltinString& b) { return a.id < b.id; });
    auto duplicate =
        std::unique(entries_.begin(), entries_.end(),
                    [](const BuiltinString& a, const BuiltinString& b) { return a.id == b.id; });
    entries_.erase(duplicate, entries_.end());
}

const StringTable& StringTable::messages() {
    // A function-local static, built once on the first call and shared by every later call.
    static const StringTable table{messageStrings()};
    return table;
}

const char* StringTable::find(int id) const {
    // Binary search works only because the constructor left `entries_` sorted by id with no
    // repeats.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const BuiltinString& entry, int key) { return entry.id < key; });
    if (it == entries_.end() || it->id != id) return nullptr;
    return it->text;
}

std::string_view StringTable::text(int id) const {
    const char* found = find(id);
    // A missing id comes back as an empty view rather than a null pointer.
    return found ? std::string_view(found) : std::string_view();
}

}  // namespace velvane
