#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velvane {

// Where the host lies in the address a rule is tried on.
struct HostSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// A network rule's pattern ("*" for any run of bytes, "^" for a separator or the address's end)
// tried on an address, with the anchors and the HasStar and HasSeparator bits of the rule's
// flags (the RuleFlag bits of the image layout): without HasSeparator a "^" is a plain byte. The
// address is already lowercased unless the rule matches case.
bool matchesRulePattern(std::string_view pattern, std::uint16_t flags, std::string_view address,
                        HostSpan host);

}  // namespace velvane
