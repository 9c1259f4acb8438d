/*
 * A scrolled GTK view over a FavoritesTree. Each store row holds its model node id, and a folder
 * that is not loaded holds a placeholder row with id -1 until its first expansion. refresh
 * rebuilds the store from scratch, reopens the folders remembered by path and restores the
 * selection by node id. The model's reloaded callback and the menu actions call refresh.
 * Activations, right clicks, context menus and drops go to the model, which decides every move or
 * copy. detach drops the model, after which every handler returns early.
 */
#include "gtk/FavoritesTreeView.h"

#include "gtk/AddressDialogText.h"
#include "gtk/MenuIcon.h"
#include "platform/Guard.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

// GDK numbers the primary mouse button 1 and the secondary button 3.
constexpr guint kLeftButton = 1;
constexpr guint kRightButton = 3;
// Rows dragged inside the tree carry the tree's own row target.
const char* const kRowTarget = "GTK_TREE_MODEL_ROW";

}  // namespace

// The model must be non-null here, since its reloaded callback is set before the first fill.
FavoritesTreeView::FavoritesTreeView(std::unique_ptr<FavoritesTree> model)
    : model_(std::move(model)), store_(Gtk::TreeStore::create(columns_)) {
    tree_.set_model(store_);
    tree_.set_headers_visible(false);
    tree_.set_enable_search(true);
    tree_.set_search_column(columns_.text);
    // A single click activates a row, which opens a page or toggles a folder in clickRow.
    tree_.set_activate_on_single_click(true);
    auto* column = Gtk::make_managed<Gtk::TreeViewColumn>();
    auto* icon = Gtk::make_managed<Gtk::CellRendererPixbuf>();
    column->pack_start(*icon, false);
    column->add_attribute(icon->property_icon_name(), columns_.icon);
    auto* text = Gtk::make_managed<Gtk::CellRendererText>();
    text->property_ellipsize() = Pango::ELLIPSIZE_END;
    column->pack_start(*text, true);
    column->add_attribute(text->property_text(), columns_.text);
    column->add_attribute(text->property_weight(), columns_.weight);
    tree_.append_column(*column);

    tree_.signal_row_activated().connect(sigc::mem_fun(*this, &FavoritesTreeView::onRowActivated));
    // Runs before the default handler, so a placeholder is replaced by real rows before the folder
    // opens.
    tree_.signal_test_expand_row().connect(
        [this](const Gtk::TreeModel::iterator& row, const Gtk::TreePath&) {
            guard("favorites side bar", [&] {
                if (model_) fillFolder(row);
            });
            return false;
        },
        false);
    // The open folders are kept by path, so that they open again after a reload.
    tree_.signal_row_expanded().connect(
        [this](const Gtk::TreeModel::iterator& row, const Gtk::TreePath&) {
            if (!model_) return;
            if (const FavoritesTree::Node* entry = model_->node((*row)[columns_.node]))
                openFolders_.insert(entry->path);
        });
    tree_.signal_row_collapsed().connect(
        [this](const Gtk::TreeModel::iterator& row, const Gtk::TreePath&) {
            if (!model_) return;
            if (const FavoritesTree::Node* entry = model_->node((*row)[columns_.node]))
                openFolders_.erase(entry->path);
        });
    tree_.signal_button_press_event().connect(
        sigc::mem_fun(*this, &FavoritesTreeView::onButtonPress), false);
    // filling_ keeps refresh from putting status text for a selection it restores.
    tree_.get_selection()->signal_changed().connect([this] {
        if (filling_ || !showStatus || !model_) return;
        const int node = selectedNode();
        if (node >= 0) showStatus(model_->statusText(node));
    });

    const std::vector<Gtk::TargetEntry> targets{
        Gtk::TargetEntry(kRowTarget, Gtk::TARGET_SAME_WIDGET)};
    // TARGET_SAME_WIDGET limits the row target to drags within this tree.
    tree_.enable_model_drag_source(targets, Gdk::BUTTON1_MASK, Gdk::ACTION_MOVE | Gdk::ACTION_COPY);
    tree_.enable_model_drag_dest(targets, Gdk::ACTION_MOVE | Gdk::ACTION_COPY);
    // The source path is remembered here, because the drop handler reads it instead of the
    // selection data.
    tree_.signal_drag_begin().connect([this](const Glib::RefPtr<Gdk::DragContext>&) {
        const auto selected = tree_.get_selection()->get_selected();
        dragged_ = selected ? store_->get_path(selected) : Gtk::TreePath();
    });
    tree_.signal_drag_data_received().connect(
        sigc::mem_fun(*this, &FavoritesTreeView::onDragReceived), false);

    model_->reloaded = [this] { refresh(); };
    set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    add(tree_);
    refresh();
}

// The model's callback would reach a destroyed view, so it is cleared when the model is still
// held.
FavoritesTreeView::~FavoritesTreeView() {
    if (model_) model_->reloaded = nullptr;
}

// Drops the menu, the rows and the model in that order. Every handler checks model_, so the view
// stays inert afterwards.
void FavoritesTreeView::detach() {
    rowMenu_.reset();
    store_->clear();
    model_.reset();
}

