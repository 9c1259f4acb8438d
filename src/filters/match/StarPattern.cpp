#include "filters/match/StarPattern.h"

namespace velvane {

bool matchesStarPattern(std::string_view entry, std::string_view address, bool anchoredEnd) {
    if (entry == "*") return false;
    const std::size_t lastStar = entry.rfind('*');
    if (lastStar == std::string_view::npos) return false;
    std::size_t position = 0;
    bool first = true;
    std::size_t begin = 0;
    while (begin <= entry.size()) {
        std::size_t star = entry.find('*', begin);
        if (star == std::string_view::npos) star = entry.size();
        const std::string_view segment = entry.substr(begin, star - begin);
        const bool last = begin > lastStar;
        begin = star + 1;
        if (segment.empty()) {
            first = false;
            continue;
        }
        if (first) {
            if (!address.starts_with(segment)) return false;
            position = segment.size();
            first = false;
            continue;
        }
        if (last && anchoredEnd) {
            // The address's last characters, and not overlapping what the earlier pieces took:
            // the same as finding the piece at or after the position at the very end.
            return address.size() >= position + segment.size() && address.ends_with(segment);
        }
        const std::size_t found = address.find(segment, position);
        if (found == std::string_view::npos) return false;
        position = found + segment.size();
    }
    return true;
}

}  // namespace velvane
