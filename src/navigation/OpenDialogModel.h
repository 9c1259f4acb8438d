#pragma once
#include <string>
#include <vector>

#include "app/language/DialogTranslator.h"
#include "app/settings/AppSettings.h"

namespace velvane {

class IDialogs;
class IPlatformValues;
class Language;

// The "Open File" dialog without a toolkit: an address, a file or a folder to open, the typed
// addresses to pick from, and its two switches.
class OpenDialogModel {
  public:
    static constexpr const char* kSection = "DialogOpenFile";
    static constexpr int kAddressLabelId = 1001;
    static constexpr int kDirectOpenId = 1002;
    static constexpr int kOpenInNewId = 1003;
    static constexpr int kBrowseId = 1004;

    OpenDialogModel(const AppSettings& settings, const IPlatformValues& typedStore);

    const std::vector<std::string>& items() const { return items_; }
    std::string text;
    bool directOpenFile = true;
    bool openInNew = true;

    // The dialog shows the file chooser as soon as it opens.
    bool browseAtStart() const { return directOpenFile; }
    // Shows the file chooser; a chosen path becomes the text. True when the dialog should now
    // close as confirmed (direct opening is on and a path was chosen).
    bool browse(IDialogs& dialogs);

    // OK: the switches go to the settings (written at exit).
    void confirm(AppSettings& settings) const;

    TranslatableDialog dialog(const Language& language) const;

  private:
    std::vector<std::string> items_;
};

}  // namespace velvane
