#pragma once
#include <functional>
#include <memory>
#include <string>

#include "pagedata/FormDataFile.h"
#include "pagedata/FormSecrets.h"
#include "platform/PlatformServices.h"
#include "ui/CommandTable.h"

namespace velvane {

struct AppPaths;
struct AppSettings;
class FormDataDialogModel;

// Form data: saves what is typed and chosen in the active page's form elements and fills it
// back later, from FormData.ini. The page is read by a snapshot script, FormDecision decides,
// and a script applies the result, so nothing waits on the page.
class CFormData {
  public:
    struct Hooks {
        std::function<IPageEngine*()> activePage;
        std::function<void(const std::string& text)> statusText;
        std::function<void(const std::string& url)> openInNewPage;
        // Shows the Set Form Data dialog over its model; true on OK.
        std::function<bool(FormDataDialogModel&)> dialog;
    };

    CFormData(PlatformServices& platform, AppSettings& settings, const AppPaths& paths,
              Hooks hooks);
    ~CFormData();
    CFormData(const CFormData&) = delete;
    CFormData& operator=(const CFormData&) = delete;

    Hooks& hooks() { return hooks_; }
    // 33013, 33014, 33015, 33128 and 33026.
    void registerCommands(CommandTable& commands);

    // Saves the active page's form into its own entry, or merges it into General.
    void saveForm(bool asGeneral);
    void fillForm();
    // Command 33128, behind the main password.
    void setFormData();
    // Deletes the form data file (also the cleaning commands' way).
    void clean();

    const FormDataFile& file() const { return file_; }
    FormSecrets& secrets() { return secrets_; }

  private:
    void status(const std::string& text);
    void refreshLetterKeys();
    bool storeMainPassword(const std::string& record);

    PlatformServices& platform_;
    AppSettings& settings_;
    std::string settingsFile_;
    Hooks hooks_;
    FormDataFile file_;
    FormSecrets secrets_;
};

}  // namespace velvane
