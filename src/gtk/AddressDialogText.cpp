/*
 * Turns dialog control texts into labels the toolkit accepts. It looks up a translated text by
 * control id, converts '&' mnemonics to the toolkit's '_' form, and repairs invalid UTF-8 before a
 * label takes it.
 */
#include "gtk/AddressDialogText.h"

namespace velvane {

std::string AddressDialogText::of(const TranslatableDialog& dialog, int id,
                                  const std::string& fallback) {
    for (const DialogControl& control : dialog.controls)
        if (control.id == id) return control.text;
    return fallback;
}

Glib::ustring AddressDialogText::mnemonic(const std::string& text) {
    std::string out;
    for (char c : text) {
        // An underscore already in the text would otherwise mark a mnemonic of its own, so it is
        // doubled: "A_B &x" becomes "A__B _x".
        if (c == '_') {
            out += "__";
        } else {
            out += c == '&' ? '_' : c;
        }
    }
    return valid(out);
}

Glib::ustring AddressDialogText::valid(const std::string& text) {
    gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    Glib::ustring result(fixed);
    g_free(fixed);
    return result;
}

void AddressDialogText::addButtons(Gtk::Dialog& dialog, const TranslatableDialog& texts) {
    dialog.add_button(mnemonic(of(texts, 2, "&Cancel")), Gtk::RESPONSE_CANCEL);
    dialog.add_button(mnemonic(of(texts, 1, "&OK")), Gtk::RESPONSE_OK);
    dialog.set_default_response(Gtk::RESPONSE_OK);
}

}  // namespace velvane
