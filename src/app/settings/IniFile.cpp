/*
 * Implements IniFile as thin calls into IniCache: each read loads the cached document for path_
 * and queries that snapshot, and each write wraps an IniDocument edit in a lambda that
 * IniCache::update applies and writes out. Results of the document edit, such as whether the names
 * were storable, leave the lambda through captured flags and are combined with the write result.
 * cutValue limits returned strings by bytes while keeping whole UTF-8 sequences.
 */
#include "app/settings/IniFile.h"

#include <cstdint>

#include "app/settings/IniCache.h"

namespace velvane {

std::string IniFile::cutValue(std::string_view value, std::size_t maxLength) {
    if (value.size() <= maxLength) return std::string(value);
    std::size_t cut = maxLength;
    auto isContinuation = [&value](std::size_t i) {
        return (static_cast<unsigned char>(value[i]) & 0xC0) == 0x80;
    };
    // Find where the last kept sequence starts; drop it when the cut falls inside it. Bytes that
    // are not UTF-8 are cut where they stand.
    if (cut > 0) {
        // The walk back stops after three continuation bytes, the most a sequence has. Example:
        // "aé" is 61 C3 A9; with maxLength 2 the cut is 2, lead stops at the C3 at index 1, that
        // sequence needs 2 bytes and 1 + 2 > 2, so the cut moves to 1 and "a" is returned.
        std::size_t lead = cut - 1;
        while (lead > 0 && isContinuation(lead) && cut - 1 - lead < 3) --lead;
        const auto first = static_cast<unsigned char>(value[lead]);
        // A byte below 0xC0 is ASCII or a stray continuation byte, and the cut stays where it is.
        if (first >= 0xC0) {
            const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
            if (lead + length > cut) cut = lead;
        }
    }
    return std::string(value.substr(0, cut));
}

int IniFile::readInt(std::string_view section, std::string_view key, int defaultValue) const {
    const auto document = IniCache::instance().load(path_);
    const auto value = document->find(section, key);
    // A present but empty value gives the default through iniIntValue, while a present non-number
    // gives 0.
    return value ? iniIntValue(*value, defaultValue) : defaultValue;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue, std::size_t maxLength) const {
    const auto document = IniCache::instance().load(path_);
    const auto value = document->find(section, key);
    return cutValue(value ? *value : defaultValue, maxLength);
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const {
    const auto document = IniCache::instance().load(path_);
    const auto value = document->find(section, key);
    if (!value) return std::nullopt;
    return std::string(*value);
}

bool IniFile::hasSection(std::string_view section) const {
    return IniCache::instance().load(path_)->hasSection(section);
}

std::vector<IniEntry> IniFile::readSection(std::string_view section) const {
    return IniCache::instance().load(path_)->entries(section);
}

std::vector<std::string> IniFile::sectionNames() const {
    return IniCache::instance().load(path_)->sectionNames();
}

std::vector<std::string> IniFile::readNumberedList(std::string_view section,
                                                   std::string_view prefix, int start, ListEnd end,
                                                   std::size_t maxLength) const {
    // One snapshot for the whole list: a writer replacing the file midway cannot mix two versions.
    const auto document = IniCache::instance().load(path_);
    std::vector<std::string> values;
    std::string key(prefix);
    // index is a long long so that stepping past INT32_MAX cannot overflow. key keeps the prefix,
    // and only the number after it is replaced each round. Example: prefix "Band" with start 1
    // reads Band1, Band2 and so on until one is missing or empty.
    for (long long index = start; index <= INT32_MAX; ++index) {
        key.resize(prefix.size());
        key += std::to_string(index);
        const auto value = document->find(section, key);
        if (!value || value->empty()) break;
        // With MissingEmptyOrZero, a value such as "0" or "abc", which reads as 0, also ends the
        // list.
        if (end == ListEnd::MissingEmptyOrZero && iniIntValue(*value, 0) == 0) break;
        values.push_back(cutValue(*value, maxLength));
    }
    return values;
}

bool IniFile::edit(const std::function<void(IniDocument&)>& change) const {
    return IniCache::instance().update(path_, change);
}

bool IniFile::writeInt(std::string_view section, std::string_view key, int value) const {
    return writeString(section, key, std::to_string(value));
}

bool IniFile::writeString(std::string_view section, std::string_view key,
                          std::string_view value) const {
    bool storable = true;
    // set returns false and changes nothing for names that cannot be stored, so the write itself
    // may still succeed; the captured flag makes the result false anyway.
    const bool written =
        edit([&](IniDocument& document) { storable = document.set(section, key, value); });
    return storable && written;
}

bool IniFile::removeKey(std::string_view section, std::string_view key) const {
    return edit([&](IniDocument& document) { document.removeKey(section, key); });
}

bool IniFile::removeSection(std::string_view section) const {
    return edit([&](IniDocument& document) { document.removeSection(section); });
}

bool IniFile::replaceSection(std::string_view section, const std::vector<IniEntry>& entries) const {
    bool allStored = true;
    const bool written =
        edit([&](IniDocument& document) { allStored = document.replaceSection(section, entries); });
    return allStored && written;
}

}  // namespace velvane
