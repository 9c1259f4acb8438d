/*
 * Builds the kill confirmation dialog's description with its English texts, then passes it through
 * DialogTranslator for the given language before returning it.
 */
#include "filters/PopupConfirmModel.h"

namespace velvane {

TranslatableDialog PopupConfirmModel::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    // Each control lists its id, kind, English text, an empty field and -1, in dialog order. OK
    // and Cancel carry ids 1 and 2.
    TranslatableDialog dialog{
        kSection,
        "Confirm Filter Auto Popup Ad Window",
        {{kLabelId, Kind::Static, "Auto Popup Ad Window:", {}, -1},
         {kAddToListId, Kind::Check, "Add to Filter List ( Can Modify With * )", {}, -1},
         {kDontShowAgainId, Kind::Check, "Don't show the dialog again", {}, -1},
         {1, Kind::Button, "OK", {}, -1},
         {2, Kind::Button, "Cancel", {}, -1}}};
    DialogTranslator(language).translate(dialog);
    return dialog;
}

}  // namespace velvane
