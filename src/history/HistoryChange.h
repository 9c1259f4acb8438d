#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "history/HistoryPage.h"

namespace velvane {

// The changes the user-interface thread queues for the history file, applied in order.
struct TitleChange {
    std::string url;
    std::string title;
};
struct RemovePages {
    std::vector<std::string> urls;
};
// Visits before the time go, and pages left without a visit since then.
struct PruneBefore {
    std::int64_t time = 0;
};
struct ClearAll {};

using HistoryChange = std::variant<VisitRecord, TitleChange, RemovePages, PruneBefore, ClearAll>;

}  // namespace velvane
