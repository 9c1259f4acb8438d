#pragma once
#include <gtkmm.h>

#include <string>

namespace velvane {

// Help > About: a view over AboutDialogModel.
class AboutDialog {
  public:
    // The version of the engine the program runs on now, as "major.minor.micro".
    static std::string engineVersion();
    // Shows the dialog modally over parent until it is closed.
    static void run(Gtk::Window* parent, const std::string& resourceFolder);
};

}  // namespace velvane
