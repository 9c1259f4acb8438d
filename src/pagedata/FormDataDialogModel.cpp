/*
 * Keeps the state of the form data dialog (section list, selected index, the selected section's
 * items and its auto-submit flag) and runs the dialog's button actions straight against
 * FormDataFile. Every action that writes reports failure through written(), which shows an error
 * box. Most of them then reload the lists so they mirror the file. Password records come from
 * FormSecrets, and the main password also goes through the storeMainPassword hook before the
 * settings change. The encrypt flag is copied back into the settings only by confirm().
 */
#include "pagedata/FormDataDialogModel.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/language/Utf8Text.h"
#include "app/settings/AppSettings.h"
#include "pagedata/FormDataFile.h"
#include "pagedata/FormSecrets.h"
#include "platform/Dialogs.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

// Reserved keys are compared without regard to ASCII letter case and are hidden from the item
// list.
bool isReserved(const std::string& key) {
    const std::string lower = lowerAscii(key);
    return lower == lowerAscii(FormDataFile::kFillPassword) ||
           lower == lowerAscii(FormDataFile::kAutoSubmit);
}

}  // namespace

FormDataDialogModel::DialogTexts FormDataDialogModel::standardTexts() {
    DialogTexts texts;
    TranslatableDialog password = standard_dialogs::passwordDialog();
    TranslatableDialog input = standard_dialogs::inputDialog();
    // The shared dialogs are translated as copies, and the password prompt is picked out by its
    // control id. A disabled language leaves the built-in texts.
    if (currentLanguage().enabled()) {
        DialogTranslator(currentLanguage()).translate(password);
        DialogTranslator(currentLanguage()).translate(input);
    }
    texts.passwordCaption = password.caption;
    for (const DialogControl& control : password.controls)
        if (control.id == standard_dialogs::kPasswordPromptId) texts.passwordPrompt = control.text;
    texts.inputCaption = input.caption;
    return texts;
}

FormDataDialogModel::FormDataDialogModel(const FormDataFile& file, FormSecrets& secrets,
                                         IDialogs& dialogs, AppSettings& settings, Hooks hooks)
    : encrypt(settings.encryptStringItem != 0),
      file_(file),
      secrets_(secrets),
      dialogs_(dialogs),
      settings_(settings),
      hooks_(std::move(hooks)) {
    reload();
}

void FormDataDialogModel::reload() {
    sections_ = file_.sections();
    // When the file has shrunk, a selection past the end moves to the last section, or to -1 when
    // no section is left.
    if (selected_ >= static_cast<int>(sections_.size()))
        selected_ = static_cast<int>(sections_.size()) - 1;
    loadItems();
}

void FormDataDialogModel::select(int row) {
    selected_ = row >= 0 && row < static_cast<int>(sections_.size()) ? row : -1;
    loadItems();
}

void FormDataDialogModel::loadItems() {
    items_.clear();
    autoSubmit_ = false;
    if (selected_ < 0) return;
    for (IniEntry& entry : file_.entries(sections_[static_cast<std::size_t>(selected_)])) {
        // Once a FormAutoSubmit value starting with "1" is seen, the flag stays true, so any such
        // line in either letter case turns it on.
        if (lowerAscii(entry.key) == lowerAscii(FormDataFile::kAutoSubmit) && !autoSubmit_)
            autoSubmit_ = entry.value.starts_with("1");
        if (!isReserved(entry.key)) items_.push_back(std::move(entry));
    }
}

std::string FormDataDialogModel::shownValue(const std::string& value) {
    if (value.size() <= kShownValueLimit) return makeValidUtf8(value);
    // Longer values are cut to the limit with cutUtf8 and made valid before "..." is added.
    return makeValidUtf8(cutUtf8(value, kShownValueLimit)) + "...";
}

bool FormDataDialogModel::written(bool ok) {
    if (!ok)
        dialogs_.messageBox(str(ids::FormDataNotWritten), str(ids::AppTitle),
                            MessageBox::Ok | MessageBox::IconError);
    return ok;
}

bool FormDataDialogModel::deleteForm() {
    if (selected_ < 0) return false;
    // The lists are reloaded even when the removal failed, so they show what the file holds.
    const bool ok = written(file_.removeSection(sections_[static_cast<std::size_t>(selected_)]));
    reload();
    return ok;
}

bool FormDataDialogModel::deleteAll() {
    // Only a No answer stops the deletion.
    if (dialogs_.messageBox(str(ids::AskDeleteAllFormData), str(ids::AppTitle),
                            MessageBox::YesNo | MessageBox::IconQuestion) == MessageBox::IdNo)
        return false;
    const bool ok = written(file_.removeAll());
    // No section stays selected after everything is removed.
    selected_ = -1;
    reload();
    return ok;
}

