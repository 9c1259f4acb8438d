#pragma once

namespace Gtk {
class Window;
}

namespace velvane {

class IDialogs;
class ToolDialogModel;

// The "Set External Toolbar" dialog: a view of ToolDialogModel.
class ToolDialog {
  public:
    // True for OK; the model then holds the list to keep.
    static bool run(Gtk::Window* parent, IDialogs& dialogs, ToolDialogModel& model);
};

}  // namespace velvane
