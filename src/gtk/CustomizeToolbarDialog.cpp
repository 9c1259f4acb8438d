/*
 * Builds and runs the Customize Toolbar dialog modally as a view over a CustomizeToolbarModel. Two
 * tree views list the model's available and current button indexes with skin images and captions.
 * The buttons between them call the model's add, remove, move and reset operations, then refill
 * both lists from the model and reselect rows. The combo boxes and the check button write the
 * model's look fields as soon as they change. All control texts come from the model's translatable
 * dialog description, with '&' mnemonics turned into GTK underline mnemonics.
 */
#include "gtk/CustomizeToolbarDialog.h"

#include "gtk/SkinImages.h"
#include "platform/Guard.h"
#include "ui/CustomizeToolbarModel.h"

namespace velvane {
namespace {

// Set only while dialog.run() is blocking inside run, and null at every other time.
Gtk::Dialog* runningDialog = nullptr;

// "&Add >>" becomes "_Add >>".
Glib::ustring mnemonic(const std::string& text) {
    std::string out;
    // Example: "Fish && &Chips_1" becomes "Fish & _Chips__1". A doubled ampersand stays as one
    // literal '&', a single one marks the next character, and underscores are doubled so GTK shows
    // them literally.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            out += "__";
        } else if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') {
            out += '&';
            ++i;
        } else {
            out += text[i] == '&' ? '_' : text[i];
        }
    }
    return out;
}

// Linear search by id in which the first control with that id wins; returns null when there is
// none.
const DialogControl* control(const TranslatableDialog& dialog, int id) {
    for (const DialogControl& c : dialog.controls)
        if (c.id == id) return &c;
    return nullptr;
}

// A missing control gives an empty text rather than an error, so its widget simply gets an empty
// label.
std::string textOf(const TranslatableDialog& dialog, int id) {
    const DialogControl* c = control(dialog, id);
    return c ? c->text : std::string();
}

// Row layout shared by both stores: the skin image, the caption, and the catalogue index the row
// stands for (-1 for the end mark).
class Columns : public Gtk::TreeModelColumnRecord {
  public:
    Columns() {
        add(image);
        add(caption);
        add(index);
    }
    Gtk::TreeModelColumn<Glib::RefPtr<Gdk::Pixbuf>> image;
    Gtk::TreeModelColumn<Glib::ustring> caption;
    Gtk::TreeModelColumn<int> index;
};

}  // namespace

CustomizeToolbarDialog::CustomizeToolbarDialog(Gtk::Window* parent, std::string skinFolder,
                                               std::string skinName)
    : parent_(parent), skinFolder_(std::move(skinFolder)), skinName_(std::move(skinName)) {}

Gtk::Dialog* CustomizeToolbarDialog::running() {
    return runningDialog;
}

