/*
 * Builds the search bar's row of widgets and passes its events to the main frame's search object,
 * for which it also acts as the view. The constructor lays out the combo box, the Search and menu
 * buttons, the engine-button box and the highlight and find buttons. It wires clicks and Enter to
 * run(), which forwards a command id only once attach() has set frame_. A history keyword can be
 * deleted in two ways: onEntryKeyPress while the entry has the keys, or onPopupEvent on the
 * drop-down menu that watchPopup hooks when the list opens. setEngines rebuilds one icon button
 * per engine, and targetAt resolves each drop against the button areas before handing it to the
 * search object.
 */
#include "gtk/SearchBar.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "platform/Guard.h"
#include "search/CSearch.h"
#include "ui/CommandIds.h"
#include "ui/CommandInfo.h"
#include "ui/MenuLayouts.h"
#include "windows/CMainFrame.h"

namespace velvane {
namespace {

// Menu captions without their mnemonic marks and shortcut texts, for tooltips.
std::string plainCaption(std::string_view caption) {
    // Keeps every character up to the first tab and drops each '&'; for example
    // "&Highlight\tCtrl+H" gives "Highlight".
    std::string text;
    for (char c : caption) {
        if (c == '\t') break;
        if (c != '&') text += c;
    }
    return text;
}

// An engine's icon file; a leading ".\" or "./" means the program folder.
std::string iconPath(const std::string& icon, const std::string& programFolder) {
    // rfind at position 0 is a prefix test, and both prefixes are two characters long, so
    // substr(2) removes exactly the prefix. The folder is joined as given, with no separator
    // added: ".\\icons\\g.ico" with folder "/opt/v/" becomes "/opt/v/icons\\g.ico".
    if (icon.rfind(".\\", 0) == 0 || icon.rfind("./", 0) == 0)
        return programFolder + icon.substr(2);
    return icon;
}

}  // namespace

// Each entry pairs a button with its frame index in the strip and a theme icon name, which is used
// when strip.image returns nothing for that index; index 1 is not used here.
void SearchBar::setSkinImages(const SkinImages& strip) {
    const std::pair<Gtk::Button*, std::pair<int, const char*>> buttons[] = {
        {&searchButton_, {0, "edit-find"}},
        {&highlightButton_, {2, "format-text-bold"}},
        {&findButton_, {3, "edit-find-replace"}},
    };
    for (const auto& [button, image] : buttons) {
        if (const auto pixbuf = strip.image(image.first))
            button->set_image(*Gtk::make_managed<Gtk::Image>(pixbuf));
        else
            button->set_image_from_icon_name(image.second, Gtk::ICON_SIZE_MENU);
    }
}

SearchBar::SearchBar() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 2) {
    set_name("search-bar");
    combo_.set_size_request(150, -1);
    searchButton_.set_relief(Gtk::RELIEF_NONE);
    menuButton_.set_image_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_MENU);
    menuButton_.set_relief(Gtk::RELIEF_NONE);
    highlightButton_.set_relief(Gtk::RELIEF_NONE);
    findButton_.set_relief(Gtk::RELIEF_NONE);
    // A default-constructed strip gives the buttons their images at construction; a skin replaces
    // them later by calling setSkinImages again.
    setSkinImages(SkinImages());
    pack_start(combo_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(searchButton_, Gtk::PACK_SHRINK);
    pack_start(menuButton_, Gtk::PACK_SHRINK);
    pack_start(engineBox_, Gtk::PACK_SHRINK);
    pack_start(highlightButton_, Gtk::PACK_SHRINK);
    pack_start(findButton_, Gtk::PACK_SHRINK);

    searchButton_.signal_clicked().connect([this] { run(cmd::Search); });
    menuButton_.signal_clicked().connect([this] { showEngineMenu(); });
    highlightButton_.signal_clicked().connect([this] { run(cmd::HighlightKeyword); });
    findButton_.signal_clicked().connect([this] { run(cmd::FindKeyword); });
    // Enter in the combo's entry runs the same command as the Search button.
    entry().signal_activate().connect([this] { run(cmd::Search); });
    // Connected with after set to false, so this handler runs before the entry's default key
    // handling and can consume Delete.
    entry().signal_key_press_event().connect(sigc::mem_fun(*this, &SearchBar::onEntryKeyPress),
                                             false);
    // The popup's menu is looked up each time the list opens; watchPopup ignores a menu it has
    // already hooked.
    combo_.property_popup_shown().signal_changed().connect([this] {
        if (combo_.property_popup_shown()) watchPopup();
    });

    // Text targets and URI lists are both accepted; onDragDataReceived prefers the text and falls
    // back to the first URI, converted to a filename.
    std::vector<Gtk::TargetEntry> targets{
        Gtk::TargetEntry("text/plain;charset=utf-8"), Gtk::TargetEntry("UTF8_STRING"),
        Gtk::TargetEntry("text/plain"), Gtk::TargetEntry("text/uri-list")};
    drag_dest_set(targets, Gtk::DEST_DEFAULT_ALL, Gdk::ACTION_COPY | Gdk::ACTION_LINK);
    signal_drag_data_received().connect(sigc::mem_fun(*this, &SearchBar::onDragDataReceived));
}

