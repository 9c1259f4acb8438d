#include "filters/match/PopupRule.h"

namespace velvane {

bool matchesPopupRule(std::string_view entry, std::string_view address) {
    if (entry == "*" || entry.find('*') == std::string_view::npos) return false;
    std::size_t position = 0;
    bool first = true;
    std::size_t begin = 0;
    while (begin <= entry.size()) {
        std::size_t star = entry.find('*', begin);
        if (star == std::string_view::npos) star = entry.size();
        const std::string_view segment = entry.substr(begin, star - begin);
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
        const std::size_t found = address.find(segment, position);
        if (found == std::string_view::npos) return false;
        position = found + segment.size();
    }
    return true;
}

}  // namespace velvane
