#pragma once
#include <gtkmm.h>

namespace velvane {

class QuickKeyDialogModel;

// The "Quick Key" dialog: a view over its model.
class QuickKeyDialog {
  public:
    // Modal; true on OK.
    static bool run(Gtk::Window* parent, QuickKeyDialogModel& model);
};

}  // namespace velvane
