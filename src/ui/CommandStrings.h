#pragma once
#include <span>

#include "app/language/BuiltinString.h"

namespace velvane {

// The built-in strings of the commands (status-bar prompt, "\n", tooltip), sorted by id. Ids of
// the block 61184-61377 that are also commands keep their texts in the program's message table.
std::span<const BuiltinString> commandStrings();

}  // namespace velvane
