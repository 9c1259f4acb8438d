#pragma once
#include <vector>

#include "ui/options/FieldOptionsPage.h"

namespace velvane {

struct MenuItem;

// The "Mouse" option page: what the mouse does on tabs and on the tab bar's empty part, the
// wheel over the tabs, and the right button's drag and gesture switches.
class MouseOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogMouseProp";
    enum Control {
        kClickClose = 1000,
        kAllowDbc,
        kAllowMc,
        kAllowRc,
        kBlankHeading,
        kLeftDoubleClickBlank,
        kRightDoubleClickBlank,
        kWheelOnTab,
        kWheelTab,
        kRMouseDrag,
        kRMouseGesture,
    };

    // The commands offered for the empty part of the tab bar are those of the main menu.
    MouseOptionsPage(const AppSettings& settings, const std::vector<MenuItem>& mainMenu);
};

}  // namespace velvane
