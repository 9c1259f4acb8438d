/*
 * Pure functions that turn engine progress into a percentage, into loading tab images and into
 * completion images.
 */
#include "navigation/LoadProgress.h"

#include <algorithm>

#include "windows/CTabBar.h"
#include "windows/NavigationState.h"

namespace velvane {

int LoadProgress::percent(long progress, long maximum) {
    if (maximum <= 0 || progress < 0 || maximum / 100 == 0) return Progress::Complete;
    // 50 of 200 gives 50 / (200 / 100) = 25; a progress above the maximum is capped at 100.
    return static_cast<int>(std::min<long>(100, progress / (maximum / 100)));
}

int LoadProgress::loadingImage(int percent) {
    // Thirds of the range: 0..33 gives 1, 34..67 gives 2, and 68..100 gives 3.
    return std::clamp(percent, 0, 100) / 34 + 1;
}

std::optional<int> LoadProgress::completionImage(const PageFacts& page) {
    if (page.active) {
        if (page.locked) return TabIcon::Locked;
        if (page.isProtected) return TabIcon::Protected;
        if (page.image == TabIcon::Started || page.image == TabIcon::Read) return std::nullopt;
        return TabIcon::Read;
    }
    if (page.requestedAddress != "about:blank") return TabIcon::Unread;
    return std::nullopt;
}

bool LoadProgress::changesTabWidth(int oldProgress, int newProgress, int oldImage, int newImage) {
    // A product at or below zero means one value is zero or the signs differ; e.g. progress -1 to
    // 5 with image -1 to 1 gives true, and long long keeps the products from overflowing.
    return static_cast<long long>(oldProgress) * newProgress <= 0 && oldImage != newImage &&
           static_cast<long long>(oldImage) * newImage <= 0;
}

}  // namespace velvane
