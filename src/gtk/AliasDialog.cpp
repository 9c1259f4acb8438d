/*
 * Builds the two alias dialogs as modal dialogs over their models. runInput edits one
 * alias/address pair and writes it back only on OK. runList shows the model's rows in a two-column
 * list and keeps the list selection and the model's selected index in step. Its Insert and Edit
 * buttons open runInput over the list dialog and refill the list when the model accepts the
 * change. Those model changes are made while the list runs, whatever answer ends it.
 */
#include "gtk/AliasDialog.h"

#include "gtk/GtkDialogs.h"

#include "app/language/Language.h"
#include "gtk/AddressDialogText.h"
#include "navigation/AliasListModel.h"
#include "navigation/InputAliasModel.h"

namespace velvane {
namespace {

using Text = AddressDialogText;

class Columns : public Gtk::TreeModelColumnRecord {
  public:
    Columns() {
        add(alias);
        add(address);
    }
    Gtk::TreeModelColumn<Glib::ustring> alias;
    Gtk::TreeModelColumn<Glib::ustring> address;
};

// Without a parent the dialog is left where the toolkit puts it; with one it stays above the
// parent and is centred on it.
void placeOver(Gtk::Dialog& dialog, Gtk::Window* parent) {
    if (parent) {
        dialog.set_transient_for(*parent);
        dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    }
}

}  // namespace

bool AliasDialog::runInput(Gtk::Window* parent, InputAliasModel& model) {
    const TranslatableDialog texts = InputAliasModel::dialog(currentLanguage());
    Gtk::Dialog dialog(Text::valid(texts.caption), true);
    placeOver(dialog, parent);
    dialog.set_default_size(420, -1);
    Text::addButtons(dialog, texts);

    Gtk::Grid grid;
    grid.set_row_spacing(6);
    grid.set_column_spacing(8);
    grid.set_border_width(10);
    // The second argument turns on mnemonics, so the '_' made from '&' underlines a key that
    // focuses the entry set below.
    Gtk::Label aliasLabel(Text::mnemonic(Text::of(texts, InputAliasModel::kAliasLabelId, "Alias:")),
                          true);
    Gtk::Label addressLabel(
        Text::mnemonic(Text::of(texts, InputAliasModel::kAddressLabelId, "URL:")), true);
    aliasLabel.set_xalign(0.0f);
    addressLabel.set_xalign(0.0f);
    Gtk::Entry aliasEntry, addressEntry;
    aliasEntry.set_name("alias-name");
    addressEntry.set_name("alias-address");
    aliasEntry.set_text(Text::valid(model.alias));
    addressEntry.set_text(Text::valid(model.address));
    // Enter in either field answers OK, the default response that addButtons sets.
    aliasEntry.set_activates_default(true);
    addressEntry.set_activates_default(true);
    addressEntry.set_hexpand(true);
    aliasLabel.set_mnemonic_widget(aliasEntry);
    addressLabel.set_mnemonic_widget(addressEntry);
    grid.attach(aliasLabel, 0, 0);
    grid.attach(aliasEntry, 1, 0);
    grid.attach(addressLabel, 0, 1);
    grid.attach(addressEntry, 1, 1);
    dialog.get_content_area()->pack_start(grid, Gtk::PACK_EXPAND_WIDGET);
    dialog.show_all();

    // The fields are read back only on OK, so a cancelled edit leaves the model as it was.
    if (GtkDialogs::runModal(dialog) != Gtk::RESPONSE_OK) return false;
    model.alias = aliasEntry.get_text();
    model.address = addressEntry.get_text();
    return true;
}

bool AliasDialog::runList(Gtk::Window* parent, AliasListModel& model) {
    const TranslatableDialog texts = model.dialog(currentLanguage());
    Gtk::Dialog dialog(Text::valid(texts.caption), true);
    placeOver(dialog, parent);
    dialog.set_default_size(520, 340);
    Text::addButtons(dialog, texts);

    Columns columns;
    auto store = Gtk::ListStore::create(columns);
    Gtk::TreeView list(store);
    list.set_name("alias-list");
    const auto titles = model.columnTitles(currentLanguage());
    list.append_column(Text::valid(titles.at(0)), columns.alias);
    list.append_column(Text::valid(titles.at(1)), columns.address);
    list.get_column(0)->set_min_width(AliasListModel::kAliasColumnWidth);
    list.get_column(0)->set_resizable(true);

    // True while refill rebuilds the store, so the selection handler does not push the clear and
    // the reselect back into the model.
    bool filling = false;
    auto refill = [&] {
        filling = true;
        store->clear();
        for (const AliasListModel::Row& row : model.rows()) {
            auto item = *store->append();
            item[columns.alias] = Text::valid(row.alias);
            item[columns.address] = Text::valid(row.address);
        }
        // Row paths are plain indexes: selected() 2 becomes path [2], the third row.
        if (model.selected() >= 0) {
            Gtk::TreePath path;
            path.push_back(model.selected());
            list.get_selection()->select(path);
            list.scroll_to_row(path);
        }
        filling = false;
    };
    list.get_selection()->signal_changed().connect([&] {
        if (filling) return;
        const auto selected = list.get_selection()->get_selected();
        // The path's first index is the row number; with no selection the model is told -1.
        model.select(selected ? store->get_path(selected).front() : -1);
    });

    // Input dialogs opened from the list are made transient for the list dialog, not the main
    // window.
    Gtk::Window& self = dialog;
    auto insert = [&] {
        InputAliasModel input("", "");
        // The list is refilled only when model.insert returns true; a false return leaves the list
        // as it was.
        if (runInput(&self, input) && model.insert(input.alias, input.address)) refill();
    };
    auto edit = [&] {
        // With nothing selected (index -1), Edit does nothing.
        if (model.selected() < 0) return;
        const AliasListModel::Row& row = model.rows()[static_cast<std::size_t>(model.selected())];
        InputAliasModel input(row.alias, row.address);
        if (runInput(&self, input) && model.editSelected(input.alias, input.address)) refill();
    };
    // Activating a row, by double click or Enter, edits it like the Edit button.
    list.signal_row_activated().connect(
        [&](const Gtk::TreePath&, Gtk::TreeViewColumn*) { edit(); });

    Gtk::Button insertButton(Text::mnemonic(Text::of(texts, AliasListModel::kInsertId, "&Insert")),
                             true);
    Gtk::Button deleteButton(Text::mnemonic(Text::of(texts, AliasListModel::kDeleteId, "&Delete")),
                             true);
    Gtk::Button editButton(Text::mnemonic(Text::of(texts, AliasListModel::kEditId, "&Edit")), true);
    insertButton.signal_clicked().connect(insert);
    editButton.signal_clicked().connect(edit);
    // Delete refills after removeSelected, so the list shows the model's rows as they now are.
    deleteButton.signal_clicked().connect([&] {
        model.removeSelected();
        refill();
    });

    Gtk::ScrolledWindow scroller;
    scroller.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroller.set_shadow_type(Gtk::SHADOW_IN);
    scroller.add(list);
    Gtk::ButtonBox buttons(Gtk::ORIENTATION_VERTICAL);
    buttons.set_layout(Gtk::BUTTONBOX_START);
    buttons.set_spacing(6);
    buttons.pack_start(insertButton);
    buttons.pack_start(deleteButton);
    buttons.pack_start(editButton);
    Gtk::Box body(Gtk::ORIENTATION_HORIZONTAL, 8);
    body.set_border_width(8);
    body.pack_start(scroller, Gtk::PACK_EXPAND_WIDGET);
    body.pack_start(buttons, Gtk::PACK_SHRINK);
    dialog.get_content_area()->pack_start(body, Gtk::PACK_EXPAND_WIDGET);
    // The list is filled before it is shown, so the model's initial selection is visible and
    // scrolled to.
    refill();
    dialog.show_all();
    return GtkDialogs::runModal(dialog) == Gtk::RESPONSE_OK;
}

}  // namespace velvane
