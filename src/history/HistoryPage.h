#pragma once
#include <cstdint>
#include <string>

#include "history/HistoryTransition.h"

namespace velvane {

// One page of the history: its address, the last title it showed and how it was visited.
// Times are seconds since the epoch.
struct HistoryPage {
    std::string url;
    std::string title;
    int visitCount = 0;
    int typedCount = 0;
    std::int64_t lastVisit = 0;
};

// One visit as the recorder sees it; an empty title leaves the page's title alone.
struct VisitRecord {
    std::string url;
    std::string title;
    std::int64_t time = 0;
    HistoryTransition transition = HistoryTransition::Link;
};

// Reloads are kept as visits but do not make a page more visited.
inline bool countsAsVisit(HistoryTransition transition) {
    return transition != HistoryTransition::Reload;
}

}  // namespace velvane
