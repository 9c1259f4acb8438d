#pragma once
#include <gtkmm.h>

#include <string>

namespace velvane {

class CustomizeToolbarModel;

// The Customize Toolbar dialog: a view of its model, with the available and current buttons
// shown with the 24-pixel images of the skin.
class CustomizeToolbarDialog {
  public:
    CustomizeToolbarDialog(Gtk::Window* parent, std::string skinFolder, std::string skinName);
    // Runs the dialog modally on the model; true for OK.
    bool run(CustomizeToolbarModel& model);

    // The dialog while it runs (for tests), else null.
    static Gtk::Dialog* running();

  private:
    Gtk::Window* parent_;
    std::string skinFolder_;
    std::string skinName_;
};

}  // namespace velvane
