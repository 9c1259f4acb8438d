#pragma once
#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "Tab" option page: rows, widths and the tab texts.
class TabOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogTabProp";
    enum Control {
        kMultiLineTab = 1000,
        kAutoTab,
        kMaxTabWidth,
        kMinTabWidth,
        kTabSize,
        kShowIndex,
        kShowDot,
        kShowRead,
    };

    explicit TabOptionsPage(const AppSettings& settings);
};

}  // namespace velvane
