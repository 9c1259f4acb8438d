/*
 * Popup entries are matched as star patterns whose address end stays free.
 */
#include "filters/match/PopupRule.h"

#include "filters/match/StarPattern.h"

namespace velvane {

bool matchesPopupRule(std::string_view entry, std::string_view address) {
    return matchesStarPattern(entry, address, false);
}

}  // namespace velvane
