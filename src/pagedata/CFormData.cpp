/*
 * Saves the active page's form elements to the form data file and fills them back later, with
 * optional encryption through FormSecrets. saveForm and fillForm both run a snapshot script on the
 * page and return at once. The script's callback parses the snapshot and lets FormDecision build a
 * plan; for filling, a second script applies that plan. Each callback body runs inside guard. The
 * letter keys come from the settings, with the program defaults as fallback, and fillForm and
 * setFormData reload them before use. A stored fill password or main password must be typed
 * correctly before the work goes on.
 */
#include "pagedata/CFormData.h"

#include <sys/stat.h>

#include <unordered_map>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "app/settings/SettingsStore.h"
#include "pagedata/FormDataDialogModel.h"
#include "pagedata/FormDecision.h"
#include "pagedata/FormScripts.h"
#include "platform/Guard.h"
#include "platform/Log.h"
#include "text/TextFunctions.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

constexpr const char* kKeyFileName = "FormData.key";

// When the setting does not parse as a letter key, the fallback, the default setting's value, is
// parsed instead.
LetterKey letterKeyOr(const std::string& hex, const std::string& fallback) {
    if (auto key = parseLetterKey(hex)) return *key;
    return *parseLetterKey(fallback);
}

// A default-constructed AppSettings supplies the fallback for each of the two keys, so an
// unreadable setting leaves the default key in force.
FormSecrets::LetterKeys letterKeysOf(const AppSettings& settings) {
    const AppSettings defaults;
    return {letterKeyOr(settings.formDataLetterKey, defaults.formDataLetterKey),
            letterKeyOr(settings.formPasswordLetterKey, defaults.formPasswordLetterKey)};
}

// Takes the language string for id and replaces each "%1" in it with the count; for example, a
// count of 3 puts "3" where "%1" stood.
std::string replaceCount(int id, int count) {
    return replaceAll(str(id), "%1", std::to_string(count));
}

}  // namespace

// The key file lives in the user folder. The secrets start with the letter keys the settings hold
// at construction, which refreshLetterKeys may later replace.
CFormData::CFormData(PlatformServices& platform, AppSettings& settings, const AppPaths& paths,
                     Hooks hooks)
    : platform_(platform),
      settings_(settings),
      settingsFile_(paths.settingsFile),
      hooks_(std::move(hooks)),
      file_(paths.formDataFile),
      secrets_(paths.userFolder + kKeyFileName, letterKeysOf(settings)) {}

CFormData::~CFormData() = default;

void CFormData::registerCommands(CommandTable& commands) {
    // The three page commands are enabled only while the activePage hook is set and returns a
    // page. Set Form Data is enabled only while a dialog hook is set, and cleaning is always
    // enabled.
    auto hasPage = [this] { return hooks_.activePage && hooks_.activePage() != nullptr; };
    commands.registerCommand(
        cmd::SaveForm, [this] { saveForm(false); }, hasPage);
    commands.registerCommand(
        cmd::SaveGeneralForm, [this] { saveForm(true); }, hasPage);
    commands.registerCommand(
        cmd::FillForm, [this] { fillForm(); }, hasPage);
    commands.registerCommand(
        cmd::SetFormData, [this] { setFormData(); },
        [this] { return static_cast<bool>(hooks_.dialog); });
    commands.registerCommand(cmd::CleanFormData, [this] { clean(); });
}

void CFormData::status(const std::string& text) {
    if (hooks_.statusText) hooks_.statusText(text);
}

void CFormData::refreshLetterKeys() {
    // The keys are settings read after the frame exists; take them as they are now.
    secrets_.setLetterKeys(letterKeysOf(settings_));
}

