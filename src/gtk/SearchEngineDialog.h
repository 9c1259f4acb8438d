#pragma once
#include <gtkmm.h>

namespace velvane {

class IDialogs;
class SearchEngineDialogModel;

// The "Set Search Engine" dialog: a view over its model.
class SearchEngineDialog {
  public:
    // Modal; true on OK.
    static bool run(Gtk::Window* parent, SearchEngineDialogModel& model, IDialogs& dialogs);
};

}  // namespace velvane
