#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/language/DialogTranslator.h"
#include "app/settings/IniDocument.h"

namespace velvane {

class FormDataFile;
class FormSecrets;
class IDialogs;
class Language;
struct AppSettings;

// The "Set Form Data" dialog without a toolkit: the saved form entries, the items of the
// selected one, and the buttons, which act on the file at once.
class FormDataDialogModel {
  public:
    static constexpr const char* kSection = "DialogFormData";
    static constexpr int kUrlListLabelId = 1001;
    static constexpr int kItemListLabelId = 1002;
    static constexpr int kUrlColumnId = 1003;
    static constexpr int kNameColumnId = 1004;
    static constexpr int kDataColumnId = 1005;
    static constexpr int kAutoSubmitId = 1006;
    static constexpr int kEncryptId = 1007;
    static constexpr int kDeleteFormId = 1008;
    static constexpr int kDeleteAllId = 1009;
    static constexpr int kEditDataId = 1010;
    static constexpr int kFillPasswordId = 1011;
    static constexpr int kMainPasswordId = 1012;
    // The list shows at most this many bytes of a value.
    static constexpr std::size_t kShownValueLimit = 512;

    struct Hooks {
        std::function<void(const std::string& url)> openInNewPage;
        // Stores the main password record in the settings file; false when it cannot.
        std::function<bool(const std::string& record)> storeMainPassword;
    };

    // The translated texts of the shared password and input dialogs.
    struct DialogTexts {
        std::string passwordCaption;
        std::string passwordPrompt;
        std::string inputCaption;
    };
    static DialogTexts standardTexts();

    FormDataDialogModel(const FormDataFile& file, FormSecrets& secrets, IDialogs& dialogs,
                        AppSettings& settings, Hooks hooks);

    const std::vector<std::string>& sections() const { return sections_; }
    int selected() const { return selected_; }
    void select(int row);
    // The selected entry's items, its reserved keys left out, values as stored.
    const std::vector<IniEntry>& items() const { return items_; }
    bool autoSubmit() const { return autoSubmit_; }
    // A stored value as the list shows it: valid UTF-8, long values cut with "...".
    static std::string shownValue(const std::string& value);

    bool encrypt = false;

    // The buttons. Each returns false when it changed nothing.
    bool deleteForm();
    bool deleteAll();
    bool editItem(int row);
    bool setFillPassword();
    bool setMainPassword();
    bool setAutoSubmit(bool on);
    // Double click on an entry: its address, edited or not, opens in a new page window.
    bool openSection(int row);

    // OK: a changed "Encrypt All Form Data When Save Form" is stored and takes effect at once.
    // True when it changed.
    bool confirm(AppSettings& settings) const;

    TranslatableDialog dialog(const Language& language) const;

  private:
    void reload();
    void loadItems();
    bool written(bool ok);

    const FormDataFile& file_;
    FormSecrets& secrets_;
    IDialogs& dialogs_;
    AppSettings& settings_;
    Hooks hooks_;
    std::vector<std::string> sections_;
    std::vector<IniEntry> items_;
    int selected_ = -1;
    bool autoSubmit_ = false;
};

}  // namespace velvane
