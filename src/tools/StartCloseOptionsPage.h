#pragma once
#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "Start/Close" option page: the kinds of browsing traces cleaned when the program exits.
class StartCloseOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogStartProp";
    enum Control {
        kCloseMode = 1000,
        kCleanCookies,
        kCleanHistory,
        kCleanCache,
        kCleanFormData,
        kCleanTypedAddress,
        kCleanTypedSearch,
        kCleanUndoClose,
    };

    explicit StartCloseOptionsPage(const AppSettings& settings);
};

}  // namespace velvane
