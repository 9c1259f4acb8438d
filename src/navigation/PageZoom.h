#pragma once
#include <string>

namespace velvane {

// Text size (the engine's zoom level with text-only zoom) and page zoom (the body's CSS zoom,
// set by script): two separate scales, so that one never undoes the other.
class PageZoom {
  public:
    // Text size indexes: 0 largest, 1 large, 2 medium, 3 small, 4 smallest.
    static constexpr int kLargest = 0;
    static constexpr int kMedium = 2;
    static constexpr int kSmallest = 4;
    // The index within 0..4 (a hand-edited DefFontSize may hold anything).
    static int clampedTextSize(int index);
    // The engine's zoom level for a text size index.
    static double textZoomLevel(int index);

    // Page zoom steps of the "More" and "Less" commands.
    enum class Step { More, Less };
    // The percentage a CSS zoom text starts with, read as parseInt reads it: leading blanks, a
    // sign and digits; anything else is not a number and counts as 100.
    static int percentOf(const std::string& zoomText);
    // The next percentage: More adds 10 (below 0 counts as 0, and 19 as 18); Less takes 10 off
    // (below 18 counts as 18), so the smallest result is 8.
    static int next(int percent, Step step);

    // Scripts of the program's own world on the page's body.
    static std::string readZoomScript();
    static std::string setZoomScript(int percent);
};

}  // namespace velvane
