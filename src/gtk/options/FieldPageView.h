#pragma once
#include <gtkmm.h>

#include <map>

#include "app/language/DialogTranslator.h"

namespace velvane {

class FieldOptionsPage;

// The view of an option page made of fields: one control per field, changing the model as the
// user works and showing it again after a button of the page changed it.
class FieldPageView : public Gtk::Grid {
  public:
    explicit FieldPageView(FieldOptionsPage& model);

    const TranslatableDialog& texts() const { return texts_; }

  private:
    void addField(int row, int index);
    Gtk::Label& label(int id, Gtk::Widget& target);
    void chooseColour(int id);
    // Shows the model's values and enabled states again.
    void refresh();

    FieldOptionsPage& model_;
    TranslatableDialog texts_;
    std::map<int, Gtk::Widget*> widgets_;
    std::map<int, Gtk::Label*> labels_;
    bool refreshing_ = false;
};

}  // namespace velvane
