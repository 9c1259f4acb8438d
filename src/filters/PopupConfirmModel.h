#pragma once
#include <string>

#include "app/language/DialogTranslator.h"

namespace velvane {

class Language;

// The kill confirmation's dialog, "Confirm Filter Auto Popup Ad Window", without a toolkit: the
// address (editable), "Add to Filter List" and "Don't show the dialog again", both unticked.
struct PopupConfirmModel {
    static constexpr const char* kSection = "DialogPopupConfirm";
    static constexpr int kLabelId = 1049;
    static constexpr int kAddressId = 1048;
    static constexpr int kAddToListId = 1223;
    static constexpr int kDontShowAgainId = 1222;

    std::string address;
    bool addToList = false;
    bool dontShowAgain = false;

    TranslatableDialog dialog(const Language& language) const;
};

}  // namespace velvane
