#pragma once
#include <string>

#include "app/language/DialogTranslator.h"

namespace velvane {

class Language;

// The "Confirm" dialog of "Add to Popup Filter...", without a toolkit: the page's address
// (editable) and "Close The Page", ticked at start.
struct AddToPopupModel {
    static constexpr const char* kSection = "DialogAddToPopup";
    static constexpr int kLabelId = 1049;
    static constexpr int kAddressId = 1048;
    static constexpr int kClosePageId = 1222;

    std::string address;
    bool closePage = true;

    TranslatableDialog dialog(const Language& language) const;
};

}  // namespace velvane
