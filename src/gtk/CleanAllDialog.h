#pragma once

namespace Gtk {
class Window;
}

namespace velvane {

class CleanAllModel;

// The "Clean All" dialog: a check box per kind with "Select All" and "Select None".
class CleanAllDialog {
  public:
    // True for OK; the model then holds the boxes as they were left.
    static bool run(Gtk::Window* parent, CleanAllModel& model);
};

}  // namespace velvane
