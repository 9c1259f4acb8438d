#pragma once

#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "History" option page: whether visited pages are kept, and for how many days.
class HistoryOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogHistoryProp";
    enum Control {
        kRememberHistory = 1000,
        kHistoryDays,
    };

    explicit HistoryOptionsPage(const AppSettings& settings);
};

}  // namespace velvane