void FavoritesTreeView::reload() {
    if (!model_) return;
    model_->load();
    refresh();
}

// The selected node id is taken before the store is cleared. The tree is detached from the store
// while rows are added and attached again before folders are reopened, since expanding needs the
// model in place.
void FavoritesTreeView::refresh() {
    if (!model_) return;
    const int selected = selectedNode();
    filling_ = true;
    tree_.unset_model();
    store_->clear();
    fillRows(store_->children(), FavoritesTree::kRoot);
    tree_.set_model(store_);
    openRemembered(store_->children());
    // If the old node is no longer in the store, pathOf returns an empty path and nothing is
    // selected.
    if (const Gtk::TreePath path = pathOf(selected); !path.empty())
        tree_.get_selection()->select(path);
    filling_ = false;
}

void FavoritesTreeView::fillRows(const Gtk::TreeNodeChildren& rows, int folder) {
    for (int node : model_->shownChildren(folder)) setRow(*store_->append(rows), node);
}

// Assumes node names an existing entry. A loaded folder is filled at once, recursively.
void FavoritesTreeView::setRow(const Gtk::TreeRow& row, int node) {
    const FavoritesTree::Node* entry = model_->node(node);
    const bool folder = entry->kind == FavoritesTree::Kind::Folder;
    row[columns_.text] = AddressDialogText::valid(entry->name);
    row[columns_.icon] = folder ? kFolderIcon : kPageIcon;
    row[columns_.weight] = model_->isStartFolder(node) ? Pango::WEIGHT_BOLD : Pango::WEIGHT_NORMAL;
    row[columns_.node] = node;
    if (!folder) return;
    if (entry->loaded) {
        fillRows(row.children(), node);
    } else {
        // A placeholder, so that the folder can be opened before its children are read.
        (*store_->append(row.children()))[columns_.node] = -1;
    }
}

// Acts only when the first child is the -1 placeholder. A folder already filled, or one with no
// child rows, is left alone.
void FavoritesTreeView::fillFolder(const Gtk::TreeModel::iterator& row) {
    const auto children = row->children();
    if (children.empty() || (*children.begin())[columns_.node] >= 0) return;
    const int folder = (*row)[columns_.node];
    store_->erase(children.begin());
    fillRows(row->children(), folder);
}

// expand_row emits test-expand-row, so placeholders are replaced before the recursion walks a
// row's children. A nested folder reopens only if every folder above it is open too.
void FavoritesTreeView::openRemembered(const Gtk::TreeNodeChildren& rows) {
    for (const auto& row : rows) {
        const FavoritesTree::Node* entry = model_->node(row[columns_.node]);
        if (!entry || entry->kind != FavoritesTree::Kind::Folder ||
            openFolders_.count(entry->path) == 0)
            continue;
        tree_.expand_row(store_->get_path(row), false);
        openRemembered(row.children());
    }
}

// Returns -1 when the path names no row.
int FavoritesTreeView::nodeAt(const Gtk::TreePath& path) const {
    const auto row = store_->get_iter(path);
    return row ? static_cast<int>((*row)[columns_.node]) : -1;
}

// get_selection is not const, hence the cast.
int FavoritesTreeView::selectedNode() const {
    const auto row = const_cast<Gtk::TreeView&>(tree_).get_selection()->get_selected();
    return row ? static_cast<int>((*row)[columns_.node]) : -1;
}

// Searches the whole store and stops at the first row holding the node; an empty path means no row
// does.
Gtk::TreePath FavoritesTreeView::pathOf(int node) const {
    Gtk::TreePath found;
    if (node < 0) return found;
    store_->foreach_iter([&](const Gtk::TreeModel::iterator& row) {
        if ((*row)[columns_.node] != node) return false;
        found = store_->get_path(row);
        return true;
    });
    return found;
}

void FavoritesTreeView::onRowActivated(const Gtk::TreePath& path, Gtk::TreeViewColumn*) {
    guard("favorites side bar", [&] { clickRow(path, kLeftButton); });
}

// Only a single press of the right button is handled. Returning true stops the default handling,
// so the row under the pointer is selected here by hand.
bool FavoritesTreeView::onButtonPress(GdkEventButton* event) {
    if (event->type != GDK_BUTTON_PRESS || event->button != kRightButton) return false;
    Gtk::TreePath path;
    Gtk::TreeViewColumn* column = nullptr;
    int cellX = 0;
    int cellY = 0;
    // On empty space the menu is the favorites folder's own.
    if (tree_.get_path_at_pos(static_cast<int>(event->x), static_cast<int>(event->y), path, column,
                              cellX, cellY))
        tree_.get_selection()->select(path);
    guard("favorites side bar", [&] {
        if (!model_) return;
        if (path.empty())
            showRowMenu(FavoritesTree::kRoot);
        else
            clickRow(path, kRightButton);
    });
    return true;
}

