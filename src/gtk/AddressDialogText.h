#pragma once
#include <gtkmm.h>

#include <string>

#include "app/language/DialogTranslator.h"

namespace velvane {

// Texts of the address dialogs as the toolkit wants them.
class AddressDialogText {
  public:
    // The (translated) text of control id, or fallback when the dialog has no such control.
    static std::string of(const TranslatableDialog& dialog, int id, const std::string& fallback);
    // "&Insert" becomes "_Insert"; a literal underscore is doubled.
    static Glib::ustring mnemonic(const std::string& text);
    // Labels take UTF-8 only; stray bytes become replacement characters.
    static Glib::ustring valid(const std::string& text);
    // The dialog's OK and Cancel buttons, with OK as the default answer.
    static void addButtons(Gtk::Dialog& dialog, const TranslatableDialog& texts);
};

}  // namespace velvane