SearchBar::~SearchBar() = default;

// Registers this bar as the search object's view; until this is called, run, the Delete handlers
// and drops do nothing because frame_ is null.
void SearchBar::attach(CMainFrame& frame) {
    frame_ = &frame;
    frame.search().setView(this);
}

// Calling this a second time, or before attach, only resets frame_, because the null check skips
// the search object.
void SearchBar::detach() {
    if (frame_) frame_->search().setView(nullptr);
    frame_ = nullptr;
}

void SearchBar::translate() {
    searchButton_.set_tooltip_text(str(ids::SearchTooltip));
    // The highlight and find tooltips reuse the menu captions of their commands, stripped by
    // plainCaption.
    highlightButton_.set_tooltip_text(plainCaption(commandCaption(cmd::HighlightKeyword)));
    findButton_.set_tooltip_text(plainCaption(commandCaption(cmd::FindKeyword)));
}

void SearchBar::run(int id) {
    // The frame receives the raw command id, including the engine ids built in setEngines; nothing
    // is sent while detached.
    guard("SearchBar::run", [&] {
        if (frame_) frame_->onCommand(id);
    });
}

bool SearchBar::onEntryKeyPress(GdkEventKey* event) {
    // Delete in the open list takes the keyword out of the history.
    if (event->keyval != GDK_KEY_Delete || !frame_ || !combo_.property_popup_shown()) return false;
    const int row = combo_.get_active_row_number();
    if (row < 0) return false;
    // next is the row to make active after the deletion; a negative value leaves the active row as
    // it is.
    const int next = frame_->search().deleteKeyword(row);
    if (next >= 0) combo_.set_active(next);
    return true;
}

void SearchBar::watchPopup() {
    // While the list is open its menu has the keyboard, so Delete is taken there.
    AtkObject* accessible = gtk_combo_box_get_popup_accessible(GTK_COMBO_BOX(combo_.gobj()));
    GtkWidget* menu = accessible && GTK_IS_ACCESSIBLE(accessible)
                          ? gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible))
                          : nullptr;
    // watchedPopup_ keeps a second handler from being connected to the same menu when the list
    // opens again.
    if (!menu || !GTK_IS_MENU_SHELL(menu) || menu == watchedPopup_) return;
    watchedPopup_ = menu;
    // On "event", which comes before "key-press-event": the combo box's own key handler on the
    // menu takes every key there.
    g_signal_connect(menu, "event", G_CALLBACK(&SearchBar::onPopupEvent), this);
}

gboolean SearchBar::onPopupEvent(GtkWidget* menu, GdkEvent* event, gpointer self) {
    // A plain GLib callback, so it is static and gets the bar through self; returning TRUE stops
    // the event, which keeps the menu from also handling Delete.
    if (event->type != GDK_KEY_PRESS) return FALSE;
    const guint key = event->key.keyval;
    if (key != GDK_KEY_Delete && key != GDK_KEY_KP_Delete) return FALSE;
    auto* bar = static_cast<SearchBar*>(self);
    if (!bar->frame_) return FALSE;
    GtkMenuShell* shell = GTK_MENU_SHELL(menu);
    GtkWidget* highlighted = gtk_menu_shell_get_selected_item(shell);
    if (!highlighted) return FALSE;
    // The row is the highlighted item's position among the menu's children, taken as the combo's
    // row number.
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    const int row = g_list_index(items, highlighted);
    g_list_free(items);
    if (row < 0) return FALSE;
    guard("SearchBar::onPopupEvent", [&] {
        const int next = bar->frame_->search().deleteKeyword(row);
        // A negative next closes the menu instead of moving the highlight.
        if (next < 0) {
            gtk_menu_shell_cancel(shell);
            return;
        }
        // The children are fetched again because the deletion changed the list; if next is past
        // the end, g_list_nth_data gives null and no item is highlighted.
        GList* now = gtk_container_get_children(GTK_CONTAINER(menu));
        if (auto* item = static_cast<GtkWidget*>(g_list_nth_data(now, static_cast<guint>(next))))
            gtk_menu_shell_select_item(shell, item);
        g_list_free(now);
    });
    return TRUE;
}

