#pragma once
#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "Window" option page: where new page windows go and which are activated, what closing
// selects, the paced opening, the blank-window filter, the window title, the close questions and
// the groups.
class WindowOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogWindowProp";
    enum Control {
        kNewSequence = 1000,
        kCloseSequence,
        kActiveNew,
        kNewWindow,
        kInterval,
        kMaxWins,
        kKeepOnePage,
        kFilteBlank,
        kForbidMainTitle,
        kOpenHeading,
        kLinkInNewWindow,
        kFavInNewWindow,
        kHisInNewWindow,
        kFileInNewWindow,
        kConfirmCloseAll,
        kConfirmCloseAllKeepCur,
        kConfirmCloseLock,
        kConfirmHeading,
        kGroupsHeading,
        kGroupMenuShowMember,
        kCloseAllBeforeNewGroup,
        kStartGroup,
    };

    explicit WindowOptionsPage(const AppSettings& settings);
};

}  // namespace velvane
