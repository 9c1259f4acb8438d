#pragma once
#include <string>

#include "app/language/DialogTranslator.h"

namespace velvane {

class Language;

// What Help > About shows: the program's name and version, the engine version it runs on and
// the licence, with the texts of the "DialogAbout" language section.
class AboutDialogModel {
  public:
    static constexpr const char* kSection = "DialogAbout";
    static constexpr int kNameId = 1001;       // program name
    static constexpr int kVersionId = 1002;    // "Version %s"
    static constexpr int kEngineId = 1003;     // "Runs on WebKitGTK %s"
    static constexpr int kLicenceId = 1004;    // "Licence:"
    static constexpr int kNoLicenceId = 1005;  // shown when the licence file cannot be read
    // The licence text, in the Resource folder.
    static constexpr const char* kLicenceFile = "License.txt";

    struct Facts {
        std::string version;         // "0.1.0"
        std::string engineVersion;   // "2.50.1", as the engine reports at run time
        std::string resourceFolder;  // ends with "/"
    };

    AboutDialogModel(const Language& language, Facts facts);

    // Caption and control texts, translated, with the version numbers filled in.
    const TranslatableDialog& dialog() const { return dialog_; }
    std::string text(int id) const;
    // The licence file's text, or the translated notice that it is missing.
    const std::string& licence() const { return licence_; }

  private:
    TranslatableDialog dialog_;
    std::string licence_;
};

}  // namespace velvane
