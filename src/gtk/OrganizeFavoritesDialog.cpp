/*
 * Shows the favorites tree of a main frame in a modal window of its own, with buttons down the
 * side that act on the selected node. Each button runs its action inside guard and then refreshes
 * the tree view. The buttons that need a selection are collected and turned off whenever nothing
 * is selected. The lambdas hold locals by reference, which stay valid because dialog.run blocks
 * until the window is closed.
 */
#include "gtk/OrganizeFavoritesDialog.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "favorites/CFavorites.h"
#include "gtk/AddressDialogText.h"
#include "gtk/FavoritesTreeView.h"
#include "platform/Guard.h"
#include "platform/PlatformServices.h"
#include "windows/CMainFrame.h"

namespace velvane {
namespace {

// Replaces only the first "%1" in pattern, and leaves it unchanged when there is none; for example
// "Delete %1?" with "News" gives "Delete News?".
std::string fillIn(std::string pattern, const std::string& text) {
    if (const auto at = pattern.find("%1"); at != std::string::npos) pattern.replace(at, 2, text);
    return pattern;
}

}  // namespace

void OrganizeFavoritesDialog::run(Gtk::Window* parent, CMainFrame& frame) {
    Gtk::Dialog dialog(AddressDialogText::valid(str(ids::OrganizeFavoritesTitle)), true);
    if (parent) dialog.set_transient_for(*parent);
    dialog.set_default_size(520, 420);
    dialog.set_name("organize-favorites");
    FavoritesTreeView view(frame.favoritesTree());
    view.set_shadow_type(Gtk::SHADOW_IN);
    IDialogs& dialogs = frame.platform().dialogs;
    FavoritesTree& tree = view.model();

    Gtk::Box buttons(Gtk::ORIENTATION_VERTICAL, 6);
    std::vector<Gtk::Button*> needSelection;
    const auto addButton = [&](int caption, const char* name, bool selection,
                               std::function<void(int node)> act) {
        // Managed buttons belong to the box they are packed into, so nothing here deletes them.
        auto* button =
            Gtk::make_managed<Gtk::Button>(AddressDialogText::mnemonic(str(caption)), true);
        button->set_name(name);
        // The action is moved into the click handler, which keeps its own copy after addButton
        // returns.
        button->signal_clicked().connect([&view, act = std::move(act)] {
            guard("organize favorites", [&] {
                act(view.selectedNode());
                view.refresh();
            });
        });
        buttons.pack_start(*button, Gtk::PACK_SHRINK);
        if (selection) needSelection.push_back(button);
    };
    addButton(ids::OrganizeCreateFolder, "create-folder", false, [&](int node) {
        const FavoritesTree::Node* entry = tree.node(node);
        int parent = FavoritesTree::kRoot;
        // A selected folder takes the new folder; a selected item puts it beside itself in its
        // parent; with nothing selected it goes under the root.
        if (entry) parent = entry->kind == FavoritesTree::Kind::Folder ? node : entry->parent;
        const auto name = dialogs.input(str(ids::OrganizeFavoritesTitle), str(ids::NewFolderName),
                                        str(ids::NewFolderDefault));
        // An empty result from input means the prompt was cancelled, so nothing is created.
        if (!name) return;
        if (const auto made = tree.createFolder(parent, *name)) {
            view.refresh();
            // An empty path means the new folder is not shown in the view, and the view is not
            // expanded or selected.
            if (const Gtk::TreePath path = view.pathOf(*made); !path.empty()) {
                view.tree().expand_to_path(path);
                view.tree().get_selection()->select(path);
            }
        }
    });
    addButton(ids::OrganizeRename, "rename", true, [&](int node) {
        const FavoritesTree::Node* entry = tree.node(node);
        if (!entry) return;
        // The current name is offered as the default text, and a cancelled prompt leaves the entry
        // unchanged.
        if (const auto name = dialogs.input(str(ids::OrganizeFavoritesTitle),
                                            str(ids::FavoriteNewName), entry->name))
            tree.rename(node, *name);
    });
    addButton(ids::OrganizeMove, "move", true, [&](int node) {
        const FavoritesTree::Node* entry = tree.node(node);
        if (!entry) return;
        const auto folder = dialogs.chooseFolder(fillIn(str(ids::MoveToWhichFolder), entry->name),
                                                 frame.favorites().folder().favorites());
        if (folder) tree.moveToFolder(node, *folder);
    });
    addButton(ids::OrganizeDelete, "delete", true, [&](int node) {
        const FavoritesTree::Node* entry = tree.node(node);
        if (!entry) return;
        // A folder asks in remove(); an item asks here, as a window of its own does.
        if (entry->kind == FavoritesTree::Kind::Item &&
            dialogs.messageBox(fillIn(str(ids::DeleteFavoriteQuestion), entry->name),
                               str(ids::AppTitle),
                               MessageBox::YesNo | MessageBox::IconQuestion) != MessageBox::IdYes)
            return;
        tree.remove(node);
    });
    const auto updateButtons = [&] {
        const bool selected = tree.node(view.selectedNode()) != nullptr;
        for (Gtk::Button* button : needSelection) button->set_sensitive(selected);
    };
    view.tree().get_selection()->signal_changed().connect(updateButtons);
    // Called once here so the buttons start in the right state before any selection change fires.
    updateButtons();

    Gtk::Box row(Gtk::ORIENTATION_HORIZONTAL, 8);
    row.set_border_width(8);
    row.pack_start(view, Gtk::PACK_EXPAND_WIDGET);
    row.pack_start(buttons, Gtk::PACK_SHRINK);
    dialog.get_content_area()->pack_start(row, Gtk::PACK_EXPAND_WIDGET);
    dialog.add_button(AddressDialogText::mnemonic(str(ids::OrganizeClose)), Gtk::RESPONSE_CLOSE);
    dialog.show_all();
    // Blocks until the window is closed; the Close button is the only response the dialog has.
    dialog.run();
}

}  // namespace velvane
