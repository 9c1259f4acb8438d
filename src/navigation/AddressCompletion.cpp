#include "navigation/AddressCompletion.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "navigation/AddressFunctions.h"

namespace velvane {
namespace {

// The part of an address people start typing with: no scheme, no "www.".
std::string_view withoutSchemeAndWww(std::string_view address) {
    const auto scheme = address.find("://");
    if (scheme != std::string_view::npos && scheme > 0 && scheme < 12)
        address.remove_prefix(scheme + 3);
    if (AddressFunctions::startsWithNoCase(address, "www.")) address.remove_prefix(4);
    return address;
}

}  // namespace

bool AddressCompletion::matches(const std::string& typed, const std::string& candidate) {
    // Empty typing matches nothing, and an exact, case-sensitive copy of the typed text is not
    // suggested.
    if (typed.empty() || candidate == typed) return false;
    return AddressFunctions::startsWithNoCase(candidate, typed) ||
           AddressFunctions::startsWithNoCase(withoutSchemeAndWww(candidate), typed);
}

std::vector<std::string> AddressCompletion::suggestions(
    const std::string& typed, const std::vector<std::vector<std::string>>& sources,
    std::size_t limit) {
    std::vector<std::string> found;
    std::set<std::string> seen;
    for (const auto& source : sources) {
        for (const std::string& candidate : source) {
            // The limit is checked before each candidate, so a limit of 0 gives no suggestions.
            // The seen set records only matching candidates, so an address keeps the place of its
            // first source.
            if (found.size() >= limit) return found;
            if (!matches(typed, candidate) || !seen.insert(candidate).second) continue;
            found.push_back(candidate);
        }
    }
    return found;
}

}  // namespace velvane