// The right button opens the row's menu. The left button toggles a folder, or opens a page through
// the model.
void FavoritesTreeView::clickRow(const Gtk::TreePath& path, guint button) {
    if (!model_) return;
    const int node = nodeAt(path);
    const FavoritesTree::Node* entry = model_->node(node);
    if (!entry) return;
    if (button == kRightButton) {
        showRowMenu(node);
        return;
    }
    if (entry->kind == FavoritesTree::Kind::Folder) {
        if (tree_.row_expanded(path))
            tree_.collapse_row(path);
        else
            tree_.expand_row(path, false);
        return;
    }
    model_->open(node, false);
}

// Each call replaces the previous menu, which is destroyed. A node with no menu items shows
// nothing.
void FavoritesTreeView::showRowMenu(int node) {
    const std::vector<MenuItem> items = model_->contextMenu(node);
    if (items.empty()) return;
    rowMenu_ = std::make_unique<Gtk::Menu>();
    fillMenu(*rowMenu_, items);
    rowMenu_->attach_to_widget(tree_);
    rowMenu_->show_all();
    rowMenu_->popup_at_pointer(nullptr);
}

void FavoritesTreeView::fillMenu(Gtk::Menu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Separator) {
            menu.append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
            continue;
        }
        const Glib::ustring caption = AddressDialogText::mnemonic(item.caption);
        if (item.kind == MenuItem::Kind::Submenu) {
            auto* widget = Gtk::make_managed<Gtk::MenuItem>(caption, true);
            auto* submenu = Gtk::make_managed<Gtk::Menu>();
            fillMenu(*submenu, item.children);
            widget->set_submenu(*submenu);
            // An empty submenu is shown greyed.
            widget->set_sensitive(!item.children.empty());
            menu.append(*widget);
            continue;
        }
        Gtk::MenuItem* widget = nullptr;
        if (item.id == cmd::FolderOnly) {
            auto* check = Gtk::make_managed<Gtk::CheckMenuItem>(caption, true);
            // FolderOnly is a check item whose state comes from the model.
            check->set_active(model_->isChecked(item.id));
            widget = check;
        } else {
            widget = Gtk::make_managed<Gtk::MenuItem>(caption, true);
        }
        widget->set_sensitive(item.id != 0 && model_->isEnabled(item.id));
        const int id = item.id;
        widget->signal_activate().connect([this, id] {
            guard("favorites side bar menu", [&] {
                if (!model_) return;
                model_->run(id);
                // Refreshed after every command, since a command can change the tree.
                refresh();
            });
        });
        menu.append(*widget);
    }
}

// Turns a GTK drop position into a model target and place. For example, a drop before the third
// row of a folder becomes after the second, and a drop before the first row becomes into its
// parent folder. An into-position on a folder drops into it. On a page, into-or-before counts as
// before and into-or-after as after.
bool FavoritesTreeView::dropRow(const Gtk::TreePath& from, const Gtk::TreePath& to,
                                Gtk::TreeViewDropPosition position, bool copy) {
    if (!model_) return false;
    const int dragged = nodeAt(from);
    int target = nodeAt(to);
    const FavoritesTree::Node* onto = model_->node(target);
    if (!model_->node(dragged) || !onto) return false;
    auto place = FavoritesTree::DropPlace::After;
    const bool intoRow = position == Gtk::TREE_VIEW_DROP_INTO_OR_BEFORE ||
                         position == Gtk::TREE_VIEW_DROP_INTO_OR_AFTER;
    if (onto->kind == FavoritesTree::Kind::Folder && intoRow) {
        place = FavoritesTree::DropPlace::Into;
    } else if (position == Gtk::TREE_VIEW_DROP_BEFORE ||
               position == Gtk::TREE_VIEW_DROP_INTO_OR_BEFORE) {
        // Before a row: after the one above it, or first in the folder.
        Gtk::TreePath above = to;
        if (above.prev()) {
            target = nodeAt(above);
        } else {
            target = onto->parent;
            place = FavoritesTree::DropPlace::Into;
        }
    }
    const bool dropped =
        model_->drop(dragged, target, place,
                     copy ? FavoritesTree::DropEffect::Copy : FavoritesTree::DropEffect::Move);
    // The rows are rebuilt only when the model accepted the drop.
    if (dropped) refresh();
    return dropped;
}

void FavoritesTreeView::onDragReceived(const Glib::RefPtr<Gdk::DragContext>& context, int x, int y,
                                       const Gtk::SelectionData&, guint, guint time) {
    // The tree's own handling would move the rows itself; the model decides instead.
    g_signal_stop_emission_by_name(tree_.gobj(), "drag-data-received");
    bool dropped = false;
    guard("favorites side bar drop", [&] {
        Gtk::TreePath to;
        Gtk::TreeViewDropPosition position = Gtk::TREE_VIEW_DROP_AFTER;
        // Without a remembered source row or a row under the pointer, the drop fails.
        if (dragged_.empty() || !tree_.get_dest_row_at_pos(x, y, to, position)) return;
        dropped =
            dropRow(dragged_, to, position, context->get_selected_action() == Gdk::ACTION_COPY);
    });
    dragged_ = Gtk::TreePath();
    // The delete flag is false, so GTK removes nothing itself; the model has already moved or
    // copied the entry.
    context->drag_finish(dropped, false, time);
}

}  // namespace velvane
