#pragma once
#include <gtkmm.h>

namespace velvane {

class IDialogs;
class OpenDialogModel;

// The "Open File" dialog: a view over its model. The file chooser of Browse comes from dialogs.
class OpenDialog {
  public:
    // Modal; true on OK.
    static bool run(Gtk::Window* parent, OpenDialogModel& model, IDialogs& dialogs);
};

}  // namespace velvane