std::string SearchBar::text() const {
    // get_entry is not const on the combo, so const_cast is used; the text is only read.
    return const_cast<Gtk::ComboBoxText&>(combo_).get_entry()->get_text();
}

void SearchBar::setText(const std::string& text) {
    entry().set_text(text);
}

void SearchBar::focus() {
    entry().grab_focus();
}

bool SearchBar::hasFocus() const {
    return const_cast<Gtk::ComboBoxText&>(combo_).get_entry()->has_focus();
}

void SearchBar::setItems(const std::vector<std::string>& items) {
    // The typed text is saved and put back, so rebuilding the history list does not change what
    // the box shows.
    const std::string kept = text();
    combo_.remove_all();
    for (const std::string& item : items) combo_.append(item);
    setText(kept);
}

void SearchBar::setEngines(const SearchEngineList& engines) {
    // Old buttons are unpacked before owned_ frees them, so the box never holds a deleted widget.
    for (auto& [button, index] : engineButtons_) engineBox_.remove(*button);
    engineButtons_.clear();
    owned_.clear();
    const std::string programFolder = frame_ ? frame_->paths().programFolder : std::string();
    const auto& all = engines.engines();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Engines with no icon, or with an icon file that cannot be read at 16x16, get no button
        // but still use up their index i. So with engines A (no icon) and B, B's button runs
        // SearchEngineBase + 1.
        if (all[i].icon.empty()) continue;
        Glib::RefPtr<Gdk::Pixbuf> icon;
        try {
            icon = Gdk::Pixbuf::create_from_file(iconPath(all[i].icon, programFolder), 16, 16);
        } catch (const Glib::Error& error) {
            Log::warning("SearchBar", "engine icon not read: " + all[i].icon);
            continue;
        }
        auto button = std::make_unique<Gtk::Button>();
        auto image = std::make_unique<Gtk::Image>(icon);
        button->set_image(*image);
        button->set_relief(Gtk::RELIEF_NONE);
        button->set_tooltip_text(all[i].name);
        const int id = cmd::SearchEngineBase + static_cast<int>(i);
        button->signal_clicked().connect([this, id] { run(id); });
        engineBox_.pack_start(*button, Gtk::PACK_SHRINK);
        engineButtons_.emplace_back(button.get(), static_cast<int>(i));
        // owned_ keeps the image and the button alive until the next setEngines or until the bar
        // is destroyed; engineButtons_ holds raw pointers to them with the engine index.
        owned_.push_back(std::move(image));
        owned_.push_back(std::move(button));
    }
    // New GTK widgets start hidden, so the box shows them all.
    engineBox_.show_all();
}

void SearchBar::showEngineMenu() {
    if (!frame_) return;
    guard("SearchBar::showEngineMenu", [&] {
        // The search box is marked as the source before the menu opens; if popupMenu is unset,
        // only the source changes.
        frame_->search().setSource(CSearch::Source::SearchBox);
        if (popupMenu) popupMenu(menu_marker::SearchEngines, menuButton_);
    });
}

SearchBarDropTarget SearchBar::targetAt(int x, int y) {
    // x and y are in the bar's coordinates; each widget is tested by translating the point into it
    // and comparing with its allocated size.
    const auto inside = [this, x, y](Gtk::Widget& widget) {
        int wx = 0, wy = 0;
        if (!translate_coordinates(widget, x, y, wx, wy)) return false;
        const Gtk::Allocation area = widget.get_allocation();
        return wx >= 0 && wy >= 0 && wx < area.get_width() && wy < area.get_height();
    };
    // Engine buttons are tried first, then highlight and then find; a point on none of them gives
    // a default-constructed target.
    for (auto& [button, index] : engineButtons_)
        if (inside(*button)) return {SearchBarDropTarget::Kind::Engine, index};
    if (inside(highlightButton_)) return {SearchBarDropTarget::Kind::Highlight, -1};
    if (inside(findButton_)) return {SearchBarDropTarget::Kind::Find, -1};
    return {};
}

void SearchBar::onDragDataReceived(const Glib::RefPtr<Gdk::DragContext>& context, int x, int y,
                                   const Gtk::SelectionData& data, guint, guint time) {
    guard("SearchBar::drop", [&] {
        std::string text = data.get_text();
        if (text.empty()) {
            const auto uris = data.get_uris();
            if (!uris.empty()) {
                text = Glib::filename_from_uri(uris.front());
            }
        }
        // Success is reported only when some text was obtained, and the source data is never
        // deleted; the target is resolved at the drop point.
        context->drag_finish(!text.empty(), false, time);
        if (text.empty() || !frame_) return;
        frame_->search().onDrop(text, targetAt(x, y));
    });
}

}  // namespace velvane
