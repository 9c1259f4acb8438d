#pragma once
#include <gtkmm.h>

#include "ui/options/OptionsModel.h"

namespace velvane {

// The options dialog on GTK: the page list on the left, the page on show on the right, OK and
// Cancel below. Each page is a thin view over its model.
class OptionsDialog : public IOptionsDialog {
  public:
    static constexpr const char* kSection = "DialogOptions";

    explicit OptionsDialog(Gtk::Window* parent) : parent_(parent) {}

    bool run(OptionsModel& model) override;

  private:
    Gtk::Window* parent_;
};

}  // namespace velvane
