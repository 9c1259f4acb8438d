/*
 * Implements the address bar row: the Up and Up-list buttons, the labelled field, a drop-down list
 * of typed addresses, Go and the Go menu. It serves as the view for CAddressController, and attach
 * registers it along with the controller's dialog callbacks. User actions (Enter, Go, Tab, Escape,
 * drops and list picks) go to the controller, which pushes text and items back through setText and
 * setItems. The settingText_ flag marks changes the bar makes itself, so the change and cursor
 * handlers skip them. Before attach or after detach, controller_ is null and those actions do
 * nothing.
 */
#include "gtk/AddressBar.h"

#include <algorithm>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "gtk/AliasDialog.h"
#include "gtk/OpenDialog.h"
#include "gtk/QuickKeyDialog.h"
#include "navigation/CAddressController.h"
#include "platform/Guard.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

constexpr int kListRowHeight = 26;
// The drop-down list grows to its natural height up to this many pixels, then scrolls.
constexpr int kListMaxHeight = 320;

// "A&ddress" becomes "A_ddress"; a literal underscore is doubled.
Glib::ustring mnemonic(const std::string& text) {
    // Text after a tab is dropped first, so "A&ddress\tAlt+D" becomes "A_ddress".
    std::string out;
    for (char c : text.substr(0, text.find('\t'))) {
        if (c == '_') {
            out += "__";
        } else {
            out += c == '&' ? '_' : c;
        }
    }
    return out;
}

