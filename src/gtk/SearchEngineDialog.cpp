/*
 * Shows the search-engine list editor as a modal dialog over SearchEngineDialogModel, which holds
 * the rows, the selection and the edit fields. A list store with check, name, URL-template and
 * icon columns mirrors model.rows(). Each button changes the model, then fill() rebuilds the store
 * and reselects model.selected(), and showFields() copies the model's fields into the entries. The
 * filling flag keeps the store and selection signals from writing back into the model while fill()
 * runs. A problem is a string id shown in a warning box, and OK closes the dialog only once
 * model.accept() reports none.
 */
#include "gtk/SearchEngineDialog.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "gtk/AddressDialogText.h"
#include "platform/Dialogs.h"
#include "search/SearchEngineDialogModel.h"

namespace velvane {
namespace {

using Text = AddressDialogText;
using Model = SearchEngineDialogModel;

// The order of add() fixes the store layout: checked at 0, name at 1, path at 2 and icon at 3.
class EngineColumns : public Gtk::TreeModelColumnRecord {
  public:
    EngineColumns() {
        add(checked);
        add(name);
        add(path);
        add(icon);
    }
    Gtk::TreeModelColumn<bool> checked;
    Gtk::TreeModelColumn<Glib::ustring> name;
    Gtk::TreeModelColumn<Glib::ustring> path;
    Gtk::TreeModelColumn<Glib::ustring> icon;
};

}  // namespace

bool SearchEngineDialog::run(Gtk::Window* parent, Model& model, IDialogs& dialogs) {
    const TranslatableDialog texts = model.dialog(currentLanguage());
    // Looks up a control's text by id, with a fallback, and passes it through Text::mnemonic for
    // use in mnemonic labels and buttons.
    auto text = [&](int id, const char* fallback) {
        return Text::mnemonic(Text::of(texts, id, fallback));
    };
    Gtk::Dialog dialog(Text::valid(texts.caption), true);
    dialog.set_name("search-engine-dialog");
    if (parent) {
        dialog.set_transient_for(*parent);
        dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    }
    dialog.set_default_size(620, 440);
    Text::addButtons(dialog, texts);

    EngineColumns columns;
    auto store = Gtk::ListStore::create(columns);
    Gtk::TreeView list(store);
    list.set_name("search-engines");
    // An editable toggle: a click writes into the store, and the row-changed handler forwards the
    // change to model.setChecked.
    list.append_column_editable("", columns.checked);
    list.append_column(Text::valid(Text::of(texts, Model::kNameColumnId, "Name")), columns.name);
    list.append_column(Text::valid(Text::of(texts, Model::kPathColumnId, "Search Engine")),
                       columns.path);
    list.append_column(Text::valid(Text::of(texts, Model::kIconColumnId, "Icon")), columns.icon);
    // The check column was appended first, so view column 1 is the name and 2 is the URL template.
    list.get_column(1)->set_min_width(120);
    list.get_column(2)->set_expand(true);
    Gtk::ScrolledWindow scroller;
    scroller.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroller.set_shadow_type(Gtk::SHADOW_IN);
    scroller.add(list);

    Gtk::Entry name, path, icon;
    name.set_name("search-engine-name");
    path.set_name("search-engine-path");
    icon.set_name("search-engine-icon");
    Gtk::Label nameLabel(text(Model::kNameLabelId, "Name:"), true);
    Gtk::Label pathLabel(text(Model::kPathLabelId, "Path:"), true);
    Gtk::Label iconLabel(text(Model::kIconLabelId, "Icon:"), true);
    nameLabel.set_mnemonic_widget(name);
    pathLabel.set_mnemonic_widget(path);
    iconLabel.set_mnemonic_widget(icon);
    Gtk::Button browse("...");
    Gtk::Grid fields;
    fields.set_row_spacing(4);
    fields.set_column_spacing(6);
    fields.attach(nameLabel, 0, 0);
    fields.attach(name, 1, 0, 2);
    fields.attach(pathLabel, 0, 1);
    fields.attach(path, 1, 1, 2);
    fields.attach(iconLabel, 0, 2);
    fields.attach(icon, 1, 2);
    fields.attach(browse, 2, 2);
    name.set_hexpand(true);
    for (Gtk::Label* label : {&nameLabel, &pathLabel, &iconLabel}) label->set_xalign(0.0f);

    Gtk::Button insert(text(Model::kInsertId, "&Insert"), true);
    Gtk::Button update(text(Model::kUpdateId, "&Update"), true);
    Gtk::Button remove(text(Model::kDeleteId, "&Delete"), true);
    Gtk::Button clean(text(Model::kCleanId, "&Clean"), true);
    Gtk::Button up, down;
    up.set_image_from_icon_name("go-up");
    down.set_image_from_icon_name("go-down");
    Gtk::Box buttons(Gtk::ORIENTATION_HORIZONTAL, 6);
    for (Gtk::Button* button : {&insert, &update, &remove, &clean, &up, &down})
        buttons.pack_start(*button, Gtk::PACK_SHRINK);
    Gtk::Label note(Text::valid(Text::of(texts, Model::kNoteId, "")));
    note.set_xalign(0.0f);
    note.set_line_wrap(true);

    // Set while fill() rewrites the store and the selection, so the handlers below ignore the
    // changes it causes.
    bool filling = false;
    const auto showFields = [&] {
        name.set_text(Text::valid(model.fields.name));
        path.set_text(Text::valid(model.fields.path));
        icon.set_text(Text::valid(model.fields.icon));
    };
    // Copies the three entries into model.fields; each action that validates calls this first, so
    // the model sees the typed text.
    const auto takeFields = [&] {
        model.fields = {name.get_text(), path.get_text(), icon.get_text()};
    };
    const auto fill = [&] {
        filling = true;
        store->clear();
        // Rows are appended in model order, so a store row number equals the model's row index.
        for (const SearchEngine& engine : model.rows()) {
            auto row = *store->append();
            row[columns.checked] = engine.checked;
            row[columns.name] = Text::valid(engine.name);
            row[columns.path] = Text::valid(engine.urlTemplate);
            row[columns.icon] = Text::valid(engine.icon);
        }
        // A negative selection leaves the list with nothing selected.
        if (model.selected() >= 0) {
            Gtk::TreePath selected;
            selected.push_back(model.selected());
            list.get_selection()->select(selected);
            list.scroll_to_row(selected);
        }
        filling = false;
    };
    // problem is a string id, with 0 meaning success; a nonzero id shows a warning, and the result
    // is false.
    const auto report = [&](int problem) {
        if (problem)
            dialogs.messageBox(str(problem), str(ids::AppTitle),
                               MessageBox::Ok | MessageBox::IconWarning);
        return problem == 0;
    };
    list.get_selection()->signal_changed().connect([&] {
        if (filling) return;
        const auto selected = list.get_selection()->get_selected();
        // The path's first index is the row number in the flat list; with nothing selected, -1 is
        // sent.
        model.select(selected ? store->get_path(selected).front() : -1);
        showFields();
    });
    store->signal_row_changed().connect([&](const Gtk::TreePath& at, const Gtk::TreeIter& row) {
        // This also fires while fill() appends and sets rows, which the filling flag suppresses.
        if (!filling) model.setChecked(at.front(), (*row)[columns.checked]);
    });
    insert.signal_clicked().connect([&] {
        takeFields();
        // A rejected insert leaves the list and the fields as typed.
        if (!report(model.insert())) return;
        fill();
        showFields();
    });
    update.signal_clicked().connect([&] {
        takeFields();
        // The entries are not refreshed after an update, because they already hold what was typed.
        if (report(model.update())) fill();
    });
    remove.signal_clicked().connect([&] {
        model.remove();
        fill();
        showFields();
    });
    clean.signal_clicked().connect([&] {
        // Only the fields are refreshed from the model here; the list is not rebuilt.
        model.clean();
        showFields();
    });
    up.signal_clicked().connect([&] {
        model.move(-1);
        fill();
    });
    down.signal_clicked().connect([&] {
        model.move(1);
        fill();
    });
    browse.signal_clicked().connect([&] {
        const auto files = dialogs.openFiles(
            Text::of(texts, Model::kIconLabelId, "Icon:"),
            fileFilters("Icon Files (*.ico)|*.ico|All Files (*.*)|*.*||"), "", false);
        // Only the first chosen file is used; an empty result leaves the entry unchanged.
        if (!files.empty()) icon.set_text(files.front());
    });

    Gtk::Box& content = *dialog.get_content_area();
    content.set_spacing(6);
    content.set_border_width(8);
    content.pack_start(scroller, Gtk::PACK_EXPAND_WIDGET);
    content.pack_start(fields, Gtk::PACK_SHRINK);
    content.pack_start(buttons, Gtk::PACK_SHRINK);
    content.pack_start(note, Gtk::PACK_SHRINK);
    fill();
    dialog.show_all();
    // Each OK takes the entries and asks the model to accept them. A problem keeps the dialog open
    // and runs it again, and any other response returns false.
    while (dialog.run() == Gtk::RESPONSE_OK) {
        takeFields();
        if (report(model.accept())) return true;
    }
    return false;
}

}  // namespace velvane
