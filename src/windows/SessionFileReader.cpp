/*
 * Loads one INI section into a map keyed by lower-cased key, then answers lookups of numbered keys
 * built from prefix plus the decimal n.
 */
#include "windows/SessionFileReader.h"

#include "app/settings/IniFile.h"
#include "text/TextFunctions.h"

namespace velvane {

SessionFileReader::SessionFileReader(const std::string& path, std::string_view section) {
    // try_emplace keeps the first value when a key appears more than once under any case.
    for (IniEntry& entry : IniFile(path).readSection(section))
        values_.try_emplace(lowerAscii(entry.key), IniFile::cutValue(entry.value, kMaxValue));
}

const std::string* SessionFileReader::find(std::string_view prefix, int n) const {
    const auto it = values_.find(lowerAscii(std::string(prefix)) + std::to_string(n));
    return it == values_.end() ? nullptr : &it->second;
}

std::string SessionFileReader::value(std::string_view prefix, int n) const {
    const std::string* found = find(prefix, n);
    return found ? *found : std::string();
}

}  // namespace velvane
