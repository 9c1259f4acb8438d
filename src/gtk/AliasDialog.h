#pragma once
#include <gtkmm.h>

namespace velvane {

class AliasListModel;
class InputAliasModel;

// The "Set URL Alias" and "Input URL Alias" dialogs: views over their models.
class AliasDialog {
  public:
    // Modal; true on OK.
    static bool runList(Gtk::Window* parent, AliasListModel& model);
    static bool runInput(Gtk::Window* parent, InputAliasModel& model);
};

}  // namespace velvane
