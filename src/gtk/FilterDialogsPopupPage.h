#pragma once
#include <gtkmm.h>

#include <memory>

#include "app/language/DialogTranslator.h"
#include "gtk/FilterDialogsListEditor.h"

namespace velvane {

class PopupFilterPageModel;

// The popup filter option page: a view over its model that changes it as the user works.
class FilterDialogsPopupPage : public Gtk::Box {
  public:
    explicit FilterDialogsPopupPage(PopupFilterPageModel& model);

    const TranslatableDialog& texts() const { return texts_; }

  private:
    Gtk::CheckButton& check(int id, bool& value, const char* name);
    void updateEnabled();

    PopupFilterPageModel& model_;
    TranslatableDialog texts_;
    Gtk::CheckButton* killPop_ = nullptr;
    Gtk::CheckButton* killAutoWin_ = nullptr;
    Gtk::CheckButton* killDupWin_ = nullptr;
    Gtk::CheckButton* killListWin_ = nullptr;
    Gtk::Scale* level_ = nullptr;
    std::unique_ptr<FilterDialogsListEditor> filterList_;
    std::unique_ptr<FilterDialogsListEditor> unfilterList_;
};

}  // namespace velvane
