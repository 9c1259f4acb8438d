/*
 * Runs a modal dialog for editing a QuickKeyDialogModel. It shows a fixed list of
 * QuickKeys::kCount rows, each pairing a key with its address, and under it a key picker, an
 * address entry, Update and Append buttons, a note and a check box. Every edit goes through the
 * model: refill rebuilds the list and the picker from the model, and showModel copies the model's
 * picked key and field back into the picker and the entry. The updating flag keeps these
 * programmatic changes from firing the handlers again. On OK the final entry text and check box
 * state are written to the model and run returns true; otherwise it returns false.
 */
#include "gtk/QuickKeyDialog.h"

#include "gtk/GtkDialogs.h"

#include "app/language/Language.h"
#include "gtk/AddressDialogText.h"
#include "navigation/QuickKeyDialogModel.h"

namespace velvane {
namespace {

using Text = AddressDialogText;
using Model = QuickKeyDialogModel;

class Columns : public Gtk::TreeModelColumnRecord {
  public:
    Columns() {
        add(key);
        add(address);
    }
    Gtk::TreeModelColumn<Glib::ustring> key;
    Gtk::TreeModelColumn<Glib::ustring> address;
};

// A linear search that returns null when no control has the id, in which case the key picker stays
// empty.
const DialogControl* controlOf(const TranslatableDialog& dialog, int id) {
    for (const DialogControl& control : dialog.controls)
        if (control.id == id) return &control;
    return nullptr;
}

}  // namespace

bool QuickKeyDialog::run(Gtk::Window* parent, QuickKeyDialogModel& model) {
    const TranslatableDialog texts = model.dialog(currentLanguage());
    Gtk::Dialog dialog(Text::valid(texts.caption), true);
    if (parent) {
        dialog.set_transient_for(*parent);
        dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    }
    dialog.set_default_size(540, 420);
    Text::addButtons(dialog, texts);

    Columns columns;
    auto store = Gtk::ListStore::create(columns);
    Gtk::TreeView list(store);
    list.set_name("quick-key-list");
    const auto titles = model.columnTitles(currentLanguage());
    list.append_column(Text::valid(titles.at(0)), columns.key);
    list.append_column(Text::valid(titles.at(1)), columns.address);
    list.get_column(0)->set_min_width(Model::kKeyColumnWidth);
    // A list that takes the focus selects a row, which would replace the address the dialog was
    // opened with: it becomes focusable when it is clicked.
    list.set_can_focus(false);
    list.signal_button_press_event().connect(
        [&list](GdkEventButton*) {
            // Connected ahead of the tree view's own handler, so the view can already take the
            // focus and select a row while it handles this same click. Returning false lets the
            // click go on.
            list.set_can_focus(true);
            return false;
        },
        false);

    Gtk::ComboBoxText keys;
    keys.set_name("quick-key-picker");
    if (const DialogControl* picker = controlOf(texts, Model::kKeyPickerId))
        for (const std::string& item : picker->items) keys.append(Text::valid(item));
    Gtk::Entry field;
    field.set_name("quick-key-address");
    field.set_hexpand(true);
    field.set_text(Text::valid(model.field));

    // Set while code changes the selection, the picker or the entry, so their change handlers
    // return without acting.
    bool updating = false;
    auto refill = [&] {
        updating = true;
        store->clear();
        for (int i = 0; i < QuickKeys::kCount; ++i) {
            auto row = *store->append();
            row[columns.key] = QuickKeys::keyName(i);
            // Reads one address per row, so model.addresses() needs at least kCount entries.
            row[columns.address] = Text::valid(model.addresses()[static_cast<std::size_t>(i)]);
        }
        // A selected row of -1 leaves the list without a selection.
        if (model.selectedRow() >= 0) {
            Gtk::TreePath path;
            path.push_back(model.selectedRow());
            list.get_selection()->select(path);
        }
        keys.set_active(model.pickedKey());
        updating = false;
    };
    auto showModel = [&] {
        updating = true;
        keys.set_active(model.pickedKey());
        field.set_text(Text::valid(model.field));
        updating = false;
    };
    list.get_selection()->signal_changed().connect([&] {
        if (updating) return;
        const auto selected = list.get_selection()->get_selected();
        // Selecting a row replaces the picker choice and the entry text with what the model holds
        // for that row, which is why the list starts out unable to take the focus.
        model.selectRow(selected ? store->get_path(selected).front() : -1);
        showModel();
    });
    keys.signal_changed().connect([&] {
        if (updating) return;
        // The typed text is copied to the model before pickKey, so the model sees what is
        // currently in the entry. showModel then displays whatever the model holds afterwards.
        model.field = field.get_text();
        model.pickKey(keys.get_active_row_number());
        showModel();
    });

    Gtk::Button update(Text::mnemonic(Text::of(texts, Model::kUpdateId, "&Update")), true);
    Gtk::Button append(Text::mnemonic(Text::of(texts, Model::kAppendId, "&Append")), true);
    update.signal_clicked().connect([&] {
        // Both buttons copy the entry into the model first, then rebuild the list, which also
        // resets the picker.
        model.field = field.get_text();
        model.update();
        refill();
    });
    append.signal_clicked().connect([&] {
        model.field = field.get_text();
        model.append();
        refill();
    });
    Gtk::Label addressLabel(Text::mnemonic(Text::of(texts, Model::kAddressLabelId, "URL:")), true);
    addressLabel.set_mnemonic_widget(field);
    // With an empty fallback, a missing note text leaves the label empty.
    Gtk::Label note(Text::valid(Text::of(texts, Model::kNoteId, "")));
    note.set_xalign(0.0f);
    note.set_line_wrap(true);
    Gtk::CheckButton useIeKey(Text::mnemonic(Text::of(texts, Model::kUseIeKeyId, "")), true);
    useIeKey.set_active(model.useIeKey);

    Gtk::ScrolledWindow scroller;
    scroller.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroller.set_shadow_type(Gtk::SHADOW_IN);
    scroller.set_vexpand(true);
    scroller.add(list);
    Gtk::Box editRow(Gtk::ORIENTATION_HORIZONTAL, 6);
    editRow.pack_start(keys, Gtk::PACK_SHRINK);
    editRow.pack_start(addressLabel, Gtk::PACK_SHRINK);
    editRow.pack_start(field, Gtk::PACK_EXPAND_WIDGET);
    editRow.pack_start(update, Gtk::PACK_SHRINK);
    editRow.pack_start(append, Gtk::PACK_SHRINK);
    Gtk::Box body(Gtk::ORIENTATION_VERTICAL, 6);
    body.set_border_width(8);
    body.pack_start(scroller, Gtk::PACK_EXPAND_WIDGET);
    body.pack_start(editRow, Gtk::PACK_SHRINK);
    body.pack_start(note, Gtk::PACK_SHRINK);
    body.pack_start(useIeKey, Gtk::PACK_SHRINK);
    dialog.get_content_area()->pack_start(body, Gtk::PACK_EXPAND_WIDGET);
    // The list and picker are filled before showing, and the entry takes the focus, since the list
    // cannot take it yet.
    refill();
    dialog.show_all();
    field.grab_focus();

    // On any answer other than OK, the model keeps whatever the handlers have already written, but
    // the final entry text and the check box are not stored.
    if (GtkDialogs::runModal(dialog) != Gtk::RESPONSE_OK) return false;
    model.field = field.get_text();
    model.useIeKey = useIeKey.get_active();
    return true;
}

}  // namespace velvane