bool FormDataDialogModel::editItem(int row) {
    if (selected_ < 0 || row < 0 || row >= static_cast<int>(items_.size())) return false;
    // This is a copy, because loadItems() clears items_ after the write.
    const IniEntry item = items_[static_cast<std::size_t>(row)];
    const auto typed =
        dialogs_.input(standardTexts().inputCaption, str(ids::InputFormItemDataPrompt), item.value);
    if (!typed) return false;
    const bool ok =
        written(file_.write(sections_[static_cast<std::size_t>(selected_)], item.key, *typed));
    loadItems();
    return ok;
}

bool FormDataDialogModel::setFillPassword() {
    if (selected_ < 0) return false;
    const DialogTexts texts = standardTexts();
    const auto typed = dialogs_.password(texts.passwordCaption, texts.passwordPrompt);
    if (!typed) return false;
    // A record that cannot be made counts as a failed write and shows the same error.
    const auto record = secrets_.passwordRecord(*typed);
    return written(record && file_.write(sections_[static_cast<std::size_t>(selected_)],
                                         FormDataFile::kFillPassword, *record));
}

bool FormDataDialogModel::setMainPassword() {
    const DialogTexts texts = standardTexts();
    const auto typed = dialogs_.password(texts.passwordCaption, texts.passwordPrompt);
    if (!typed) return false;
    const auto record = secrets_.passwordRecord(*typed);
    // The settings change only after the hook has stored the record. A missing hook counts as a
    // failure.
    if (!record || !hooks_.storeMainPassword || !hooks_.storeMainPassword(*record))
        return written(false);
    settings_.formMainPwd = *record;
    return true;
}

bool FormDataDialogModel::setAutoSubmit(bool on) {
    if (selected_ < 0) return false;
    // The flag follows the request even when the write fails.
    autoSubmit_ = on;
    return written(file_.write(sections_[static_cast<std::size_t>(selected_)],
                               FormDataFile::kAutoSubmit, on ? "1" : "0"));
}

bool FormDataDialogModel::openSection(int row) {
    if (row < 0 || row >= static_cast<int>(sections_.size())) return false;
    const auto typed = dialogs_.input(standardTexts().inputCaption, str(ids::FormUrlPrompt),
                                      sections_[static_cast<std::size_t>(row)]);
    // Cancel or a missing hook opens nothing. Otherwise the typed address is handed to the hook as
    // it stands.
    if (!typed || !hooks_.openInNewPage) return false;
    hooks_.openInNewPage(*typed);
    return true;
}

bool FormDataDialogModel::confirm(AppSettings& settings) const {
    // This compares against the settings passed in, not the ones held since construction.
    const int wanted = encrypt ? 1 : 0;
    if (settings.encryptStringItem == wanted) return false;
    settings.encryptStringItem = wanted;
    return true;
}

TranslatableDialog FormDataDialogModel::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    // Ids 1 and 2 are the OK and Cancel buttons; the other ids are the constants declared with the
    // class.
    TranslatableDialog dialog{
        kSection,
        "Set Form Data",
        {{kUrlListLabelId, Kind::Static, "Form URL:", {}, -1},
         {kItemListLabelId,
          Kind::Static,
          "Form Item (meaning of item data value, please see help file):",
          {},
          -1},
         {kUrlColumnId, Kind::Static, "URL", {}, -1},
         {kNameColumnId, Kind::Static, "Name", {}, -1},
         {kDataColumnId, Kind::Static, "Data", {}, -1},
         {kAutoSubmitId, Kind::Check, "Auto Submit Form", {}, -1},
         {kEncryptId, Kind::Check, "Encrypt All Form Data When Save Form", {}, -1},
         {kDeleteFormId, Kind::Button, "&Delete Form", {}, -1},
         {kDeleteAllId, Kind::Button, "Delete &All Form", {}, -1},
         {kEditDataId, Kind::Button, "&Edit Data", {}, -1},
         {kFillPasswordId, Kind::Button, "Fill &Password...", {}, -1},
         {kMainPasswordId, Kind::Button, "&Main Password...", {}, -1},
         {1, Kind::Button, "&OK", {}, -1},
         {2, Kind::Button, "&Cancel", {}, -1}}};
    if (language.enabled()) DialogTranslator(language).translate(dialog);
    return dialog;
}

}  // namespace velvane
