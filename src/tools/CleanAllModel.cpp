/*
 * Converts between the saved Clean All bit mask and one check box per kind, and builds the
 * dialog's control list for translation.
 */
#include "tools/CleanAllModel.h"

namespace velvane {

CleanAllModel::CleanAllModel(int mask) {
    // Bits that belong to no kind are dropped, so mask() can differ from the mask given here,
    // which makes cleanAll write the setting again.
    for (const CleanKindInfo& info : cleanKinds()) setChecked(info.kind, (mask & info.bit) != 0);
}

int CleanAllModel::mask() const {
    int mask = 0;
    for (const CleanKindInfo& info : cleanKinds())
        if (checked(info.kind)) mask |= info.bit;
    return mask;
}

TranslatableDialog CleanAllModel::dialog(const Language& language) {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{"DialogCleanAll", "Clean All", {}};
    dialog.controls.push_back({kGroupId, Kind::Group, "Select Clean Item", {}, -1});
    // In the order of the kinds: cache, cookies, form data, history, typed addresses, typed
    // keywords, undo close.
    const char* labels[] = {"Cache",     "Cookies",       "Saved Form Data",
                            "History",   "Typed Address", "Typed Search Keyword",
                            "Undo Close"};
    // Seven labels for the seven entries of checked_; the check ids run from 1101 to 1107, below
    // kSelectAllId.
    for (int i = 0; i < 7; ++i)
        dialog.controls.push_back({kFirstCheckId + i, Kind::Check, labels[i], {}, -1});
    dialog.controls.push_back({kSelectAllId, Kind::Button, "Select &All", {}, -1});
    dialog.controls.push_back({kSelectNoneId, Kind::Button, "Select &None", {}, -1});
    // Ids 1 and 2 for OK and Cancel.
    dialog.controls.push_back({1, Kind::Button, "&OK", {}, -1});
    dialog.controls.push_back({2, Kind::Button, "&Cancel", {}, -1});
    // Translated after all controls are in place, so every label is looked up in the language.
    DialogTranslator(language).translate(dialog);
    return dialog;
}

}  // namespace velvane
