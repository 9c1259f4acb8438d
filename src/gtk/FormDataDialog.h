#pragma once
#include <gtkmm.h>

namespace velvane {

class FormDataDialogModel;

// The "Set Form Data" dialog: a view over its model.
class FormDataDialog {
  public:
    // Modal; true on OK.
    static bool run(Gtk::Window* parent, FormDataDialogModel& model);
};

}  // namespace velvane
