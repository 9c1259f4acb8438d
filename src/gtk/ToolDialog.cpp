/*
 * Shows a modal dialog that edits the external tools held by ToolDialogModel, with the model as
 * the single source of truth. A list shows each tool's check mark, name and command. Entries and
 * check boxes below it show the model's current fields. Three helpers move data: refill rebuilds
 * the list from the model, showFields copies the fields into the widgets, and takeFields copies
 * them back. Every action button takes the fields, changes the model, then refills and shows
 * again. The filling flag keeps the list's own signals from writing back while refill rewrites it.
 */
#include "gtk/ToolDialog.h"

#include <gtkmm.h>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "gtk/AddressDialogText.h"
#include "gtk/GtkDialogs.h"
#include "platform/Dialogs.h"
#include "text/TextFunctions.h"
#include "tools/ToolDialogModel.h"

namespace velvane {
namespace {

using Text = AddressDialogText;
using M = ToolDialogModel;

// The column order is check mark, name, command; the get_column(1) and get_column(2) calls below
// depend on it.
class ToolColumns : public Gtk::TreeModelColumnRecord {
  public:
    ToolColumns() {
        add(selected);
        add(name);
        add(command);
    }
    Gtk::TreeModelColumn<bool> selected;
    Gtk::TreeModelColumn<Glib::ustring> name;
    Gtk::TreeModelColumn<Glib::ustring> command;
};

}  // namespace

bool ToolDialog::run(Gtk::Window* parent, IDialogs& dialogs, ToolDialogModel& model) {
    const TranslatableDialog texts = M::dialog(currentLanguage());
    // Takes the translated text for id, or the fallback when there is none, and turns it into GTK
    // mnemonic form.
    const auto label = [&](int id, const char* fallback) {
        return Text::mnemonic(Text::of(texts, id, fallback));
    };
    Gtk::Dialog dialog(Text::valid(texts.caption), true);
    dialog.set_name("external-tools-dialog");
    if (parent) {
        dialog.set_transient_for(*parent);
        dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    }
    dialog.set_default_size(560, 480);
    Text::addButtons(dialog, texts);

    ToolColumns columns;
    auto store = Gtk::ListStore::create(columns);
    Gtk::TreeView list(store);
    // The check and name columns are editable in place; their edits come back through
    // signal_row_changed.
    list.append_column_editable("", columns.selected);
    list.append_column_editable(label(M::kNameColumnId, "Name"), columns.name);
    list.append_column(label(M::kCommandColumnId, "Command"), columns.command);
    // Index 1 is the name column and index 2 the command column, since the check column was added
    // first.
    list.get_column(1)->set_min_width(120);
    list.get_column(1)->set_resizable(true);
    list.get_column(2)->set_expand(true);
    Gtk::ScrolledWindow scroller;
    scroller.set_min_content_height(180);
    scroller.set_shadow_type(Gtk::SHADOW_IN);
    scroller.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroller.add(list);

    Gtk::Entry name, command, parameters, folder;
    Gtk::CheckButton autoRun(label(M::kAutoRunId, "Auto Run"), true);
    Gtk::CheckButton autoStart(label(M::kAutoStartId, "Auto Start"), true);
    Gtk::CheckButton autoClose(label(M::kAutoCloseId, "Auto Close"), true);
    Gtk::Button chooseCommand("..."), chooseFolder("...");

    // Set while refill rewrites the store, so the selection and row-changed handlers do not feed
    // those rows back into the model.
    bool filling = false;
    const auto refill = [&] {
        filling = true;
        store->clear();
        for (const ExternalTool& tool : model.tools()) {
            auto row = *store->append();
            row[columns.selected] = tool.selected;
            row[columns.name] = Text::valid(tool.name);
            row[columns.command] = Text::valid(tool.command);
        }
        // In a flat list a row's path string is its index, so selected() 2 selects path "2".
        if (model.selected() >= 0)
            list.get_selection()->select(Gtk::TreePath(std::to_string(model.selected())));
        filling = false;
    };
    const auto showFields = [&] {
        name.set_text(Text::valid(model.fields.name));
        command.set_text(Text::valid(model.fields.command));
        parameters.set_text(Text::valid(model.fields.parameters));
        folder.set_text(Text::valid(model.fields.folder));
        autoRun.set_active(model.fields.autoRun);
        autoStart.set_active(model.fields.autoStart);
        autoClose.set_active(model.fields.autoClose);
    };
    const auto takeFields = [&] {
        model.fields.name = name.get_text();
        model.fields.command = command.get_text();
        model.fields.parameters = parameters.get_text();
        model.fields.folder = folder.get_text();
        model.fields.autoRun = autoRun.get_active();
        model.fields.autoStart = autoStart.get_active();
        model.fields.autoClose = autoClose.get_active();
    };
    list.get_selection()->signal_changed().connect([&] {
        if (filling) return;
        const auto it = list.get_selection()->get_selected();
        // The path of a top-level row parses to its index, and no selection gives -1.
        model.select(it ? std::stoi(store->get_path(it).to_string()) : -1);
        showFields();
    });
    // Runs when a check box is toggled or a name is edited. The mark and name are pushed for that
    // row, and the fields are redrawn if it is the selected one so the name entry follows.
    store->signal_row_changed().connect([&](const Gtk::TreePath& path, const Gtk::TreeIter& it) {
        if (filling) return;
        const int row = std::stoi(path.to_string());
        model.setSelectedMark(row, (*it)[columns.selected]);
        model.rename(row, Glib::ustring((*it)[columns.name]));
        if (row == model.selected()) showFields();
    });
    chooseCommand.signal_clicked().connect([&] {
        const auto files = dialogs.openFiles(
            texts.caption, fileFilters(str(ids::ExternalToolFileFilter)), {}, false);
        if (files.empty()) return;
        // Pending edits in the entries go to the model first, so showFields afterwards does not
        // wipe them.
        takeFields();
        model.chooseCommand(files.front());
        showFields();
    });
    chooseFolder.signal_clicked().connect([&] {
        if (auto chosen = dialogs.chooseFolder(texts.caption, folder.get_text())) {
            std::string path = *chosen;
            // A trailing slash is added, so "/opt/tools" becomes "/opt/tools/". The model sees it
            // only at the next takeFields.
            if (!path.empty() && path.back() != '/') path += '/';
            folder.set_text(Text::valid(path));
        }
    });

    Gtk::Grid fields;
    fields.set_row_spacing(4);
    fields.set_column_spacing(6);
    int row = 0;
    // Each field takes one grid row: caption in column 0, entry in column 1, and an optional
    // browse button in column 2. The caption's mnemonic focuses the entry.
    const auto addField = [&](int id, const char* text, Gtk::Entry& entry, Gtk::Button* more) {
        auto* caption = Gtk::make_managed<Gtk::Label>(label(id, text), true);
        caption->set_xalign(0);
        caption->set_mnemonic_widget(entry);
        entry.set_hexpand(true);
        fields.attach(*caption, 0, row);
        fields.attach(entry, 1, row);
        if (more) fields.attach(*more, 2, row);
        ++row;
    };
    addField(M::kNameId, "Name:", name, nullptr);
    addField(M::kCommandId, "Command:", command, &chooseCommand);
    addField(M::kParameterId, "Parameter:", parameters, nullptr);
    addField(M::kPathId, "Path:", folder, &chooseFolder);
    Gtk::Box checks(Gtk::ORIENTATION_HORIZONTAL, 8);
    checks.pack_start(autoRun, Gtk::PACK_SHRINK);
    checks.pack_start(autoStart, Gtk::PACK_SHRINK);
    checks.pack_start(autoClose, Gtk::PACK_SHRINK);

    Gtk::Box buttons(Gtk::ORIENTATION_HORIZONTAL, 4);
    const auto addButton = [&](int id, const char* text, std::function<void()> action) {
        auto* button = Gtk::make_managed<Gtk::Button>(label(id, text), true);
        // action is copied because the parameter ends with addButton. The locals referenced
        // through & belong to run and live until the modal loop returns.
        button->signal_clicked().connect([&, action] {
            // Fields are taken first so the action sees the current edits; refill and showFields
            // then display what the action left in the model.
            takeFields();
            action();
            refill();
            showFields();
        });
        buttons.pack_start(*button, Gtk::PACK_SHRINK);
    };
    addButton(M::kInsertId, "&Insert", [&] { model.insert(); });
    addButton(M::kUpdateId, "&Update", [&] { model.update(); });
    addButton(M::kDeleteId, "&Delete", [&] { model.remove(); });
    addButton(M::kCleanId, "&Clean", [&] { model.clearFields(); });
    addButton(M::kUpId, "Up", [&] { model.moveUp(); });
    addButton(M::kDownId, "Down", [&] { model.moveDown(); });
    addButton(M::kImportId, "Import &Plugin...", [&] {
        if (auto chosen = dialogs.chooseFolder(texts.caption, {})) {
            const int added = model.importPlugins(*chosen);
            // The count of imported plugins replaces "%1" in the translated message.
            dialogs.messageBox(replaceAll(str(ids::PluginsImported), "%1", std::to_string(added)),
                               texts.caption, MessageBox::Ok | MessageBox::IconInformation);
        }
    });

    Gtk::Box* area = dialog.get_content_area();
    area->set_spacing(6);
    area->set_border_width(8);
    area->pack_start(scroller, Gtk::PACK_EXPAND_WIDGET);
    area->pack_start(fields, Gtk::PACK_SHRINK);
    area->pack_start(checks, Gtk::PACK_SHRINK);
    area->pack_start(buttons, Gtk::PACK_SHRINK);
    // The first fill happens before showing, so the list and fields start from the model's state.
    refill();
    showFields();
    dialog.show_all();
    // Cancel or closing returns false without taking the field edits; changes already made through
    // the buttons stay in the model.
    if (GtkDialogs::runModal(dialog) != Gtk::RESPONSE_OK) return false;
    takeFields();
    return true;
}

}  // namespace velvane
