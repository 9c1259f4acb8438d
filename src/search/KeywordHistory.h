#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace velvane {

// The searched keywords, newest first: kept in section "SearchKey" of the main settings file as
// key0, key1, ... Memory holds any number; a save keeps the newest kSavedCount.
class KeywordHistory {
  public:
    static constexpr const char* kSection = "SearchKey";
    static constexpr std::size_t kSavedCount = 20;

    // Reads key0, key1, ... up to the first empty value.
    void load(const std::string& settingsFile);
    // The work of one save, holding its own copy: the section replaced by the saved keywords.
    std::function<void()> saveTask(const std::string& settingsFile) const;

    // A keyword not yet in the list (exact comparison) goes first; true when it was added.
    bool add(const std::string& keyword);
    // Removes entry index; the entry to highlight next (the one now there, or the new last), -1
    // when the list is empty or the index was out of range.
    int remove(int index);
    void clear() { keywords_.clear(); }
    void replace(std::vector<std::string> keywords) { keywords_ = std::move(keywords); }
    const std::vector<std::string>& keywords() const { return keywords_; }

  private:
    std::vector<std::string> keywords_;
};

}  // namespace velvane
