#pragma once
#include <string>
#include <vector>

#include "filters/match/RequestType.h"

namespace velvane {

// Whether a rule asks which site a request goes to, compared with the page's site.
enum class PartyRequirement : std::uint8_t { Any, FirstParty, ThirdParty, Never };

// One network rule of a subscription list, as read from its line and before it is packed into a
// compiled filter image.
struct NetworkRule {
    // Without the "@@", the anchors, a leading or trailing "*" and the options; lowercased unless
    // matchCase. For a regular-expression rule, the expression between the slashes.
    std::string pattern;
    bool exception = false;    // "@@"
    bool important = false;    // "$important": beats exceptions
    bool matchCase = false;    // "$match-case"
    bool hostAnchor = false;   // "||": starts at a label of the host
    bool startAnchor = false;  // "|" first: starts the address
    bool endAnchor = false;    // "|" last: ends the address
    bool regex = false;        // "/.../"
    // "^" stands for a separator; the program's own lists know no separators and mean the byte.
    bool caretIsSeparator = true;
    PartyRequirement party = PartyRequirement::Any;
    RequestTypeMask types = kAnyLoadedType;
    std::vector<std::string> domains;     // "$domain=" sites the rule is limited to
    std::vector<std::string> notDomains;  // "~" sites it never applies on
    // Exceptions that switch element hiding off on the pages they match, not requests.
    bool elementHidingOff = false;  // "$elemhide"
    bool genericHidingOff = false;  // "$generichide"

    // An exception that only switches element hiding and matches no request.
    bool hidingSwitchOnly() const { return types == 0 && (elementHidingOff || genericHidingOff); }
};

// One element-hiding rule: "sites##selector" or the exception "sites#@#selector".
struct CosmeticRule {
    std::string selector;
    std::vector<std::string> domains;
    std::vector<std::string> notDomains;
    bool exception = false;
};

}  // namespace velvane
