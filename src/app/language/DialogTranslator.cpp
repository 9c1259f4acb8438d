/*
 * Replaces the caption and control texts of a toolkit-free dialog description with values from the
 * current Language. Each control looks up its id in the dialog's own section or in
 * [StringGeneral]. A value that begins with the backslash-n marker becomes a combo box's list
 * instead of its text. The standard dialogs return the untranslated English forms that views fill
 * and pass to translate.
 */
#include "app/language/DialogTranslator.h"

#include <string_view>

#include "app/language/Language.h"

namespace velvane {
namespace {

constexpr std::string_view kListMarker = "\\n";

// "\nA\nB\nC" (backslash pairs) gives A, B and C; empty items stay, as a list may offer one.
std::vector<std::string> comboItems(std::string_view value) {
    std::vector<std::string> items;
    std::string_view rest = value.substr(kListMarker.size());
    while (true) {
        const std::size_t next = rest.find(kListMarker);
        items.emplace_back(rest.substr(0, next));
        if (next == std::string_view::npos) break;
        rest.remove_prefix(next + kListMarker.size());
    }
    return items;
}

}  // namespace

void DialogTranslator::translate(TranslatableDialog& dialog) const {
    if (!language_.enabled()) return;
    if (auto caption = language_.translation(dialog.section, "Caption")) {
        dialog.caption = Language::expandLineBreaks(*caption);
    }
    for (DialogControl& control : dialog.controls) translateControl(control, dialog.section);
}

void DialogTranslator::translateControl(DialogControl& control, const std::string& section) const {
    // Ids 0 to 9 read from [StringGeneral] and all others from the dialog's section. kNoId is
    // 65535, so such a control looks up the key "65535" in the dialog's section.
    const std::string_view source = control.id >= 10 ? std::string_view(section) : "StringGeneral";
    auto value = language_.translation(source, std::to_string(control.id));
    if (!value) return;
    // A combo value without the leading marker falls through and sets the combo's text instead of
    // its list.
    if (control.kind == DialogControl::Kind::Combo && value->starts_with(kListMarker)) {
        control.items = comboItems(*value);
        // Keeps the old index only while it still points into the new list. Selected 3 with a
        // two-item list becomes -1.
        if (control.selected >= static_cast<int>(control.items.size())) control.selected = -1;
        return;
    }
    control.text = Language::expandLineBreaks(*value);
}

namespace standard_dialogs {

TranslatableDialog passwordDialog() {
    using Kind = DialogControl::Kind;
    return {kPasswordSection,
            kPasswordCaption,
            {{kPasswordPromptId, Kind::Static, "Password:", {}, -1},
             {kRememberPasswordId, Kind::Check, "Remember the Password", {}, -1},
             {1, Kind::Button, "&OK", {}, -1},
             {2, Kind::Button, "&Cancel", {}, -1}}};
}

TranslatableDialog inputDialog() {
    using Kind = DialogControl::Kind;
    return {kInputSection,
            kInputCaption,
            {{1, Kind::Button, "&OK", {}, -1}, {2, Kind::Button, "&Cancel", {}, -1}}};
}

}  // namespace standard_dialogs

}  // namespace velvane
