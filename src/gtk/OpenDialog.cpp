/*
 * Shows the modal "Open" dialog for an OpenDialogModel, which supplies the translated texts, the
 * recent addresses, the typed text and two option flags. The check buttons write their flags back
 * into the model as soon as they are toggled. Browse hands control to model.browse with the given
 * dialogs, and a true result closes the dialog as OK. The typed text goes back into model.text
 * only once the modal run ends, and every widget is a local that lives until run returns.
 */
#include "gtk/OpenDialog.h"

#include "gtk/GtkDialogs.h"

#include "app/language/Language.h"
#include "gtk/AddressDialogText.h"
#include "navigation/AddressCompletion.h"
#include "navigation/OpenDialogModel.h"

namespace velvane {
namespace {

class Columns : public Gtk::TreeModelColumnRecord {
  public:
    Columns() { add(text); }
    Gtk::TreeModelColumn<Glib::ustring> text;
};

}  // namespace

bool OpenDialog::run(Gtk::Window* parent, OpenDialogModel& model, IDialogs& dialogs) {
    using Text = AddressDialogText;
    // The texts are looked up in the current language each time the dialog is built.
    const TranslatableDialog texts = model.dialog(currentLanguage());
    Gtk::Dialog dialog(Text::valid(texts.caption), true);
    if (parent) {
        dialog.set_transient_for(*parent);
        dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    }
    // A height of -1 leaves the dialog at its natural height; only the width is fixed at 480.
    dialog.set_default_size(480, -1);
    Text::addButtons(dialog, texts);

    Gtk::Label label(Text::mnemonic(Text::of(texts, OpenDialogModel::kAddressLabelId,
                                             "Address of URL or File or Folder:")),
                     true);
    label.set_xalign(0.0f);
    // The true argument gives the combo its own text entry, so an address can be typed as well as
    // picked from the list.
    Gtk::ComboBoxText address(true);
    address.set_name("open-address");
    // The same model items feed both the drop-down list and the completion store below.
    for (const std::string& item : model.items()) address.append(Text::valid(item));
    Gtk::Entry* field = address.get_entry();
    // The typed addresses complete what is typed, as in the address bar.
    Columns columns;
    auto suggestions = Gtk::ListStore::create(columns);
    for (const std::string& item : model.items())
        (*suggestions->append())[columns.text] = Text::valid(item);
    auto completion = Gtk::EntryCompletion::create();
    completion->set_model(suggestions);
    completion->set_text_column(columns.text);
    // The lambda holds columns by reference; columns is a local that outlives every match call
    // made during the modal run.
    completion->set_match_func(
        [&](const Glib::ustring& key, const Gtk::TreeModel::const_iterator& row) {
            const Glib::ustring candidate = (*row)[columns.text];
            return AddressCompletion::matches(key, candidate);
        });
    field->set_completion(completion);
    // Enter in the address field triggers the dialog's default response, if one is set.
    field->set_activates_default(true);
    field->set_text(Text::valid(model.text));
    // The label's mnemonic moves focus to the text field itself, not to the combo's button.
    label.set_mnemonic_widget(*field);

    Gtk::CheckButton directOpen(
        Text::mnemonic(Text::of(texts, OpenDialogModel::kDirectOpenId, "Direct Open Local File")),
        true);
    Gtk::CheckButton openInNew(
        Text::mnemonic(Text::of(texts, OpenDialogModel::kOpenInNewId, "Open In New Window")), true);
    directOpen.set_active(model.directOpenFile);
    openInNew.set_active(model.openInNew);
    // The flags go straight into the model while the dialog is open, so model.browse sees the
    // current choices.
    directOpen.signal_toggled().connect([&] { model.directOpenFile = directOpen.get_active(); });
    openInNew.signal_toggled().connect([&] { model.openInNew = openInNew.get_active(); });

    Gtk::Button browse(Text::mnemonic(Text::of(texts, OpenDialogModel::kBrowseId, "B&rowse...")),
                       true);
    auto runBrowse = [&] {
        // The entry is refreshed from model.text after every browse, so whatever the chooser put
        // there is shown even when the dialog stays open.
        const bool close = model.browse(dialogs);
        field->set_text(Text::valid(model.text));
        if (close) dialog.response(Gtk::RESPONSE_OK);
    };
    browse.signal_clicked().connect(runBrowse);

    Gtk::Box checks(Gtk::ORIENTATION_HORIZONTAL, 12);
    checks.pack_start(directOpen, Gtk::PACK_SHRINK);
    checks.pack_start(openInNew, Gtk::PACK_SHRINK);
    checks.pack_end(browse, Gtk::PACK_SHRINK);
    Gtk::Box body(Gtk::ORIENTATION_VERTICAL, 6);
    body.set_border_width(10);
    body.pack_start(label, Gtk::PACK_SHRINK);
    body.pack_start(address, Gtk::PACK_SHRINK);
    body.pack_start(checks, Gtk::PACK_SHRINK);
    dialog.get_content_area()->pack_start(body, Gtk::PACK_EXPAND_WIDGET);
    dialog.show_all();

    // Direct opening starts with the file chooser, once the dialog is up.
    sigc::connection atStart;
    if (model.browseAtStart())
        atStart = Glib::signal_idle().connect([&] {
            runBrowse();
            // Returning false removes the idle handler after its first run, so browsing at start
            // happens only once.
            return false;
        });
    const int answer = GtkDialogs::runModal(dialog);
    // Disconnecting stops the idle handler from running after run returns, when runBrowse's
    // captured locals would no longer exist.
    atStart.disconnect();
    // The text is copied back on every answer, Cancel included; the caller decides what to do with
    // it from the return value.
    model.text = field->get_text();
    return answer == Gtk::RESPONSE_OK;
}

}  // namespace velvane
