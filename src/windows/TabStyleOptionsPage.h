#pragma once
#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "Tab Style" option page: the tab bar's place and look and its four colours, each chosen
// with the colour dialog; "Use Default Color Scheme" gives all four the built-in colours.
class TabStyleOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogTabStyleProp";
    enum Control {
        kTabPos = 1000,
        kTabStyle,
        kUnSelColor,
        kUnSelFontColor,
        kSelFontColor,
        kSepColor,
        kDefaultColours,
    };

    explicit TabStyleOptionsPage(const AppSettings& settings);

    bool press(int id) override;
};

}  // namespace velvane
