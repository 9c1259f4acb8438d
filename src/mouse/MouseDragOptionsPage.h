#pragma once
#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "Mouse Drag" option page: the action of each kind of drag in each direction, and how a
// dragged link is opened.
class MouseDragOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogMouseDragProp";
    enum Control {
        kImageHeading = 1000,
        kImgUp,
        kImgLeft,
        kImgDown,
        kImgRight,
        kTextHeading,
        kTextUp,
        kTextLeft,
        kTextDown,
        kTextRight,
        kLinkHeading,
        kLinkUp,
        kLinkLeft,
        kLinkDown,
        kLinkRight,
        kSimuDragLink,
    };

    explicit MouseDragOptionsPage(const AppSettings& settings);
};

}  // namespace velvane
