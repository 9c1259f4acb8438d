#pragma once
#include <string_view>

namespace velvane {

// The "*" rule both filter kinds share. The entry is cut at every "*"; the first piece must start
// the address and the others must follow in order. With anchoredEnd, the piece after the last "*"
// must also end the address. An entry without "*" and the entry "*" alone never match.
bool matchesStarPattern(std::string_view entry, std::string_view address, bool anchoredEnd);

}  // namespace velvane
