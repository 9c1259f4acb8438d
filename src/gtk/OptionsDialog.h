#pragma once
#include <gtkmm.h>

#include <string>

namespace velvane {

// The options dialog: a notebook of option pages with OK and Cancel. Pages are added by the
// features that own them; the dialog only shows them.
class OptionsDialog {
  public:
    static constexpr const char* kSection = "DialogOptions";

    explicit OptionsDialog(Gtk::Window* parent);

    // The page stays owned by the caller and must outlive run().
    void addPage(const std::string& title, Gtk::Widget& page);
    // Modal; true on OK.
    bool run();

  private:
    Gtk::Dialog dialog_;
    Gtk::Notebook pages_;
};

}  // namespace velvane
