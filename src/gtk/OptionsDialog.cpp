/*
 * Builds the options window: a modal dialog holding a scrollable notebook that callers fill with
 * pages through addPage before calling run. run can be called more than once, since it only hides
 * the dialog afterwards.
 */
#include "gtk/OptionsDialog.h"

#include "gtk/GtkDialogs.h"

#include "app/language/DialogTranslator.h"
#include "app/language/Language.h"
#include "gtk/AddressDialogText.h"

namespace velvane {

using Text = AddressDialogText;

namespace {

TranslatableDialog texts() {
    // Button ids 1 and 2 carry the OK and Cancel captions that the translator can replace for the
    // current language.
    TranslatableDialog dialog{OptionsDialog::kSection,
                              "VelvaneBrowser Options",
                              {{1, DialogControl::Kind::Button, "OK", {}, -1},
                               {2, DialogControl::Kind::Button, "Cancel", {}, -1}}};
    DialogTranslator(currentLanguage()).translate(dialog);
    return dialog;
}

}  // namespace

OptionsDialog::OptionsDialog(Gtk::Window* parent) {
    const TranslatableDialog translated = texts();
    dialog_.set_title(Text::valid(translated.caption));
    dialog_.set_modal(true);
    if (parent) {
        dialog_.set_transient_for(*parent);
        dialog_.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    }
    dialog_.set_default_size(560, 620);
    Text::addButtons(dialog_, translated);
    pages_.set_name("options-pages");
    // Scrollable tabs keep a notebook with many pages from growing wider than the dialog.
    pages_.set_scrollable(true);
    dialog_.get_content_area()->pack_start(pages_, Gtk::PACK_EXPAND_WIDGET);
}

void OptionsDialog::addPage(const std::string& title, Gtk::Widget& page) {
    pages_.append_page(page, Text::valid(title));
}

bool OptionsDialog::run() {
    dialog_.show_all();
    const bool ok = GtkDialogs::runModal(dialog_) == Gtk::RESPONSE_OK;
    // The dialog is hidden rather than destroyed, so the caller's pages stay inside it and run can
    // be called again.
    dialog_.hide();
    return ok;
}

}  // namespace velvane
