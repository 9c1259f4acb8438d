/*
 * Keeps single markers in a vector searched linearly and ranges in a vector searched newest first,
 * and find tries single markers before ranges. fill records the menu's size before it calls the
 * filler under guard, and it truncates back to that size when the filler does not finish.
 */
#include "ui/DynamicMenus.h"

#include <algorithm>

#include "platform/Guard.h"

namespace velvane {

void DynamicMenus::registerFiller(int marker, Filler filler) {
    for (auto& [existing, current] : single_) {
        if (existing == marker) {
            current = std::move(filler);
            return;
        }
    }
    single_.emplace_back(marker, std::move(filler));
}

void DynamicMenus::registerFillerRange(int lowest, int highest, Filler filler) {
    // Bounds given highest first are swapped, so (-5, -9) registers the markers -9 through -5.
    if (lowest > highest) std::swap(lowest, highest);
    ranges_.push_back(Range{lowest, highest, std::move(filler)});
}

const DynamicMenus::Filler* DynamicMenus::find(int marker) const {
    for (const auto& [existing, filler] : single_)
        if (existing == marker) return &filler;
    // Later ranges win where they overlap.
    for (auto range = ranges_.rbegin(); range != ranges_.rend(); ++range)
        if (marker >= range->lowest && marker <= range->highest) return &range->filler;
    return nullptr;
}

bool DynamicMenus::has(int marker) const {
    return find(marker) != nullptr;
}

void DynamicMenus::fill(int marker, std::vector<MenuItem>& menu) const {
    const Filler* filler = find(marker);
    if (!filler || !*filler) return;
    const std::size_t fixed = menu.size();
    bool failed = true;
    guard("menu filler", [&] {
        (*filler)(marker, menu);
        failed = false;
    });
    if (failed) menu.resize(fixed);
}

}  // namespace velvane
