#pragma once
#include <string_view>

namespace velvane {

// The popup lists' "*" rule, case-sensitive. The entry is cut at every "*"; the first piece must
// start the address, the others must follow in order; the end of the address is free, so abc*def
// matches abcXdefYYY. An entry without "*" and the entry "*" alone never match by this rule
// (the popup lookups compare such entries for equality themselves).
bool matchesPopupRule(std::string_view entry, std::string_view address);

}  // namespace velvane
