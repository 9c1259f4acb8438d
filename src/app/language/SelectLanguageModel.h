#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/language/DialogTranslator.h"

namespace velvane {

class Language;

// The "Select Language" dialog without a toolkit: the rows it lists, the row it starts on and
// what OK changes.
class SelectLanguageModel {
  public:
    // Writes one key of [Settings] in the main settings file.
    using SettingWriter = std::function<void(const std::string& key, const std::string& value)>;

    struct Row {
        std::string fileName;  // first column; row 0 holds "Default [English]"
        std::string language;  // second column: the file's [Information] Language
    };

    static constexpr const char* kSection = "DialogSelectLang";
    static constexpr int kListId = 1000;  // the two-column list; OK is 1, Cancel 2
    static constexpr int kMaxFiles = 254;

    // languageFolder ends with "/"; fileInUse is `LngFile`, which counts only while the
    // language's flag is on.
    SelectLanguageModel(std::string languageFolder, const std::string& fileInUse,
                        Language& language, SettingWriter writeSetting);

    const std::vector<Row>& rows() const { return rows_; }
    int selectedRow() const { return selected_; }
    // -1 clears the selection; rows out of range clear it too.
    void select(int row);

    // OK: row 0 goes back to the built-in texts, another row loads its file; both write
    // `UseLngFile` and `LngFile`. Without a selected row nothing changes. Returns whether a
    // choice was applied, after which the caller rebuilds its menus and bars.
    bool confirm();
    // A double click on a row: select it and confirm.
    bool activate(int row);

    // Caption, column titles and buttons for the view, in the current language.
    TranslatableDialog dialog() const;
    std::vector<std::string> columnTitles() const;

    // Start-up: `UseLngFile` 2 (never chosen) writes 0 and asks for the dialog (returns true);
    // otherwise `LngFile` is loaded from the language folder when `UseLngFile` is on, and an
    // empty or foreign `LngFile` leaves the built-in texts.
    static bool applyAtStartup(int useLngFile, const std::string& lngFile,
                               const std::string& languageFolder, Language& language,
                               const SettingWriter& writeSetting);

  private:
    void listFolder();

    std::string languageFolder_;
    Language& language_;
    SettingWriter writeSetting_;
    std::vector<Row> rows_;
    int selected_ = 0;
};

}  // namespace velvane
