#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/IniDocument.h"

namespace velvane {

// Where a numbered list ends: at the first missing or empty value, or also at the first value
// whose integer reading is 0 (lists of numbers such as band identifiers).
enum class ListEnd { MissingOrEmpty, MissingEmptyOrZero };

// One INI data file, named by its path. Reads and writes go through the process-wide cache,
// so an object is cheap to make and any thread may use it. Reads of a missing or unreadable
// file give the defaults; every write replaces the file atomically and returns false, leaving
// the file as it was, when it cannot.
class IniFile {
  public:
    static constexpr std::size_t kDefaultMaxLength = 4095;

    explicit IniFile(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    int readInt(std::string_view section, std::string_view key, int defaultValue) const;
    // The value cut to maxLength bytes (never inside a UTF-8 sequence); the default when the
    // key is missing.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {},
                           std::size_t maxLength = kDefaultMaxLength) const;
    // The whole value, or nothing when the key is missing.
    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    // Every key=value line of the section, in file order.
    std::vector<IniEntry> readSection(std::string_view section) const;
    std::vector<std::string> sectionNames() const;
    // Values of prefix+start, prefix+(start+1), ... up to the end the list's owner uses.
    std::vector<std::string> readNumberedList(std::string_view section, std::string_view prefix,
                                              int start, ListEnd end = ListEnd::MissingOrEmpty,
                                              std::size_t maxLength = kDefaultMaxLength) const;

    bool writeInt(std::string_view section, std::string_view key, int value) const;
    bool writeString(std::string_view section, std::string_view key, std::string_view value) const;
    bool removeKey(std::string_view section, std::string_view key) const;
    bool removeSection(std::string_view section) const;
    // Removes the section and writes the entries in their order (later duplicates of a key
    // replace the earlier value). Entries whose key cannot be stored are left out and make the
    // result false; the others are still written.
    bool replaceSection(std::string_view section, const std::vector<IniEntry>& entries) const;
    // Several edits in one atomic write. The callback runs under the file's write lock: it must
    // not write this file through another IniFile.
    bool edit(const std::function<void(IniDocument&)>& change) const;

    // A value cut to at most maxLength bytes without splitting a UTF-8 sequence.
    static std::string cutValue(std::string_view value, std::size_t maxLength);

  private:
    std::string path_;
};

}  // namespace velvane
