/*
 * Holds the Quick Key dialog's state: an edited copy of every key's addresses, the picked key, the
 * address field and the useIeKey flag. selectRow and pickKey choose a key and fill the field.
 * update and append write the field into the picked key's slot. Nothing reaches the settings until
 * confirm copies every slot into AppSettings and writes them to the ini file. dialog builds the
 * translated control list with the picked key selected.
 */
#include "navigation/QuickKeyDialogModel.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/IniFile.h"
#include "app/settings/SettingsStore.h"

namespace velvane {

QuickKeyDialogModel::QuickKeyDialogModel(const AppSettings& settings, std::string startField)
    : field(std::move(startField)),
      useIeKey(settings.useIeKey != 0),
      addresses_(QuickKeys::all(settings)),
      initialUseIeKey_(settings.useIeKey != 0) {}

void QuickKeyDialogModel::selectRow(int row) {
    // An out-of-range row clears the selection and the field, but picked_ keeps the last key.
    if (row < 0 || row >= QuickKeys::kCount) {
        selectedRow_ = -1;
        field.clear();
        return;
    }
    selectedRow_ = row;
    picked_ = row;
    field = addresses_[static_cast<std::size_t>(row)];
}

void QuickKeyDialogModel::pickKey(int key) {
    if (key < 0 || key >= QuickKeys::kCount) return;
    picked_ = key;
    // The field is filled only when it is empty, so typed text survives a change of key.
    if (field.empty()) field = addresses_[static_cast<std::size_t>(key)];
}

void QuickKeyDialogModel::update() {
    addresses_[static_cast<std::size_t>(picked_)] = field;
}

void QuickKeyDialogModel::append() {
    std::string& address = addresses_[static_cast<std::size_t>(picked_)];
    if (address.empty()) {
        address = field;
    } else if (address.find(field) == std::string::npos) {
        address += " | " + field;
    }
}

void QuickKeyDialogModel::confirm(AppSettings& settings, const SettingsStore& store) const {
    for (int i = 0; i < QuickKeys::kCount; ++i)
        QuickKeys::string(settings, i) = addresses_[static_cast<std::size_t>(i)];
    // UseIeKey is written to the settings and the file only when the check box differs from its
    // starting state.
    const bool ieKeyChanged = useIeKey != initialUseIeKey_;
    if (ieKeyChanged) settings.useIeKey = useIeKey ? 1 : 0;
    // Every key's entry is written, including empty ones.
    store.file().edit([&](IniDocument& document) {
        for (int i = 0; i < QuickKeys::kCount; ++i)
            document.set(QuickKeys::kSection, QuickKeys::keyName(i),
                         addresses_[static_cast<std::size_t>(i)]);
        if (ieKeyChanged) document.set(QuickKeys::kSection, "UseIeKey", useIeKey ? "1" : "0");
    });
}

TranslatableDialog QuickKeyDialogModel::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    std::vector<std::string> keys;
    for (int i = 0; i < QuickKeys::kCount; ++i) keys.push_back(QuickKeys::keyName(i));
    TranslatableDialog dialog{
        kSection,
        "Quick Key",
        {{kKeyPickerId, Kind::Combo, "", keys, picked_},
         {kAddressLabelId, Kind::Static, "URL:", {}, -1},
         {kUpdateId, Kind::Button, "&Update", {}, -1},
         {kAppendId, Kind::Button, "&Append", {}, -1},
         {kNoteId, Kind::Static, "Note: several URLs can be separated by \"|\".", {}, -1},
         {kUseIeKeyId, Kind::Check, "Use Quick Key of Internet Expleror", {}, -1},
         {1, Kind::Button, "&OK", {}, -1},
         {2, Kind::Button, "&Cancel", {}, -1}}};
    DialogTranslator(language).translate(dialog);
    return dialog;
}

std::vector<std::string> QuickKeyDialogModel::columnTitles(const Language& language) const {
    // The key column shows "F2".."F12" and needs no heading.
    return {"", language.string(ids::ColumnUrl)};
}

}  // namespace velvane
