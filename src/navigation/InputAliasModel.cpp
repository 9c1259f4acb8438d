/*
 * Checks the alias dialog's two texts and builds its translatable control list; the check trims
 * only the end, so leading spaces still count as text.
 */
#include "navigation/InputAliasModel.h"

#include "text/TextFunctions.h"

namespace velvane {

bool InputAliasModel::acceptable(const std::string& alias, const std::string& address) {
    return !trimmedEnd(alias).empty() && !trimmedEnd(address).empty();
}

TranslatableDialog InputAliasModel::dialog(const Language& language) {
    using Kind = DialogControl::Kind;
    // Ids 1 and 2 are OK and Cancel; the English captions are what DialogTranslator works on for
    // kSection.
    TranslatableDialog dialog{kSection,
                              "Input URL Alias",
                              {{kAliasLabelId, Kind::Static, "Alias:", {}, -1},
                               {kAddressLabelId, Kind::Static, "URL:", {}, -1},
                               {1, Kind::Button, "&OK", {}, -1},
                               {2, Kind::Button, "&Cancel", {}, -1}}};
    DialogTranslator(language).translate(dialog);
    return dialog;
}

}  // namespace velvane