void CFormData::saveForm(bool asGeneral) {
    IPageEngine* page = hooks_.activePage ? hooks_.activePage() : nullptr;
    if (!page) return;
    const std::string address = page->locationUrl();
    // A page save names its section from the address, so it needs one; a General save does not.
    if (!asGeneral && address.empty()) return;
    const std::string section =
        asGeneral ? std::string(FormDataFile::kGeneral) : FormDataFile::sectionFor(address);
    const bool encrypt = settings_.encryptStringItem != 0;
    // With EncryptStringItem on, the data key must be available before the page is asked for
    // anything; otherwise nothing is saved and the status says why.
    if (encrypt && !secrets_.ensureDataKey()) {
        status(str(ids::FormDataKeyUnavailable));
        return;
    }
    // The section and flags are captured by value because the callback runs later, after saveForm
    // has returned.
    page->runScript(FormScripts::snapshot(), [this, section, asGeneral, encrypt](
                                                 bool ok, const std::string& json) {
        guard("CFormData::saveForm", [&] {
            if (!ok) {
                Log::warning("CFormData::saveForm", "the page gave no form snapshot: " + json);
                return;
            }
            const auto elements = FormDecision::parseSnapshot(json);
            if (!elements) {
                Log::warning("CFormData::saveForm", "the form snapshot is not readable");
                return;
            }
            // One value that fails to encipher makes the whole save fail, so no entry is written
            // with only some values sealed; the empty strings returned for failed values never
            // reach the file.
            bool cipherFailed = false;
            const FormSavePlan plan =
                FormDecision::save(*elements, [&](const std::string& text) -> std::string {
                    if (!encrypt) return text;
                    auto sealed = secrets_.encipher(text);
                    if (!sealed) cipherFailed = true;
                    return sealed.value_or(std::string());
                });
            if (cipherFailed) {
                status(str(ids::FormDataKeyUnavailable));
                return;
            }
            // The file receives !asGeneral as its third argument, so page saves and General saves
            // are written with different settings; a failed write is reported as
            // FormDataNotWritten.
            if (!file_.save(section, plan.entries, !asGeneral)) {
                status(str(ids::FormDataNotWritten));
                return;
            }
            // A plan with zero saved elements writes the file but shows no status.
            if (plan.savedCount > 0)
                status(str(ids::FormDataSavedCount) + std::to_string(plan.savedCount));
        });
    });
}

void CFormData::fillForm() {
    IPageEngine* page = hooks_.activePage ? hooks_.activePage() : nullptr;
    if (!page) return;
    const std::string address = page->locationUrl();
    if (address.empty()) return;
    // A page whose address has no entry in the file is left untouched, with no message.
    const auto entry = file_.entryFor(address);
    if (!entry) return;
    refreshLetterKeys();

    // When the entry holds a fill password, the typed one must match it. Cancelling the dialog
    // ends the fill silently, and a mismatch ends it with a warning box.
    const std::string password = file_.value(*entry, FormDataFile::kFillPassword).value_or("");
    if (!password.empty()) {
        const auto texts = FormDataDialogModel::standardTexts();
        const auto typed = platform_.dialogs.password(texts.passwordCaption, texts.passwordPrompt);
        if (!typed) return;
        if (!secrets_.passwordMatches(password, *typed)) {
            platform_.dialogs.messageBox(str(ids::PasswordIncorrect), str(ids::AppTitle),
                                         MessageBox::Ok | MessageBox::IconWarning);
            return;
        }
    }
    // Auto-submit is on when the stored value starts with "1". Holding Shift turns it off for this
    // fill and Control turns it on; Shift wins when both are held.
    bool submit = file_.value(*entry, FormDataFile::kAutoSubmit).value_or("").starts_with("1");
    if (platform_.keys.shift())
        submit = false;
    else if (platform_.keys.control())
        submit = true;

    // The entry's values by key, the first of a key winning as in the file's own reading.
    auto values = std::make_shared<std::unordered_map<std::string, std::string>>();
    // emplace keeps an existing key, so for keys equal after lowercasing, such as "Name" and
    // "name", the first one in the entry is used.
    for (IniEntry& item : file_.entries(*entry))
        values->emplace(lowerAscii(item.key), std::move(item.value));
    const bool encrypt = settings_.encryptStringItem != 0;

    // The values live in a shared map because the callback runs after fillForm has returned and
    // must still find them.
    page->runScript(FormScripts::snapshot(), [this, page, values, encrypt, submit](
                                                 bool ok, const std::string& json) {
        guard("CFormData::fillForm", [&] {
            if (!ok) {
                Log::warning("CFormData::fillForm", "the page gave no form snapshot: " + json);
                return;
            }
            const auto elements = FormDecision::parseSnapshot(json);
            if (!elements) {
                Log::warning("CFormData::fillForm", "the form snapshot is not readable");
                return;
            }
            // Looks up a form element's stored value by the file key for its name, compared in
            // lowercase; a missing key gives nullopt.
            auto stored = [&](const std::string& name) -> std::optional<std::string> {
                const auto found = values->find(lowerAscii(FormDataFile::keyFor(name)));
                if (found == values->end()) return std::nullopt;
                return found->second;
            };
            auto decipher = [&](const std::string& value) -> std::optional<std::string> {
                // Values come back with at most the read limit of bytes; a cipher value is
                // checked whole and its text cut instead.
                if (FormSecrets::isEnciphered(value)) {
                    // An enciphered value that fails to decipher gives nullopt, so FormDecision
                    // gets no value for that element.
                    auto text = secrets_.decipher(value);
                    if (!text) return std::nullopt;
                    return IniFile::cutValue(*text, FormDecision::kReadLimit);
                }
                const std::string cut = IniFile::cutValue(value, FormDecision::kReadLimit);
                // A plain value is cut to the read limit first. With encryption on, it is still
                // passed through decipher, and what decipher returns for it is used.
                return encrypt ? secrets_.decipher(cut) : cut;
            };
            // When the plan has no actions, no apply script runs and only the refused count, if
            // any, is shown.
            const FormFillPlan plan = FormDecision::fill(*elements, stored, decipher, submit);
            const int refused = plan.refusedValues;
            if (plan.actions.empty()) {
                if (refused > 0) status(replaceCount(ids::FormValuesRefused, refused));
                return;
            }
            page->runScript(
                FormScripts::apply(plan), [this, refused](bool applied, const std::string& result) {
                    guard("CFormData::fillForm apply", [&] {
                        if (!applied) {
                            Log::warning("CFormData::fillForm", "the fill did not run: " + result);
                            return;
                        }
                        // The apply script's result is read as the number of filled elements, 0
                        // when it does not read as a number. For example, 4 filled and 2 refused
                        // shows the filled text with 4, two blanks, then the refused text with 2.
                        const int filled = iniIntValue(result, 0);
                        std::string text;
                        if (filled > 0)
                            text = str(ids::FormDataFilledCount) + std::to_string(filled);
                        if (refused > 0) {
                            if (!text.empty()) text += "  ";
                            text += replaceCount(ids::FormValuesRefused, refused);
                        }
                        if (!text.empty()) status(text);
                    });
                });
        });
    });
}

