/*
 * Keeps the keyword list in memory and moves it to and from the settings file as numbered "key"
 * values. A save captures a cleaned copy in a closure, so the write can run later on another
 * thread while the list keeps changing.
 */
#include "search/KeywordHistory.h"

#include <algorithm>

#include "app/settings/IniFile.h"

namespace velvane {

void KeywordHistory::load(const std::string& settingsFile) {
    keywords_ = IniFile(settingsFile).readNumberedList(kSection, "key", 0, ListEnd::MissingOrEmpty);
}

std::function<void()> KeywordHistory::saveTask(const std::string& settingsFile) const {
    std::vector<IniEntry> entries;
    // Stops at kSavedCount entries. Line breaks are removed because each value must stay on one
    // line, and numbering follows entries.size().
    for (std::size_t i = 0; i < keywords_.size() && entries.size() < kSavedCount; ++i) {
        std::string keyword = keywords_[i];
        std::erase_if(keyword, [](char c) { return c == '\r' || c == '\n'; });
        entries.push_back({"key" + std::to_string(entries.size()), std::move(keyword)});
    }
    return [settingsFile, entries = std::move(entries)] {
        IniFile(settingsFile).replaceSection(kSection, entries);
    };
}

bool KeywordHistory::add(const std::string& keyword) {
    if (keyword.empty()) return false;
    // A keyword already in the list is not moved to the front.
    if (std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end()) return false;
    keywords_.insert(keywords_.begin(), keyword);
    return true;
}

int KeywordHistory::remove(int index) {
    if (index < 0 || index >= static_cast<int>(keywords_.size())) return -1;
    keywords_.erase(keywords_.begin() + index);
    if (keywords_.empty()) return -1;
    // With three entries, removing index 2 returns 1 and removing index 0 returns 0.
    return std::min(index, static_cast<int>(keywords_.size()) - 1);
}

}  // namespace velvane
