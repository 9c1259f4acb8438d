#include "engine/QuestionBudget.h"

#include <algorithm>

namespace velvane {

bool QuestionBudget::take(std::int64_t now, std::uint64_t lastInput) {
    // Only newer input counts: an input that is forgotten or expired reads as 0 or as before.
    if (lastInput > inputSeen_) {
        inputSeen_ = lastInput;
        asked_.clear();
        spent_ = false;
    }
    if (spent_) return false;
    std::erase_if(asked_, [now](std::int64_t at) { return now - at >= kSpanMicros; });
    if (asked_.size() >= static_cast<std::size_t>(kQuestions)) {
        spent_ = true;
        return false;
    }
    asked_.push_back(now);
    return true;
}

}  // namespace velvane
