#pragma once
#include <string>
#include <string_view>

#include "filters/match/NetworkRule.h"

namespace velvane {

// A line of a subscription list in the common ad-block syntax.
struct ParsedFilterLine {
    enum class Kind {
        Ignored,      // empty, a comment or the list's header
        Network,      // a request rule
        Cosmetic,     // an element-hiding rule
        Unsupported,  // understood but not applied: counted, listed with the reason
    };
    Kind kind = Kind::Ignored;
    NetworkRule network;
    CosmeticRule cosmetic;
    std::string reason;  // for Unsupported: the option or form that is not applied
};

// Reads one line. Nothing is half applied: a rule with an option this program does not apply
// (redirects, content rewriting, ...) comes back Unsupported, as do procedural and scriptlet
// element-hiding rules and selectors that could leave their style rule.
ParsedFilterLine parseFilterLine(std::string_view line);

}  // namespace velvane
