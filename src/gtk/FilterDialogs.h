#pragma once
#include <gtkmm.h>

#include "filters/FilterDialogs.h"

namespace velvane {

// The filters' dialogs on GTK: views over their models, modal over the main window.
class FilterDialogs : public IFilterDialogs {
  public:
    explicit FilterDialogs(Gtk::Window* parent) : parent_(parent) {}

    bool confirmPopupKill(PopupConfirmModel& model) override;
    bool addToPopupFilter(AddToPopupModel& model) override;

  private:
    Gtk::Window* parent_;
};

}  // namespace velvane