void CFormData::setFormData() {
    if (!hooks_.dialog) return;
    refreshLetterKeys();
    // When a main password is set, it must be typed first; a cancelled dialog or a wrong password
    // opens no dialog.
    if (!settings_.formMainPwd.empty()) {
        const auto texts = FormDataDialogModel::standardTexts();
        const auto typed = platform_.dialogs.password(texts.passwordCaption, texts.passwordPrompt);
        if (!typed) return;
        if (!secrets_.passwordMatches(settings_.formMainPwd, *typed)) {
            platform_.dialogs.messageBox(str(ids::PasswordIncorrect), str(ids::AppTitle),
                                         MessageBox::Ok | MessageBox::IconWarning);
            return;
        }
    }
    // The model works on the file, secrets, dialogs and settings directly. Its callbacks open
    // addresses in a new page and store a new main password record.
    FormDataDialogModel model(
        file_, secrets_, platform_.dialogs, settings_,
        {.openInNewPage =
             [this](const std::string& url) {
                 if (hooks_.openInNewPage) hooks_.openInNewPage(url);
             },
         .storeMainPassword =
             [this](const std::string& record) { return storeMainPassword(record); }});
    // EncryptStringItem is written back to the settings file only when the dialog returns OK and
    // the model confirms; any other outcome leaves the settings file as it was.
    if (hooks_.dialog(model) && model.confirm(settings_))
        SettingsStore(settingsFile_)
            .writeInt("Settings", "EncryptStringItem", settings_.encryptStringItem);
}

bool CFormData::storeMainPassword(const std::string& record) {
    // When the write fails, false is returned and the file's mode is left unchanged; true needs
    // both the write and the chmod to succeed.
    if (!SettingsStore(settingsFile_).writeString("Settings", "FormMainPwd", record)) return false;
    // The file now holds a password hash: others must not read it (the settings file laid out
    // from the program's defaults starts readable by all). Later writes keep the mode.
    return ::chmod(settingsFile_.c_str(), S_IRUSR | S_IWUSR) == 0;
}

// A failed removal is reported on the status bar; a successful one shows nothing.
void CFormData::clean() {
    if (!file_.removeAll()) status(str(ids::FormDataNotWritten));
}

}  // namespace velvane
