#pragma once
#include <gtkmm/toolbar.h>

#include <functional>

namespace velvane {

class CExternalTools;

// The external tool bar: a button per tool ("*" before the name of an auto-start tool), a
// separator for a "--" entry; the icon of the program from the desktop's icon theme, or the
// plug-in's own icon file. A click issues the tool's command id.
class ExternalToolBar : public Gtk::Toolbar {
  public:
    ExternalToolBar(CExternalTools& tools, std::function<void(int id)> command);

    // Builds the buttons again from the tool list.
    void rebuild();
    int buttonCount() const { return get_n_items(); }

  private:
    void runCommand(int id);

    CExternalTools& tools_;
    std::function<void(int id)> command_;
};

}  // namespace velvane
