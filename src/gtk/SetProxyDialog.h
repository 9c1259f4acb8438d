#pragma once
#include <gtkmm.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velvane {

class IDialogs;
class SetProxyDialogModel;

// The "Set Proxy" dialog and the "Input Proxy Category" dialog: views over the proxy list.
class SetProxyDialog {
  public:
    // Modal; true on OK.
    static bool run(Gtk::Window* parent, SetProxyDialogModel& model, IDialogs& dialogs);
    // A proxy server category chosen or typed, and "Clean Category" (offered only when
    // offerClean); nothing on Cancel.
    static std::optional<std::pair<std::string, bool>> chooseCategory(
        Gtk::Window* parent, const std::vector<std::string>& categories, bool offerClean);
};

}  // namespace velvane
