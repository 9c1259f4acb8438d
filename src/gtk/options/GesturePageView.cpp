/*
 * Shows a GestureOptionsPage as a vertical box containing a list of gestures with their commands,
 * and an edit row with a read-only stroke field, U/D/L/R and back buttons and a command picker.
 * Below these sit New/Insert/Delete/up/down buttons and two check boxes. Each button changes the
 * model, after which showRows() rebuilds the list store, or showSelection() puts the model's
 * selection, stroke field and picked command back into the widgets. While those run, showing_ is
 * set so the selection and picker handlers do not write the programmatic changes back into the
 * model.
 */
#include "gtk/options/GesturePageView.h"

#include "app/language/Language.h"
#include "gtk/AddressDialogText.h"
#include "mouse/GestureOptionsPage.h"

namespace velvane {

using Text = AddressDialogText;
using Model = GestureOptionsPage;

GesturePageView::GesturePageView(GestureOptionsPage& model)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6),
      model_(model),
      texts_(model.dialog(currentLanguage())),
      store_(Gtk::ListStore::create(columns_)) {
    set_border_width(10);
    list_.set_name("gesture-list");
    list_.set_model(store_);
    list_.append_column(Text::valid(Text::of(texts_, Model::kNameColumn, "Name")), columns_.name);
    list_.append_column(Text::valid(Text::of(texts_, Model::kCommandColumn, "Command")),
                        columns_.command);
    // Column 0 is the name column, given a fixed width so the command column gets the rest.
    if (Gtk::TreeViewColumn* name = list_.get_column(0)) name->set_fixed_width(120);
    auto* scroll = Gtk::manage(new Gtk::ScrolledWindow);
    scroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroll->set_size_request(-1, 220);
    scroll->add(list_);
    pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
    list_.get_selection()->signal_changed().connect([this] {
        if (showing_) return;
        const auto selected = list_.get_selection()->get_selected();
        // The list is flat, so the path's first index is the row number. With no selection the
        // model is told nullopt.
        model_.select(selected ? std::optional<std::size_t>(store_->get_path(selected)[0])
                               : std::nullopt);
        showSelection();
    });

    auto* editRow = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4));
    field_.set_name("gesture-field");
    // Not editable: only the stroke and back buttons change it, through the model.
    field_.set_editable(false);
    field_.set_width_chars(10);
    editRow->pack_start(field_, Gtk::PACK_SHRINK);
    // Each pair links the id of a translated caption to the letter appended to the model. Clicking
    // U and then R appends 'U' and 'R', and the field shows the model's localised form.
    const std::pair<int, char> strokes[] = {
        {Model::kUp, 'U'}, {Model::kDown, 'D'}, {Model::kLeft, 'L'}, {Model::kRight, 'R'}};
    for (const auto& [id, letter] : strokes) {
        Gtk::Button& stroke =
            button(id, std::string(1, letter), (std::string("gesture-") + letter).c_str());
        // Structured bindings cannot be captured directly in a lambda before C++20, hence the
        // init-capture.
        stroke.signal_clicked().connect([this, letter = letter] {
            model_.appendStroke(letter);
            field_.set_text(Model::localised(model_.field()));
        });
        editRow->pack_start(stroke, Gtk::PACK_SHRINK);
    }
    Gtk::Button& back = button(Model::kBack, "X", "gesture-back");
    back.signal_clicked().connect([this] {
        model_.removeStroke();
        field_.set_text(Model::localised(model_.field()));
    });
    editRow->pack_start(back, Gtk::PACK_SHRINK);
    picker_.set_name("gesture-command");
    for (const OptionChoice& choice : model_.commands())
        picker_.append(Text::valid(choice.caption));
    picker_.signal_changed().connect([this] {
        const int index = picker_.get_active_row_number();
        // The picker reports -1 when nothing is chosen, so the range check comes before indexing
        // the commands.
        if (!showing_ && index >= 0 && index < static_cast<int>(model_.commands().size()))
            model_.pickCommand(model_.commands()[static_cast<std::size_t>(index)].value);
    });
    editRow->pack_start(picker_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*editRow, Gtk::PACK_SHRINK);

    auto* buttons = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4));
    Gtk::Button& fresh = button(Model::kNew, "&New", "gesture-new");
    fresh.signal_clicked().connect([this] {
        model_.startNew();
        showSelection();
    });
    Gtk::Button& insert = button(Model::kInsert, "&Insert", "gesture-insert");
    insert.signal_clicked().connect([this] {
        // Nothing is redrawn when the model refuses the insert.
        if (!model_.insert()) return;
        showRows();
    });
    Gtk::Button& remove = button(Model::kDelete, "&Delete", "gesture-delete");
    remove.signal_clicked().connect([this] {
        model_.remove();
        showRows();
    });
    auto* up = Gtk::manage(new Gtk::Button);
    up->set_image_from_icon_name("go-up");
    up->set_name("gesture-move-up");
    up->signal_clicked().connect([this] {
        // -1 moves the selected row up and 1 moves it down. The list is rebuilt because the order
        // changed.
        model_.moveSelected(-1);
        showRows();
    });
    auto* down = Gtk::manage(new Gtk::Button);
    down->set_image_from_icon_name("go-down");
    down->set_name("gesture-move-down");
    down->signal_clicked().connect([this] {
        model_.moveSelected(1);
        showRows();
    });
    for (Gtk::Widget* each : {static_cast<Gtk::Widget*>(&fresh), static_cast<Gtk::Widget*>(&insert),
                              static_cast<Gtk::Widget*>(&remove), static_cast<Gtk::Widget*>(up),
                              static_cast<Gtk::Widget*>(down)})
        buttons->pack_start(*each, Gtk::PACK_SHRINK);
    pack_start(*buttons, Gtk::PACK_SHRINK);

    auto* show = Gtk::manage(new Gtk::CheckButton(
        Text::mnemonic(Text::of(texts_, Model::kShowGesture, "Show Mouse Gesture in Status Bar")),
        true));
    show->set_name("show-gesture");
    show->set_active(model_.showGesture());
    // The check boxes write straight into the model and are read from it only here, at
    // construction.
    show->signal_toggled().connect([this, show] { model_.setShowGesture(show->get_active()); });
    pack_start(*show, Gtk::PACK_SHRINK);
    auto* trail = Gtk::manage(new Gtk::CheckButton(
        Text::mnemonic(Text::of(texts_, Model::kShowTrail, "Show the Gesture's &Trail")), true));
    trail->set_name("show-gesture-trail");
    trail->set_active(model_.showTrail());
    trail->signal_toggled().connect([this, trail] { model_.setShowTrail(trail->get_active()); });
    pack_start(*trail, Gtk::PACK_SHRINK);
    // The first fill of the list, which also shows the model's initial selection.
    showRows();
}

