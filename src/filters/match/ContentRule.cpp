#include "filters/match/ContentRule.h"

#include "filters/match/StarPattern.h"

namespace velvane {

bool matchesContentRule(std::string_view entry, std::string_view address) {
    return matchesStarPattern(entry, address, true);
}

std::string lowercaseAscii(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

std::string normaliseContentEntry(std::string_view entry) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const std::size_t begin = entry.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) return {};
    const std::size_t end = entry.find_last_not_of(kBlanks);
    return lowercaseAscii(entry.substr(begin, end - begin + 1));
}

}  // namespace velvane
