#pragma once
#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "Page Tools" option page: auto refresh, the auto-scroll defaults, the background colour
// and the text size of new pages.
class PageToolsOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogPageToolsProp";
    enum Control {
        kRefreshHeading = 1000,
        kAutoRefreshActive,
        kAutoRefresh,
        kScrollHeading,
        kSrSpeed,
        kAutoScrollPage,
        kAutoScrollAfterDL,
        kMouseCtrlSpeed,
        kDisplayHeading,
        kBGColor,
        kAutoSetBG,
        kDefFontSize,
    };

    explicit PageToolsOptionsPage(const AppSettings& settings);
};

}  // namespace velvane
