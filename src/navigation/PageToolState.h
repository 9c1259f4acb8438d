#pragma once
#include <string>

namespace velvane {

// What the page tools keep for one page view; the view's timers are named by the view and
// these ids.
struct PageToolState {
    static constexpr int kAutoScrollTimer = 3301;
    static constexpr int kRefreshTimer = 3302;

    // The interval of the running auto-scroll timer, 0 while none runs.
    int scrollInterval = 0;
    // Ticks counted towards the next page step.
    int stepCounter = 0;

    bool autoRefresh = false;
    int refreshInterval = 60;  // seconds
    // The refresh under way was started by the refresh timer: nobody is there to be asked.
    bool unattendedRefresh = false;

    int textSize = 2;       // 0 largest .. 4 smallest
    int zoomPercent = 100;  // the body's zoom as the zoom commands set it
    bool backgroundShown = false;
    // The address of the document on show, without its fragment.
    std::string document;
};

}  // namespace velvane
