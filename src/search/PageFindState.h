#pragma once
#include <string>

namespace velvane {

// Find and highlight state of one page view; a new page starts afresh.
struct PageFindState {
    std::string lastFindKeyword;
    int currentMatch = -1;
    bool findBackwards = false;
    std::string lastHighlightKeyword;
    // The next highlight of lastHighlightKeyword removes its colours.
    bool highlightOff = false;

    void reset() { *this = PageFindState{}; }
};

}  // namespace velvane
