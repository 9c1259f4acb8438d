/*
 * Builds the translated control list of the "Add to Popup Filter" confirmation dialog.
 */
#include "filters/AddToPopupModel.h"

namespace velvane {

TranslatableDialog AddToPopupModel::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{
        kSection,
        "Confirm",
        {{kLabelId, Kind::Static, "URL Add to Popup Filter List ( Can Modify With * ):", {}, -1},
         {kClosePageId, Kind::Check, "Close The Page", {}, -1},
         {1, Kind::Button, "OK", {}, -1},
         {2, Kind::Button, "Cancel", {}, -1}}};
    // The English texts above serve as the defaults; translation runs through the kSection section
    // of the language.
    DialogTranslator(language).translate(dialog);
    return dialog;
}

}  // namespace velvane
