/*
 * Pure helpers for the two zoom scales: turning a text-size index into an engine zoom level,
 * reading and stepping a CSS zoom percentage, and building the scripts that read and set the
 * body's zoom.
 */
#include "navigation/PageZoom.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>

namespace velvane {

int PageZoom::clampedTextSize(int index) {
    return std::clamp(index, kLargest, kSmallest);
}

double PageZoom::textZoomLevel(int index) {
    static constexpr std::array<double, 5> kLevels{1.5, 1.25, 1.0, 0.85, 0.7};
    // An out-of-range index is clamped first; for example 7 becomes 4, giving 0.7.
    return kLevels[static_cast<std::size_t>(clampedTextSize(index))];
}

int PageZoom::percentOf(const std::string& zoomText) {
    std::size_t at = 0;
    while (at < zoomText.size() && std::isspace(static_cast<unsigned char>(zoomText[at]))) ++at;
    bool negative = false;
    if (at < zoomText.size() && (zoomText[at] == '+' || zoomText[at] == '-')) {
        negative = zoomText[at] == '-';
        ++at;
    }
    if (at >= zoomText.size() || !std::isdigit(static_cast<unsigned char>(zoomText[at])))
        return 100;
    long long value = 0;
    for (; at < zoomText.size() && std::isdigit(static_cast<unsigned char>(zoomText[at])); ++at)
        value = std::min<long long>(value * 10 + (zoomText[at] - '0'), INT_MAX / 2);
    return static_cast<int>(negative ? -value : value);
}

int PageZoom::next(int percent, Step step) {
    if (step == Step::More) {
        if (percent < 0) percent = 0;
        // Worked steps: More from 19 gives 28, and from -5 gives 10; Less from 5 gives 8.
        if (percent == 19) percent = 18;
        return percent + 10;
    }
    if (percent < 18) percent = 18;
    return percent - 10;
}

std::string PageZoom::readZoomScript() {
    return "(function(){try{return document.body?String(document.body.style.zoom):null;}"
           "catch(e){return null;}})()";
}

std::string PageZoom::setZoomScript(int percent) {
    return "(function(){try{if(document.body)document.body.style.zoom='" + std::to_string(percent) +
           "%';}catch(e){}})()";
}

}  // namespace velvane
