/*
 * Keeps aliases in a sorted map and moves them to and from the "Alias" section of an ini file as
 * numbered A/U pairs.
 */
#include "navigation/AliasTable.h"

#include <vector>

#include "app/settings/IniFile.h"
#include "text/TextFunctions.h"

namespace velvane {

void AliasTable::load(const IniFile& file) {
    entries_.clear();
    // The numbering has no upper limit; the first blank alias or empty address ends the list and
    // pairs after it are ignored.
    for (int number = 0;; ++number) {
        const std::string n = std::to_string(number);
        const std::string alias = trimmed(file.readString(kSection, "A" + n));
        if (alias.empty()) break;
        const std::string address = file.readString(kSection, "U" + n);
        if (address.empty()) break;
        entries_[alias] = address;
    }
}

bool AliasTable::save(const IniFile& file) const {
    std::vector<IniEntry> lines;
    int number = 0;
    // Pairs are renumbered from 0 in alias order, so gaps in the file close up.
    for (const auto& [alias, address] : entries_) {
        lines.push_back({"A" + std::to_string(number), alias});
        lines.push_back({"U" + std::to_string(number), address});
        ++number;
    }
    // The empty closing pair is where load stops.
    lines.push_back({"A" + std::to_string(number), ""});
    lines.push_back({"U" + std::to_string(number), ""});
    return file.replaceSection(kSection, lines);
}

std::optional<std::string> AliasTable::find(const std::string& alias) const {
    const auto found = entries_.find(alias);
    if (found == entries_.end()) return std::nullopt;
    return found->second;
}

bool AliasTable::set(const std::string& alias, const std::string& address) {
    if (alias.empty() || address.empty()) return false;
    entries_[alias] = address;
    return true;
}

}  // namespace velvane
