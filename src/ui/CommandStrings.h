#pragma once
#include <span>

#include "app/language/BuiltinString.h"
#include "app/language/StringTable.h"

namespace velvane {

// The built-in strings of the commands (status-bar prompt, "\n", tooltip), sorted by id. Ids of
// the block 61184-61377 that are also commands keep their texts in the program's message table.
std::span<const BuiltinString> commandStrings();

// The program's whole built-in table: its messages and the command strings. The program gives
// it to the language layer when it starts (Language::setBuiltins).
const StringTable& builtinStrings();

}  // namespace velvane
