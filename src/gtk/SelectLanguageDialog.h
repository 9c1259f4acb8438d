#pragma once
#include <gtkmm.h>

#include <string>

namespace velvane {

class SettingsStore;

// The "Select Language" dialog: a view over SelectLanguageModel.
class SelectLanguageDialog {
  public:
    // Shows the dialog modally; true when it was confirmed with a row chosen.
    static bool run(Gtk::Window* parent, const std::string& languageFolder,
                    const SettingsStore& store);
};

}  // namespace velvane
