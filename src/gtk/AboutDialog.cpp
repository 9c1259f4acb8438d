/*
 * Shows the About box with GTK. An AboutDialogModel supplies the caption, texts and licence from
 * the program version, the running WebKit version and the resource folder. run lays these out as
 * selectable labels above a scrolled, read-only licence view, then blocks until the dialog is
 * dismissed. All widgets are locals, so they live exactly as long as run.
 */
#include "gtk/AboutDialog.h"

#include <webkit2/webkit2.h>

#include "app/language/Language.h"
#include "gtk/AddressDialogText.h"
#include "ui/AboutDialogModel.h"

namespace velvane {
namespace {

// Common setup for the info labels: text, CSS name, selectable for copying and left-aligned. It
// returns the widget so it can be packed in the same expression.
Gtk::Label& label(Gtk::Label& widget, const std::string& text, const char* name) {
    widget.set_text(text);
    widget.set_name(name);
    widget.set_selectable(true);
    widget.set_xalign(0.0f);
    return widget;
}

}  // namespace

// Asks the WebKit library loaded at run time, not the headers compiled against.
std::string AboutDialog::engineVersion() {
    return std::to_string(webkit_get_major_version()) + "." +
           std::to_string(webkit_get_minor_version()) + "." +
           std::to_string(webkit_get_micro_version());
}

void AboutDialog::run(Gtk::Window* parent, const std::string& resourceFolder) {
    const AboutDialogModel model(currentLanguage(),
                                 {VELVANE_VERSION, engineVersion(), resourceFolder});
    using Id = AboutDialogModel;
    Gtk::Dialog dialog(model.dialog().caption, true);
    dialog.set_name("about-dialog");
    if (parent) dialog.set_transient_for(*parent);
    dialog.set_default_size(560, 440);
    // Model text 1 labels the only button, with its ampersand mnemonic converted for GTK.
    dialog.add_button(AddressDialogText::mnemonic(model.text(1)), Gtk::RESPONSE_OK);
    dialog.set_default_response(Gtk::RESPONSE_OK);

    Gtk::Box& box = *dialog.get_content_area();
    box.set_spacing(6);
    box.set_border_width(12);
    Gtk::Label name, version, engine, licenceTitle;
    label(name, model.text(Id::kNameId), "about-name");
    // The plain text set by label is then replaced with escaped markup, so a name containing < or
    // & still shows literally.
    name.set_markup("<big><b>" + Glib::Markup::escape_text(model.text(Id::kNameId)) + "</b></big>");
    box.pack_start(name, Gtk::PACK_SHRINK);
    box.pack_start(label(version, model.text(Id::kVersionId), "about-version"), Gtk::PACK_SHRINK);
    box.pack_start(label(engine, model.text(Id::kEngineId), "about-engine"), Gtk::PACK_SHRINK);
    box.pack_start(label(licenceTitle, model.text(Id::kLicenceId), "about-licence-title"),
                   Gtk::PACK_SHRINK);
    Gtk::TextView licence;
    licence.set_name("about-licence");
    licence.set_editable(false);
    licence.set_wrap_mode(Gtk::WRAP_WORD);
    // The file is meant to be UTF-8; a damaged one still shows what can be shown.
    gchar* valid = g_utf8_make_valid(model.licence().c_str(), -1);
    licence.get_buffer()->set_text(valid);
    // g_utf8_make_valid returns a new string, freed once the buffer holds its own copy.
    g_free(valid);
    Gtk::ScrolledWindow scroller;
    scroller.set_shadow_type(Gtk::SHADOW_IN);
    scroller.add(licence);
    box.pack_start(scroller, Gtk::PACK_EXPAND_WIDGET);
    dialog.show_all();
    // Returns on any response or close; the dialog is destroyed when run's scope ends.
    dialog.run();
}

}  // namespace velvane
