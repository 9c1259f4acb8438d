#pragma once
#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "Collector" option page: how lines are added, which records the output collector keeps,
// cleaning at exit and the window's transparency.
class CollectorOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogCollectorProp";
    enum Control {
        kGeneralHeading = 1000,
        kOutputSaveTime,
        kCollectorAddtoBottom,
        kOutputHeading,
        kOutputSaveFilter,
        kOutputSaveUrlFilter,
        kOutputSavePage,
        kOutputSaveImg,
        kOutputSaveText,
        kOutputAutoClean,
        kCollectorTrans,
    };

    explicit CollectorOptionsPage(const AppSettings& settings);
};

}  // namespace velvane