// The tooltip part of a command's built-in string ("prompt\ntooltip").
Glib::ustring tooltipOf(int id) {
    // Without a newline the whole string is the tooltip.
    const std::string text = str(id);
    const auto newline = text.find('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

Modifiers modifiersOf(unsigned state) {
    return {(state & GDK_CONTROL_MASK) != 0, (state & GDK_SHIFT_MASK) != 0,
            (state & GDK_MOD1_MASK) != 0};
}

// The modifier keys of the event being handled (a click, an activation).
unsigned currentModifierState() {
    GdkModifierType state{};
    // Outside an event, gtk_get_current_event_state returns false and no modifiers are reported.
    return gtk_get_current_event_state(&state) ? state : 0;
}

Gtk::Image* icon(const char* name) {
    // Managed, so the button that takes it frees it.
    return Gtk::manage(new Gtk::Image(name, Gtk::ICON_SIZE_BUTTON));
}

}  // namespace

AddressBar::AddressBar() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 2) {
    set_border_width(2);
    set_name("address-bar");

    upButton_.set_image(*icon("go-up"));
    upButton_.set_relief(Gtk::RELIEF_NONE);
    upButton_.set_focus_on_click(false);
    // Up goes through runCommand, like the menu command, and does nothing while runCommand is
    // unset.
    upButton_.signal_clicked().connect([this] {
        if (runCommand) runCommand(cmd::Up);
    });
    upListButton_.set_image(*icon("pan-down-symbolic"));
    upListButton_.set_relief(Gtk::RELIEF_NONE);
    upListButton_.set_focus_on_click(false);
    upListButton_.signal_clicked().connect(
        [this] { guard("AddressBar up list", [this] { showUpMenu(); }); });

    label_.set_mnemonic_widget(entry_);
    entry_.set_hexpand(true);
    entry_.set_name("address-entry");
    listButton_.set_image(*icon("pan-down-symbolic"));
    listButton_.set_relief(Gtk::RELIEF_NONE);
    listButton_.set_focus_on_click(false);
    listButton_.signal_clicked().connect([this] { toggleList(); });
    goButton_.set_relief(Gtk::RELIEF_NONE);
    goButton_.set_focus_on_click(false);
    goButton_.signal_clicked().connect([this] { go(currentModifierState()); });
    goMenuButton_.set_image(*icon("pan-down-symbolic"));
    goMenuButton_.set_relief(Gtk::RELIEF_NONE);
    goMenuButton_.set_focus_on_click(false);
    goMenuButton_.set_name("go-menu-button");
    goMenuButton_.signal_clicked().connect([this] {
        guard("AddressBar go menu", [this] {
            if (showGoMenu) showGoMenu(goMenuButton_);
        });
    });

    pack_start(upButton_, Gtk::PACK_SHRINK);
    pack_start(upListButton_, Gtk::PACK_SHRINK);
    pack_start(label_, Gtk::PACK_SHRINK, 4);
    pack_start(entry_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(listButton_, Gtk::PACK_SHRINK);
    pack_start(goButton_, Gtk::PACK_SHRINK);
    pack_start(goMenuButton_, Gtk::PACK_SHRINK);

    // Completion: the logic picks the suggestions, the toolkit shows them.
    completionStore_ = Gtk::ListStore::create(columns_);
    completion_ = Gtk::EntryCompletion::create();
    completion_->set_model(completionStore_);
    completion_->set_text_column(columns_.text);
    // Every row matches, because the store already holds only what the controller chose for the
    // current text; GTK filters nothing out.
    completion_->set_match_func(
        [](const Glib::ustring&, const Gtk::TreeModel::const_iterator&) { return true; });
    completion_->set_inline_completion(true);
    completion_->set_popup_completion(true);
    completion_->set_minimum_key_length(1);
    // Connected before the completion watches the field, so the suggestions are fresh for it.
    entry_.signal_changed().connect(
        [this] { guard("AddressBar::onEntryChanged", [this] { onEntryChanged(); }); });
    entry_.set_completion(completion_);
    entry_.signal_activate().connect([this] { go(currentModifierState()); });

    // The drop-down list of typed addresses.
    listStore_ = Gtk::ListStore::create(columns_);
    listView_.set_model(listStore_);
    listView_.set_headers_visible(false);
    // A single click on a row activates it.
    listView_.set_activate_on_single_click(true);
    listView_.set_enable_search(false);
    listView_.set_name("address-list");
    auto* column = Gtk::manage(new Gtk::TreeViewColumn());
    auto* iconCell = Gtk::manage(new Gtk::CellRendererPixbuf());
    column->pack_start(*iconCell, false);
    column->add_attribute(iconCell->property_pixbuf(), columns_.icon);
    column->pack_start(columns_.text);
    listView_.append_column(*column);
    listView_.signal_row_activated().connect(sigc::mem_fun(*this, &AddressBar::onListRowActivated));
    listView_.signal_cursor_changed().connect([this] { onListCursorChanged(); });
    // Connected before the default handler, so Delete, Tab and Escape are seen before the tree
    // view acts on them.
    listView_.signal_key_press_event().connect(sigc::mem_fun(*this, &AddressBar::onListKeyPress),
                                               false);
    listScroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    // The scroller takes the list's natural height up to kListMaxHeight.
    listScroller_.set_propagate_natural_height(true);
    listScroller_.set_max_content_height(kListMaxHeight);
    listScroller_.add(listView_);
    listScroller_.show_all();
    listPopover_.set_relative_to(entry_);
    listPopover_.set_position(Gtk::POS_BOTTOM);
    listPopover_.add(listScroller_);
    // When the list closes while the window is shown, focus returns to the field without selecting
    // its text, so typing carries on.
    listPopover_.signal_closed().connect([this] {
        if (window_ && window_->get_visible()) entry_.grab_focus_without_selecting();
    });

    // Dropped text replaces the field's own handling of drops.
    std::vector<Gtk::TargetEntry> targets{
        Gtk::TargetEntry("text/plain;charset=utf-8"), Gtk::TargetEntry("UTF8_STRING"),
        Gtk::TargetEntry("text/plain"), Gtk::TargetEntry("text/uri-list")};
    // Only the motion and highlight defaults are set; onDragDataReceived finishes the drop itself.
    entry_.drag_dest_set(targets, Gtk::DEST_DEFAULT_MOTION | Gtk::DEST_DEFAULT_HIGHLIGHT,
                         Gdk::ACTION_COPY | Gdk::ACTION_MOVE | Gdk::ACTION_LINK);
    entry_.signal_drag_data_received().connect(
        sigc::mem_fun(*this, &AddressBar::onDragDataReceived), false);
    // Sets the label, button and tooltip texts once all widgets exist.
    translate();
}

AddressBar::~AddressBar() {
    detach();
}

void AddressBar::detach() {
    // Unregisters from the controller so it no longer calls this view; the destructor relies on
    // it.
    if (controller_) controller_->setView(nullptr);
    controller_ = nullptr;
}

void AddressBar::attach(CAddressController& controller, Gtk::Window& window, IDialogs& dialogs) {
    controller_ = &controller;
    window_ = &window;
    // Connected before the default handlers, so Enter, Tab and Escape in the field are handled
    // before GTK moves the focus.
    window.signal_key_press_event().connect(sigc::mem_fun(*this, &AddressBar::onWindowKeyPress),
                                            false);
    // The controller's dialogs open over this bar's window, and window_ is read when each one
    // opens.
    controller.dialogs.aliases = [this](AliasListModel& model) {
        return AliasDialog::runList(window_, model);
    };
    controller.dialogs.inputAlias = [this](InputAliasModel& model) {
        return AliasDialog::runInput(window_, model);
    };
    controller.dialogs.quickKeys = [this](QuickKeyDialogModel& model) {
        return QuickKeyDialog::run(window_, model);
    };
    controller.dialogs.open = [this, &dialogs](OpenDialogModel& model) {
        return OpenDialog::run(window_, model, dialogs);
    };
    // Registered last, after the dialog callbacks are in place.
    controller.setView(this);
}

void AddressBar::translate() {
    label_.set_text_with_mnemonic(mnemonic(str(ids::AddressLabel)));
    goButton_.set_label(str(ids::GoButton));
    upButton_.set_tooltip_text(tooltipOf(cmd::Up));
    listButton_.set_tooltip_text(tooltipOf(cmd::AddressList));
}

void AddressBar::setSkinImages(Glib::RefPtr<Gdk::Pixbuf> go, Glib::RefPtr<Gdk::Pixbuf> listItem) {
    if (go) {
        goButton_.set_image(*Gtk::make_managed<Gtk::Image>(go));
        goButton_.set_always_show_image(true);
    } else {
        goButton_.set_image(*Gtk::make_managed<Gtk::Image>());
    }
    listItemImage_ = std::move(listItem);
    // Rows already in the list take the new icon too.
    for (auto& row : listStore_->children()) row[columns_.icon] = listItemImage_;
}

// ---- IAddressBarView

std::string AddressBar::text() const {
    return entry_.get_text();
}

void AddressBar::setText(const std::string& text) {
    // Setting the same text is skipped, which keeps the cursor and selection and fires no change
    // signal.
    if (entry_.get_text() == text) return;
    // Keeps onEntryChanged from treating this as typing and refilling the completions.
    settingText_ = true;
    // The field holds UTF-8 only; stray bytes are shown as replacement characters.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    entry_.set_text(valid);
    g_free(valid);
    settingText_ = false;
}

void AddressBar::focus() {
    entry_.grab_focus();
}

bool AddressBar::listOpen() const {
    return listPopover_.get_visible();
}

void AddressBar::toggleList() {
    if (listOpen()) {
        closeList();
    } else {
        openList();
    }
}

void AddressBar::setItems(const std::vector<std::string>& items) {
    // items_ keeps the raw strings and the store the UTF-8-repaired copies, so row i in both is
    // the same item; activation uses the raw one.
    items_ = items;
    // Clearing and refilling the store can move the cursor, and the flag keeps onListCursorChanged
    // from copying a row into the field.
    settingText_ = true;
    listStore_->clear();
    for (const std::string& item : items_) {
        auto row = *listStore_->append();
        row[columns_.icon] = listItemImage_;
        gchar* valid = g_utf8_make_valid(item.data(), static_cast<gssize>(item.size()));
        row[columns_.text] = valid;
        g_free(valid);
    }
    settingText_ = false;
}

void AddressBar::focusPage() {
    if (focusActivePage) focusActivePage();
}

// ---- the drop-down list

void AddressBar::openList() {
    // An empty list never opens.
    if (items_.empty()) return;
    settingText_ = true;
    // At least as wide as the field, and never narrower than 200 pixels.
    listPopover_.set_size_request(std::max(entry_.get_allocated_width(), 200), -1);
    listPopover_.popup();
    listView_.grab_focus();
    // The first entry is highlighted; the field keeps its text until the highlight moves.
    Gtk::TreePath first;
    first.push_back(0);
    listView_.set_cursor(first);
    settingText_ = false;
}

void AddressBar::closeList() {
    listPopover_.popdown();
    listPopover_.hide();
}

int AddressBar::cursorRow() const {
    Gtk::TreePath path;
    Gtk::TreeViewColumn* column = nullptr;
    const_cast<Gtk::TreeView&>(listView_).get_cursor(path, column);
    // Returns -1 unless a row is both under the cursor and selected.
    if (path.empty() || !listView_.get_selection()->is_selected(path)) return -1;
    return path.front();
}

void AddressBar::onListCursorChanged() {
    // The field follows the highlighted entry, so that Tab goes where the highlight is.
    if (settingText_) return;
    const int row = cursorRow();
    if (row < 0 || row >= static_cast<int>(items_.size())) return;
    setText(items_[static_cast<std::size_t>(row)]);
}

void AddressBar::onListRowActivated(const Gtk::TreePath& path, Gtk::TreeViewColumn*) {
    if (path.empty() || path.front() >= static_cast<int>(items_.size())) return;
    // Copied by value so it stays valid even if items_ is replaced while the controller handles
    // the pick.
    const std::string entry = items_[static_cast<std::size_t>(path.front())];
    closeList();
    setText(entry);
    guard("AddressBar::onListRowActivated", [&] {
        if (controller_) controller_->goPicked(entry);
    });
}

bool AddressBar::onListKeyPress(GdkEventKey* event) {
    // Ctrl combinations are left to the tree view, and without a controller nothing is handled
    // here.
    if (!controller_ || (event->state & GDK_CONTROL_MASK)) return false;
    switch (event->keyval) {
        case GDK_KEY_Delete:
        case GDK_KEY_KP_Delete: {
            const int row = cursorRow();
            // Delete with no highlighted row is still consumed.
            if (row < 0) return true;
            int next = -1;
            // The controller returns the row to highlight next; a negative value closes the list.
            guard("AddressBar::onListKeyPress", [&] { next = controller_->onDeleteInList(row); });
            if (next < 0) {
                closeList();
            } else {
                Gtk::TreePath path;
                path.push_back(next);
                listView_.set_cursor(path);
            }
            return true;
        }
        case GDK_KEY_Tab: {
            // The state is read before closeList, so Go sees this Tab's modifiers; the field
            // already holds the highlighted entry.
            const unsigned state = event->state;
            closeList();
            go(state);
            return true;
        }
        case GDK_KEY_Escape:
            closeList();
            return true;
        default:
            return false;
    }
}

// ---- keys, Go and completion

bool AddressBar::onWindowKeyPress(GdkEventKey* event) {
    // Acts only while the field has focus; otherwise the key passes on.
    if (!controller_ || !window_ || window_->get_focus() != &entry_) return false;
    bool consumed = false;
    guard("AddressBar::onWindowKeyPress", [&] {
        switch (event->keyval) {
            case GDK_KEY_Return:
            case GDK_KEY_KP_Enter:
            case GDK_KEY_ISO_Enter:
                // Every modifier combination goes, since Ctrl, Shift and Alt complete the word.
                go(event->state);
                consumed = true;
                return;
            default:
                break;
        }
        // Ctrl+Tab and Ctrl+Escape are left to the window and GTK.
        if (event->state & GDK_CONTROL_MASK) return;
        if (event->keyval == GDK_KEY_Tab) {
            int start = 0, end = 0;
            const int length = static_cast<int>(entry_.get_text_length());
            // An inline completion shows as a selection from the typed text to the end. With "exa"
            // typed and "mple.com" selected, start is 3 and end and length are 11, so Tab moves
            // the cursor to the end and accepts it.
            if (entry_.get_selection_bounds(start, end) && start < end && end == length &&
                start > 0) {
                // Tab takes the completion the field shows.
                entry_.set_position(-1);
                consumed = true;
                return;
            }
            // Otherwise the controller decides whether Tab is used up, knowing whether the list is
            // open.
            consumed = controller_->onTab(entry_.get_text(), listOpen());
        } else if (event->keyval == GDK_KEY_Escape) {
            consumed = controller_->onEscape(entry_.get_text(), listOpen());
        }
    });
    return consumed;
}

void AddressBar::go(unsigned state) {
    guard("AddressBar::go", [&] {
        if (controller_) controller_->go(entry_.get_text(), modifiersOf(state));
    });
}

void AddressBar::onEntryChanged() {
    // Changes made by the bar itself do not refresh the suggestions.
    if (settingText_ || !controller_) return;
    completionStore_->clear();
    // The store is refilled from the controller on every typed change.
    for (const std::string& suggestion : controller_->completions(entry_.get_text())) {
        auto row = *completionStore_->append();
        gchar* valid = g_utf8_make_valid(suggestion.data(), static_cast<gssize>(suggestion.size()));
        row[columns_.text] = valid;
        g_free(valid);
    }
}

// ---- Up drop-down and drops

void AddressBar::showUpMenu() {
    if (!controller_) return;
    const std::vector<std::string> entries = controller_->upEntries();
    // A fresh menu replaces the previous one, which is freed with it; its items are managed by the
    // menu.
    upMenu_ = std::make_unique<Gtk::Menu>();
    for (std::size_t g = 0; g < entries.size(); ++g) {
        gchar* valid = g_utf8_make_valid(entries[g].data(), static_cast<gssize>(entries[g].size()));
        auto* item = Gtk::manage(new Gtk::MenuItem(Glib::ustring(valid)));
        g_free(valid);
        // Item g runs command UpListBase + g, so the command number maps back to entry g.
        const int id = cmd::UpListBase + static_cast<int>(g);
        item->signal_activate().connect([this, id] {
            if (runCommand) runCommand(id);
        });
        upMenu_->append(*item);
    }
    // With no entries the empty menu is built but never shown.
    if (entries.empty()) return;
    upMenu_->show_all();
    upMenu_->popup_at_widget(&upListButton_, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST,
                             nullptr);
}

void AddressBar::onDragDataReceived(const Glib::RefPtr<Gdk::DragContext>& context, int, int,
                                    const Gtk::SelectionData& data, guint, guint time) {
    // The field would insert the text itself; the address logic decides instead.
    g_signal_stop_emission_by_name(entry_.gobj(), "drag-data-received");
    std::string text = data.get_text();
    std::vector<std::string> files;
    // Plain text takes precedence. Otherwise each URI becomes a local file name, and a non-local
    // URI becomes the text only when no file or text was found before it.
    if (text.empty()) {
        for (const Glib::ustring& uri : data.get_uris()) {
            try {
                files.push_back(Glib::filename_from_uri(uri));
            } catch (const Glib::Error&) {
                if (files.empty() && text.empty()) text = uri;
            }
        }
    }
    // Reported as successful without deleting the source data, before the controller acts.
    context->drag_finish(true, false, time);
    guard("AddressBar::onDragDataReceived", [&] {
        if (controller_) controller_->onDrop(text, files);
    });
}

}  // namespace velvane
