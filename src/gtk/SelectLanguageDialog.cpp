/*
 * Lets the user pick a language file from a modal list built by SelectLanguageModel. The model
 * gets the language folder, the file stored under Settings/LngFile and a callback that writes
 * settings keys back into the store; its confirm() decides the result. Each row keeps its model
 * index in a hidden column, so the selection maps back to model rows. Double-clicking a row acts
 * as OK.
 */
#include "gtk/SelectLanguageDialog.h"

#include "gtk/GtkDialogs.h"

#include "app/language/Language.h"
#include "app/language/SelectLanguageModel.h"
#include "app/settings/SettingsStore.h"
#include "gtk/AddressDialogText.h"

namespace velvane {
namespace {

// row holds the index into model.rows(); only file and language get view columns.
class Columns : public Gtk::TreeModelColumnRecord {
  public:
    Columns() {
        add(file);
        add(language);
        add(row);
    }
    Gtk::TreeModelColumn<Glib::ustring> file;
    Gtk::TreeModelColumn<Glib::ustring> language;
    Gtk::TreeModelColumn<int> row;
};

}  // namespace

bool SelectLanguageDialog::run(Gtk::Window* parent, const std::string& languageFolder,
                               const SettingsStore& store) {
    // The stored file name lets the model preselect the row in use.
    const std::string inUse = store.readString("Settings", "LngFile");
    SelectLanguageModel model(languageFolder, inUse, currentLanguage(),
                              [&store](const std::string& key, const std::string& value) {
                                  store.writeString("Settings", key, value);
                              });
    const TranslatableDialog texts = model.dialog();

    Gtk::Dialog dialog(texts.caption, true);
    if (parent) dialog.set_transient_for(*parent);
    dialog.set_default_size(420, 300);
    std::string okText = "&OK", cancelText = "&Cancel";
    // Only the button ids 1 and 2 are read from the translated controls; the defaults stay when
    // either is missing.
    for (const DialogControl& control : texts.controls) {
        if (control.id == 1) okText = control.text;
        if (control.id == 2) cancelText = control.text;
    }
    dialog.add_button(AddressDialogText::mnemonic(cancelText), Gtk::RESPONSE_CANCEL);
    dialog.add_button(AddressDialogText::mnemonic(okText), Gtk::RESPONSE_OK);
    dialog.set_default_response(Gtk::RESPONSE_OK);

    Columns columns;
    auto store_ = Gtk::ListStore::create(columns);
    for (std::size_t i = 0; i < model.rows().size(); ++i) {
        auto row = *store_->append();
        row[columns.file] = model.rows()[i].fileName;
        row[columns.language] = model.rows()[i].language;
        row[columns.row] = static_cast<int>(i);
    }
    Gtk::TreeView list(store_);
    list.set_name("language-list");
    const auto titles = model.columnTitles();
    // at() throws if the model gives fewer than two titles.
    list.append_column(titles.at(0), columns.file);
    list.append_column(titles.at(1), columns.language);
    if (model.selectedRow() >= 0) {
        Gtk::TreePath path;
        path.push_back(model.selectedRow());
        list.get_selection()->select(path);
        list.set_cursor(path);
    }
    list.signal_row_activated().connect([&dialog](const Gtk::TreePath&, Gtk::TreeViewColumn*) {
        dialog.response(Gtk::RESPONSE_OK);
    });

    Gtk::ScrolledWindow scroller;
    scroller.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroller.set_shadow_type(Gtk::SHADOW_IN);
    scroller.add(list);
    scroller.set_border_width(6);
    dialog.get_content_area()->pack_start(scroller, Gtk::PACK_EXPAND_WIDGET);
    dialog.show_all();

    // Any response but OK, including closing the window, returns false without calling select or
    // confirm on the model.
    if (GtkDialogs::runModal(dialog) != Gtk::RESPONSE_OK) return false;
    const auto selected = list.get_selection()->get_selected();
    // The hidden row column maps the selection back to the model, and no selection passes -1; the
    // result is whatever confirm() returns.
    model.select(selected ? static_cast<int>((*selected)[columns.row]) : -1);
    return model.confirm();
}

}  // namespace velvane