// The fallback is used when no translation exists for the id. The label is read as a mnemonic.
Gtk::Button& GesturePageView::button(int id, const std::string& fallback, const char* name) {
    auto* made = Gtk::manage(new Gtk::Button(Text::mnemonic(Text::of(texts_, id, fallback)), true));
    made->set_name(name);
    return *made;
}

std::string GesturePageView::commandCaption(int command) const {
    for (const OptionChoice& choice : model_.commands())
        if (choice.value == command) return choice.caption;
    // A command missing from the list shows its number, so 57 shows "57".
    return std::to_string(command);
}

void GesturePageView::showRows() {
    showing_ = true;
    // Clearing the store drops the selection. Without showing_, that would reach the model as a
    // deselection before showSelection() restores it.
    store_->clear();
    for (std::size_t i = 0; i < model_.rows().size(); ++i) {
        Gtk::TreeModel::Row row = *store_->append();
        row[columns_.name] = Text::valid(model_.shownName(i));
        row[columns_.command] = Text::valid(commandCaption(model_.rows()[i].command));
    }
    showing_ = false;
    showSelection();
}

void GesturePageView::showSelection() {
    showing_ = true;
    if (const auto selected = model_.selected()) {
        Gtk::TreePath path;
        path.push_back(static_cast<int>(*selected));
        list_.get_selection()->select(path);
        list_.scroll_to_row(path);
    } else {
        list_.get_selection()->unselect_all();
    }
    field_.set_text(Model::localised(model_.field()));
    int index = -1;
    for (std::size_t i = 0; i < model_.commands().size(); ++i)
        if (model_.commands()[i].value == model_.pickedCommand()) index = static_cast<int>(i);
    picker_.set_active(index);
    showing_ = false;
}

}  // namespace velvane
