/*
 * Builds the rows of the language-choice dialog. Row 0 stands for the built-in texts; each listed
 * .ini file adds a row with its file name and the [Information] Language value read from it.
 * select and activate pick a row, and confirm switches the Language and stores the choice through
 * the setting writer. applyAtStartup applies stored UseLngFile and LngFile values before any
 * dialog is shown.
 */
#include "app/language/SelectLanguageModel.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include "app/language/Language.h"
#include "app/language/StringIds.h"

namespace velvane {
namespace {

bool hasIniExtension(const std::string& name) {
    constexpr std::size_t kExtension = 4;
    // Case-insensitive, and the name must be longer than the extension, so a file named just
    // ".ini" is not listed.
    return name.size() > kExtension &&
           ::strcasecmp(name.c_str() + name.size() - kExtension, ".ini") == 0;
}

// `LngFile` names a file inside the language folder; anything with a folder part is refused so a
// stored value cannot point the program at files elsewhere.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

SelectLanguageModel::SelectLanguageModel(std::string languageFolder, const std::string& fileInUse,
                                         Language& language, SettingWriter writeSetting)
    : languageFolder_(std::move(languageFolder)),
      language_(language),
      writeSetting_(std::move(writeSetting)) {
    // Row 0 carries the DefaultEnglish text in its file-name column. The search below starts at
    // row 1, so that label never matches fileInUse.
    rows_.push_back({language_.string(ids::DefaultEnglish), ""});
    listFolder();
    // A row is preset only while a file is in use, matched by file name without regard to letter
    // case.
    if (language_.enabled() && !fileInUse.empty()) {
        for (std::size_t row = 1; row < rows_.size(); ++row) {
            if (::strcasecmp(rows_[row].fileName.c_str(), fileInUse.c_str()) == 0) {
                selected_ = static_cast<int>(row);
                break;
            }
        }
    }
}

void SelectLanguageModel::listFolder() {
    DIR* folder = ::opendir(languageFolder_.c_str());
    if (!folder) return;
    int listed = 0;
    // Only listed .ini files count toward kMaxFiles. Rows come in readdir order, which is not
    // sorted.
    while (listed < kMaxFiles) {
        const dirent* entry = ::readdir(folder);
        if (!entry) break;
        const std::string name = entry->d_name;
        // The folder and name are joined directly, so the folder string has to end with a
        // separator.
        const std::string path = languageFolder_ + name;
        if (!hasIniExtension(name) || !isRegularFile(path)) continue;
        std::string text;
        std::string languageName;
        // A file that cannot be read still gets a row, with an empty language name.
        if (Language::readLanguageFile(path, text)) {
            languageName = Language::findValue(text, "Information", "Language").value_or("");
        }
        rows_.push_back({name, std::move(languageName)});
        ++listed;
    }
    ::closedir(folder);
}

void SelectLanguageModel::select(int row) {
    // An out-of-range row clears the selection, so confirm then returns false.
    selected_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
}

bool SelectLanguageModel::confirm() {
    if (selected_ < 0) return false;
    const Row& row = rows_[static_cast<std::size_t>(selected_)];
    if (selected_ == 0) {
        language_.useBuiltin();
    } else {
        // The settings below are written whatever this load returns.
        language_.useFile(languageFolder_ + row.fileName);
    }
    if (writeSetting_) {
        writeSetting_("UseLngFile", selected_ == 0 ? "0" : "1");
        writeSetting_("LngFile", row.fileName);
    }
    return true;
}

bool SelectLanguageModel::activate(int row) {
    select(row);
    return confirm();
}

TranslatableDialog SelectLanguageModel::dialog() const {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{
        kSection,
        "Select Language",
        {{1, Kind::Button, "&OK", {}, -1}, {2, Kind::Button, "&Cancel", {}, -1}}};
    // Built with English texts first, so a missing translation leaves them in place.
    DialogTranslator(language_).translate(dialog);
    return dialog;
}

std::vector<std::string> SelectLanguageModel::columnTitles() const {
    return {language_.string(ids::ColumnFileName), language_.string(ids::ColumnLanguage)};
}

bool SelectLanguageModel::applyAtStartup(int useLngFile, const std::string& lngFile,
                                         const std::string& languageFolder, Language& language,
                                         const SettingWriter& writeSetting) {
    // The value 2 is rewritten as 0 and answered with true. The value 0 or a name with a folder
    // part selects the built-in texts. Any other value loads the named file, and a failed read
    // turns the flag off inside load.
    if (useLngFile == 2) {
        if (writeSetting) writeSetting("UseLngFile", "0");
        language.useBuiltin();
        return true;
    }
    if (useLngFile == 0 || !isPlainFileName(lngFile)) {
        language.useBuiltin();
        return false;
    }
    language.useFile(languageFolder + lngFile);
    return false;
}

}  // namespace velvane
