#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "app/language/BuiltinString.h"

namespace velvane {

// The program's own messages and labels (ids 103-790, 2500-2599, 61184-61377 and 61520-61549),
// sorted by id.
std::span<const BuiltinString> messageStrings();

// Built-in English texts by id, looked up by binary search: the messages above, and in the
// program the command strings of its command catalog too (ui/CommandStrings.h), which the
// program hands to the language layer when it starts.
class StringTable {
  public:
    // Merges the parts into one table sorted by id. An id given twice keeps the entry of the
    // first part that has it.
    explicit StringTable(std::initializer_list<std::span<const BuiltinString>> parts);

    // The program's messages alone.
    static const StringTable& messages();

    // The text of the id, or nullptr when the table has none.
    const char* find(int id) const;
    // The text of the id, or "" when the table has none.
    std::string_view text(int id) const;
    std::span<const BuiltinString> entries() const { return entries_; }

  private:
    std::vector<BuiltinString> entries_;
};

}  // namespace velvane
