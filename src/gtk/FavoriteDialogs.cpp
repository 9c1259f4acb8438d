/*
 * Builds the two modal favourite dialogs from their models and from the translated texts each
 * model supplies for the current language. Edited values are written back into the model only when
 * the dialog ends with OK. The add-favourite dialog shows a tree of the folders under the model's
 * favorites folder, read one level at a time: each folder row keeps a placeholder child until its
 * first expansion replaces it with the sorted subfolders. Its new-folder button asks for a name in
 * a nested dialog, lets the model create the folder, then rereads the parent row and selects the
 * new entry. The add-here dialog lays out its fields in a grid, with one check box that enables or
 * disables six download-control boxes.
 */
#include "gtk/FavoriteDialogs.h"

#include <array>

#include "app/language/Language.h"
#include "favorites/AddFavoriteModel.h"
#include "favorites/AddUrlHereModel.h"
#include "favorites/FolderContents.h"
#include "favorites/LocaleCollation.h"
#include "gtk/AddressDialogText.h"
#include "gtk/GtkDialogs.h"

namespace velvane {
namespace {

using Text = AddressDialogText;

// Column record of the folder tree: the shown name, the folder's path, and whether its children
// have been read. A child's path is its parent's path plus the folder name plus "/", so every
// child path ends in a separator.
class FolderColumns : public Gtk::TreeModelColumnRecord {
  public:
    FolderColumns() {
        add(name);
        add(path);
        add(loaded);
    }
    Gtk::TreeModelColumn<Glib::ustring> name;
    Gtk::TreeModelColumn<std::string> path;
    Gtk::TreeModelColumn<bool> loaded;
};

// A folder row gets a stand-in child so it shows an expander until it is loaded.
void addFolderRow(const Glib::RefPtr<Gtk::TreeStore>& store, const FolderColumns& columns,
                  const Gtk::TreeRow* parent, const std::string& name, const std::string& path) {
    // With no parent the row goes to the top level, which only the favorites folder's root row
    // uses.
    Gtk::TreeRow row = parent ? *store->append(parent->children()) : *store->append();
    row[columns.name] = Text::valid(name);
    row[columns.path] = path;
    // Left false so that the first expansion makes loadChildren read the folder.
    row[columns.loaded] = false;
    store->append(row.children());
}

// Replaces a folder row's children with its subfolders on disk, each added with its own
// placeholder, so the tree deepens one level per expansion.
void loadChildren(const Glib::RefPtr<Gtk::TreeStore>& store, const FolderColumns& columns,
                  Gtk::TreeRow row) {
    // Repeat expansions do nothing; the new-folder button clears this flag to force a fresh read.
    if (row[columns.loaded]) return;
    row[columns.loaded] = true;
    while (!row.children().empty()) store->erase(row.children().begin());
    const std::string path = row[columns.path];
    std::vector<std::string> folders = FolderContents::list(path, false).folders;
    // Rows are ordered by locale collation key. Sorting the (key, name) pairs breaks ties between
    // equal keys by the raw name.
    std::vector<std::pair<std::string, std::string>> keyed;
    for (const std::string& folder : folders)
        keyed.emplace_back(collationKey(folder, false), folder);
    std::sort(keyed.begin(), keyed.end());
    for (const auto& entry : keyed)
        addFolderRow(store, columns, &row, entry.second, path + entry.second + "/");
}

// Returns nothing for any response but OK. An empty name is returned as it is, and the caller's
// model decides what to do with it.
std::optional<std::string> askFolderName(Gtk::Window& parent, const TranslatableDialog& texts) {
    Gtk::Dialog dialog(Text::valid(Text::of(texts, AddFavoriteModel::kNewFolderId, "New Folder")),
                       parent, true);
    Text::addButtons(dialog, texts);
    Gtk::Label prompt(Text::valid(Text::of(texts, AddFavoriteModel::kNewFolderNameId, "")));
    prompt.set_xalign(0.0f);
    Gtk::Entry entry;
    entry.set_name("favorite-new-folder-name");
    // Enter in the entry triggers the dialog's default response.
    entry.set_activates_default(true);
    Gtk::Box body(Gtk::ORIENTATION_VERTICAL, 6);
    body.set_border_width(8);
    body.pack_start(prompt, Gtk::PACK_SHRINK);
    body.pack_start(entry, Gtk::PACK_SHRINK);
    dialog.get_content_area()->pack_start(body, Gtk::PACK_EXPAND_WIDGET);
    dialog.show_all();
    if (GtkDialogs::runModal(dialog) != Gtk::RESPONSE_OK) return std::nullopt;
    return std::string(entry.get_text());
}

}  // namespace

// Only OK changes the model: it takes the typed name, and the selected folder's path if any row is
// selected.
bool FavoriteDialogs::addFavorite(Gtk::Window* parent, AddFavoriteModel& model) {
    const TranslatableDialog texts = AddFavoriteModel::dialog(currentLanguage());
    Gtk::Dialog dialog(Text::valid(texts.caption), true);
    dialog.set_name("add-favorite-dialog");
    if (parent) {
        dialog.set_transient_for(*parent);
        dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    }
    dialog.set_default_size(420, 380);
    Text::addButtons(dialog, texts);

    // A mnemonic label; set_mnemonic_widget below makes its access key focus the name entry.
    Gtk::Label nameLabel(Text::mnemonic(Text::of(texts, AddFavoriteModel::kNameId, "")), true);
    nameLabel.set_xalign(0.0f);
    Gtk::Entry name;
    name.set_name("favorite-name");
    name.set_text(Text::valid(model.name));
    name.set_activates_default(true);
    nameLabel.set_mnemonic_widget(name);

    FolderColumns columns;
    auto store = Gtk::TreeStore::create(columns);
    Gtk::TreeView tree(store);
    tree.set_name("favorite-folders");
    tree.set_headers_visible(false);
    tree.append_column("", columns.name);
    // The root row is added with the folder caption, and the line after replaces that name with
    // the favorites folder's path.
    addFolderRow(store, columns, nullptr, Text::of(texts, AddFavoriteModel::kFolderId, ""),
                 model.favoritesFolder());
    Gtk::TreeRow root = *store->children().begin();
    root[columns.name] = Text::valid(model.favoritesFolder());
    // Connected to run before the default handler, so the children are in the store before the row
    // opens. Returning false lets the expansion go ahead.
    tree.signal_test_expand_row().connect(
        [&](const Gtk::TreeModel::iterator& row, const Gtk::TreeModel::Path&) {
            loadChildren(store, columns, *row);
            return false;
        },
        false);
    // Opening the root runs the handler above, which reads the first level of folders.
    tree.expand_row(store->get_path(root), false);
    // The root starts selected, so OK without a choice still yields a folder.
    tree.get_selection()->select(root);

    Gtk::Label folderLabel(Text::mnemonic(Text::of(texts, AddFavoriteModel::kFolderId, "")), true);
    folderLabel.set_xalign(0.0f);
    folderLabel.set_mnemonic_widget(tree);
    Gtk::Button newFolder(Text::mnemonic(Text::of(texts, AddFavoriteModel::kNewFolderId, "")),
                          true);
    // With nothing selected the new folder goes under the root row.
    newFolder.signal_clicked().connect([&] {
        auto selected = tree.get_selection()->get_selected();
        if (!selected) selected = store->children().begin();
        const auto folderName = askFolderName(dialog, texts);
        if (!folderName) return;
        const std::string parentPath = (*selected)[columns.path];
        // createFolder returns the new folder's path, or nothing on failure, in which case the
        // tree stays as it was.
        const auto made = model.createFolder(parentPath, *folderName);
        if (!made) return;
        Gtk::TreeRow parentRow = *selected;
        // Clearing the flag makes loadChildren erase and reread the row, so the new folder appears
        // in sorted order.
        parentRow[columns.loaded] = false;
        loadChildren(store, columns, parentRow);
        tree.expand_row(store->get_path(parentRow), false);
        // The new row is selected only if the returned path equals a child's stored path exactly,
        // including the trailing "/".
        for (const auto& child : parentRow.children())
            if (std::string(child[columns.path]) == *made) tree.get_selection()->select(child);
    });

    Gtk::ScrolledWindow scroller;
    scroller.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroller.set_shadow_type(Gtk::SHADOW_IN);
    scroller.set_vexpand(true);
    scroller.add(tree);
    Gtk::Box body(Gtk::ORIENTATION_VERTICAL, 6);
    body.set_border_width(8);
    body.pack_start(nameLabel, Gtk::PACK_SHRINK);
    body.pack_start(name, Gtk::PACK_SHRINK);
    body.pack_start(folderLabel, Gtk::PACK_SHRINK);
    body.pack_start(scroller, Gtk::PACK_EXPAND_WIDGET);
    body.pack_start(newFolder, Gtk::PACK_SHRINK);
    dialog.get_content_area()->pack_start(body, Gtk::PACK_EXPAND_WIDGET);
    dialog.show_all();
    name.grab_focus();

    if (GtkDialogs::runModal(dialog) != Gtk::RESPONSE_OK) return false;
    model.name = name.get_text();
    // Without a selected row, model.folder keeps the value it had.
    if (const auto selected = tree.get_selection()->get_selected())
        model.folder = std::string((*selected)[columns.path]);
    return true;
}

// On OK it writes back the name, address, special-control flag and six box flags. The folder field
// is shown read-only and never written back.
bool FavoriteDialogs::addUrlHere(Gtk::Window* parent, AddUrlHereModel& model) {
    using Model = AddUrlHereModel;
    const TranslatableDialog texts = Model::dialog(currentLanguage());
    Gtk::Dialog dialog(Text::valid(texts.caption), true);
    dialog.set_name("add-url-here-dialog");
    if (parent) {
        dialog.set_transient_for(*parent);
        dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    }
    Text::addButtons(dialog, texts);

    Gtk::Grid grid;
    grid.set_row_spacing(6);
    grid.set_column_spacing(8);
    grid.set_border_width(8);
    Gtk::Entry name, url, folder;
    name.set_name("add-here-name");
    url.set_name("add-here-url");
    name.set_text(Text::valid(model.name));
    url.set_text(Text::valid(model.url));
    folder.set_text(Text::valid(model.folderShown));
    folder.set_editable(false);
    name.set_hexpand(true);
    name.set_activates_default(true);
    // Label ids and entries in row order; the loop puts them in rows 0 to 2, with the label in
    // column 0 and the entry in column 1.
    const std::array<std::pair<int, Gtk::Entry*>, 3> fields{
        {{Model::kNameId, &name}, {Model::kUrlId, &url}, {Model::kFolderId, &folder}}};
    // The labels live in this vector so that they outlive the modal run.
    std::vector<std::unique_ptr<Gtk::Label>> labels;
    int top = 0;
    for (const auto& [id, entry] : fields) {
        labels.push_back(std::make_unique<Gtk::Label>(Text::valid(Text::of(texts, id, ""))));
        labels.back()->set_xalign(0.0f);
        grid.attach(*labels.back(), 0, top);
        grid.attach(*entry, 1, top++);
    }
    Gtk::CheckButton special(Text::mnemonic(Text::of(texts, Model::kSpecialId, "")), true);
    special.set_active(model.specialControl);
    // The special-control box spans both columns of row 3, leaving top at 4.
    grid.attach(special, 0, top++, 2);
    // This order must match the text ids kFirstBoxId + 0 to 5.
    bool* values[] = {&model.images,  &model.sounds, &model.videos,
                      &model.scripts, &model.java,   &model.activeX};
    std::vector<std::unique_ptr<Gtk::CheckButton>> boxes;
    for (int i = 0; i < 6; ++i) {
        boxes.push_back(std::make_unique<Gtk::CheckButton>(
            Text::mnemonic(Text::of(texts, Model::kFirstBoxId + i, "")), true));
        boxes.back()->set_active(*values[i]);
        boxes.back()->set_margin_start(20);
        // The boxes are laid out two per row: box i goes to column i % 2, row 4 + i / 2. For
        // example, box 3 goes to column 1, row 5.
        grid.attach(*boxes.back(), i % 2, top + i / 2);
    }
    const auto enableBoxes = [&] {
        for (auto& box : boxes) box->set_sensitive(special.get_active());
    };
    special.signal_toggled().connect(enableBoxes);
    // Run once so the boxes' initial sensitivity matches the model's flag.
    enableBoxes();
    dialog.get_content_area()->pack_start(grid, Gtk::PACK_EXPAND_WIDGET);
    dialog.show_all();
    name.grab_focus();

    if (GtkDialogs::runModal(dialog) != Gtk::RESPONSE_OK) return false;
    model.name = name.get_text();
    model.url = url.get_text();
    model.specialControl = special.get_active();
    // Every flag is written back, including ones whose boxes were disabled.
    for (int i = 0; i < 6; ++i) *values[i] = boxes[i]->get_active();
    return true;
}

}  // namespace velvane