bool CustomizeToolbarDialog::run(CustomizeToolbarModel& model) {
    // The texts and the 24-pixel skin images are loaded once per run and read by every refill
    // below.
    const TranslatableDialog texts = CustomizeToolbarModel::dialog();
    const SkinImages images = SkinImages::load(skinFolder_, skinName_, "MainTool24.bmp");
    Gtk::Dialog dialog(texts.caption, true);
    dialog.set_name("customize-toolbar");
    if (parent_) dialog.set_transient_for(*parent_);
    dialog.set_default_size(560, 420);

    // Both stores use this one column record, so fill, selectedRow and select work on either list.
    Columns columns;
    auto available = Gtk::ListStore::create(columns);
    auto current = Gtk::ListStore::create(columns);
    Gtk::TreeView availableView(available);
    Gtk::TreeView currentView(current);
    availableView.set_name("available-buttons");
    currentView.set_name("current-buttons");
    for (Gtk::TreeView* view : {&availableView, &currentView}) {
        view->set_headers_visible(false);
        view->append_column("", columns.image);
        view->append_column("", columns.caption);
    }
    // Rebuilds a store from scratch out of the model's index list. With endMark, an extra row with
    // an empty caption and index -1 follows the last button, which gives the current list a
    // selectable row one past its end.
    const auto fill = [&](Glib::RefPtr<Gtk::ListStore>& store, const std::vector<int>& indexes,
                          bool endMark) {
        store->clear();
        for (int index : indexes) {
            auto row = *store->append();
            const ToolButtonInfo& info = ToolBarCatalogue::at(index);
            // Separators get no image, and an image missing from the skin leaves the image cell
            // empty.
            if (!info.separator()) {
                if (auto image = images.image(info.image)) row[columns.image] = image;
            }
            row[columns.caption] = CustomizeToolbarModel::caption(index);
            row[columns.index] = index;
        }
        if (endMark) {
            auto row = *store->append();
            row[columns.caption] = "";
            row[columns.index] = -1;
        }
    };
    // Gives the top-level index of the first selected row, or -1 when nothing is selected.
    const auto selectedRow = [](Gtk::TreeView& view) {
        const auto rows = view.get_selection()->get_selected_rows();
        return rows.empty() ? -1 : rows.front()[0];
    };
    // A negative row is ignored, so -1 leaves the view without a selection; otherwise the row is
    // selected and scrolled into view.
    const auto select = [](Gtk::TreeView& view, int row) {
        if (row < 0) return;
        Gtk::TreePath path;
        path.push_back(row);
        view.get_selection()->select(path);
        view.scroll_to_row(path);
    };
    // Refills both lists from the model and reselects rows. availableRow is clamped because the
    // available list can shrink: if 5 rows remain and row 5 was asked for, row 4 is selected, and
    // an empty list gives -1, meaning no selection. currentRow is not clamped.
    const auto refresh = [&](int availableRow, int currentRow) {
        fill(available, model.available(), false);
        fill(current, model.current(), true);
        if (availableRow >= static_cast<int>(model.available().size()))
            availableRow = static_cast<int>(model.available().size()) - 1;
        select(availableView, availableRow);
        select(currentView, currentRow);
    };

    Gtk::Button add(mnemonic(textOf(texts, CustomizeToolbarModel::kAdd)), true);
    Gtk::Button remove(mnemonic(textOf(texts, CustomizeToolbarModel::kRemove)), true);
    Gtk::Button up(mnemonic(textOf(texts, CustomizeToolbarModel::kMoveUp)), true);
    Gtk::Button down(mnemonic(textOf(texts, CustomizeToolbarModel::kMoveDown)), true);
    Gtk::Button reset(mnemonic(textOf(texts, CustomizeToolbarModel::kReset)), true);
    add.set_name("add");
    remove.set_name("remove");
    up.set_name("move-up");
    down.set_name("move-down");
    reset.set_name("reset");
    // model.add returns the position it inserted at, or a negative value when nothing was added.
    // On success the same available row stays selected and the current selection moves one past
    // the insert, e.g. an insert at 2 selects row 3.
    add.signal_clicked().connect([&] {
        guard("CustomizeToolbarDialog add", [&] {
            const int from = selectedRow(availableView);
            const int at = model.add(from, selectedRow(currentView));
            if (at >= 0) refresh(from, at + 1);
        });
    });
    // Refreshes only when the model reports a removal, keeping the same row index selected in the
    // current list.
    remove.signal_clicked().connect([&] {
        guard("CustomizeToolbarDialog remove", [&] {
            const int row = selectedRow(currentView);
            if (model.remove(row)) refresh(selectedRow(availableView), row);
        });
    });
    // moveUp and moveDown return the row to select next, and refresh reselects it while keeping
    // the available selection.
    up.signal_clicked().connect([&] {
        guard("CustomizeToolbarDialog up",
              [&] { refresh(selectedRow(availableView), model.moveUp(selectedRow(currentView))); });
    });
    down.signal_clicked().connect([&] {
        guard("CustomizeToolbarDialog down", [&] {
            refresh(selectedRow(availableView), model.moveDown(selectedRow(currentView)));
        });
    });
    // After a reset the first available row is selected and the current list is left without a
    // selection.
    reset.signal_clicked().connect([&] {
        guard("CustomizeToolbarDialog reset", [&] {
            model.reset();
            refresh(0, -1);
        });
    });

    Gtk::Box middle(Gtk::ORIENTATION_VERTICAL, 6);
    middle.set_valign(Gtk::ALIGN_CENTER);
    for (Gtk::Button* button : {&add, &remove, &up, &down, &reset})
        middle.pack_start(*button, Gtk::PACK_SHRINK);

    // Creates the label, scroller and box as managed widgets, so the container that receives the
    // box owns them. The tree view itself stays a local of run that is only placed in the
    // scroller.
    const auto listColumn = [](const std::string& caption, Gtk::TreeView& view) {
        auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
        auto* label = Gtk::make_managed<Gtk::Label>(caption);
        label->set_xalign(0.0f);
        auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
        scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
        scroller->set_shadow_type(Gtk::SHADOW_IN);
        scroller->add(view);
        box->pack_start(*label, Gtk::PACK_SHRINK);
        box->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
        return box;
    };
    Gtk::Box lists(Gtk::ORIENTATION_HORIZONTAL, 8);
    lists.pack_start(
        *listColumn(textOf(texts, CustomizeToolbarModel::kAvailableLabel), availableView),
        Gtk::PACK_EXPAND_WIDGET);
    lists.pack_start(middle, Gtk::PACK_SHRINK);
    lists.pack_start(*listColumn(textOf(texts, CustomizeToolbarModel::kCurrentLabel), currentView),
                     Gtk::PACK_EXPAND_WIDGET);

    Gtk::ComboBoxText textCombo;
    Gtk::ComboBoxText iconCombo;
    textCombo.set_name("text-options");
    iconCombo.set_name("icon-options");
    // Each combo gets the items of its control, and stays empty if the description has no such
    // control.
    if (const DialogControl* c = control(texts, CustomizeToolbarModel::kTextCombo))
        for (const std::string& item : c->items) textCombo.append(item);
    if (const DialogControl* c = control(texts, CustomizeToolbarModel::kIconCombo))
        for (const std::string& item : c->items) iconCombo.append(item);
    // The text look's enum value is its combo row. Icon combo row 1 means small icons and row 0
    // means large ones.
    textCombo.set_active(static_cast<int>(model.look.text));
    iconCombo.set_active(model.look.small ? 1 : 0);
    Gtk::CheckButton colour(mnemonic(textOf(texts, CustomizeToolbarModel::kColorIcons)), true);
    colour.set_name("color-icons");
    colour.set_active(model.look.colour);
    // Row -1, meaning no active item, is ignored, so look.text never receives a negative value.
    // These handlers write the model before the dialog's response is known.
    textCombo.signal_changed().connect([&] {
        const int chosen = textCombo.get_active_row_number();
        if (chosen >= 0) model.look.text = static_cast<ToolBarText>(chosen);
    });
    // Any row other than 1 sets large icons.
    iconCombo.signal_changed().connect(
        [&] { model.look.small = iconCombo.get_active_row_number() == 1; });
    colour.signal_toggled().connect([&] { model.look.colour = colour.get_active(); });

    Gtk::Grid options;
    options.set_column_spacing(8);
    options.set_row_spacing(4);
    Gtk::Label textLabel(textOf(texts, CustomizeToolbarModel::kTextOptions));
    Gtk::Label iconLabel(textOf(texts, CustomizeToolbarModel::kIconOptions));
    textLabel.set_xalign(0.0f);
    iconLabel.set_xalign(0.0f);
    options.attach(textLabel, 0, 0);
    options.attach(textCombo, 1, 0);
    options.attach(iconLabel, 0, 1);
    options.attach(iconCombo, 1, 1);
    options.attach(colour, 2, 1);

    Gtk::Box* area = dialog.get_content_area();
    area->set_spacing(8);
    area->set_border_width(8);
    area->pack_start(lists, Gtk::PACK_EXPAND_WIDGET);
    area->pack_start(options, Gtk::PACK_SHRINK);
    // Texts 2 and 1 supply the captions of the Cancel and OK buttons.
    dialog.add_button(mnemonic(textOf(texts, 2)), Gtk::RESPONSE_CANCEL);
    dialog.add_button(mnemonic(textOf(texts, 1)), Gtk::RESPONSE_OK);
    dialog.set_default_response(Gtk::RESPONSE_OK);
    // The first fill happens before showing: the first available row is selected and nothing is
    // selected in the current list.
    refresh(0, -1);
    dialog.show_all();
    // runningDialog points at a local only for as long as run() blocks in its nested main loop.
    runningDialog = &dialog;
    const int response = dialog.run();
    runningDialog = nullptr;
    // Any response other than OK, including closing the window, returns false.
    return response == Gtk::RESPONSE_OK;
}

}  // namespace velvane
