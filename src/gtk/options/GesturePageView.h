#pragma once
#include <gtkmm.h>

#include "app/language/DialogTranslator.h"

namespace velvane {

class GestureOptionsPage;

// The "Mouse Button Action and Gesture" option page: a view over its model that changes it as
// the user works.
class GesturePageView : public Gtk::Box {
  public:
    explicit GesturePageView(GestureOptionsPage& model);

    const TranslatableDialog& texts() const { return texts_; }

  private:
    class Columns : public Gtk::TreeModelColumnRecord {
      public:
        Columns() {
            add(name);
            add(command);
        }
        Gtk::TreeModelColumn<Glib::ustring> name;
        Gtk::TreeModelColumn<Glib::ustring> command;
    };

    Gtk::Button& button(int id, const std::string& fallback, const char* name);
    // The rows, the selection, the field and the picker as the model has them.
    void showRows();
    void showSelection();
    std::string commandCaption(int command) const;

    GestureOptionsPage& model_;
    TranslatableDialog texts_;
    Columns columns_;
    Glib::RefPtr<Gtk::ListStore> store_;
    Gtk::TreeView list_;
    Gtk::Entry field_;
    Gtk::ComboBoxText picker_;
    bool showing_ = false;
};

}  // namespace velvane
