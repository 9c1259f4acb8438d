#pragma once
#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "Bars" option page: the status bar's information field, the monitor window, the tool
// bar's labels and icons, the busy animation and the skin background.
class ChromeOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogBarsProp";
    enum Control {
        kStatusHeading = 1000,
        kStatusDispFormat,
        kStatusLetters,  // reserved for the list of letters
        kMonitorHeading,
        kShowMonitor,
        kMonitorTrans,
        kToolbarHeading,
        kTextLabel,
        kSmallToolbar,
        kColorIcon,
        kAnimateIcon,
        kDisableBackground,
    };

    explicit ChromeOptionsPage(const AppSettings& settings);
};

}  // namespace velvane
