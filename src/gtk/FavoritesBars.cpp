/*
 * Fills the Links Bar and Favorites Bar toolbars from the button lists of CFavorites and keeps
 * them in step with it. attach installs the model's rebuilt callback and dialog hooks. Each
 * rebuilt call then empties and refills both bars, replaces the folder menus and recreates the
 * directory monitors. A folder button gets a drop-down menu that is filled the first time it
 * shows, and its submenus are filled the same way. Page buttons and menu items send their command
 * id to the frame. Monitors report file events back to the model through markChanged. detach
 * clears the hooks and pointers, and the destructor calls it.
 */
#include "gtk/FavoritesBars.h"

#include "app/settings/AppSettings.h"
#include "favorites/AddFavoriteModel.h"
#include "favorites/AddUrlHereModel.h"
#include "gtk/AddressDialogText.h"
#include "gtk/FavoriteDialogs.h"
#include "gtk/MenuIcon.h"
#include "platform/Guard.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "windows/CMainFrame.h"

namespace velvane {
namespace {

using Text = AddressDialogText;

// Collapses each "&&" to "&" and keeps a single "&" as it is. For example, "A&&B" and "A&B" both
// become "A&B".
Glib::ustring mnemonicFree(const std::string& caption) {
    // Captions keep "&" literal as "&&" for menus; buttons show the name as it is.
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&') ++i;
        shown.push_back(caption[i]);
    }
    return Text::valid(shown);
}

}  // namespace

FavoritesBars::FavoritesBars() {
    linksBar_.set_name("links-bar");
    favoritesBar_.set_name("favorites-bar");
    for (Gtk::Toolbar* bar : {&linksBar_, &favoritesBar_}) {
        bar->set_toolbar_style(Gtk::TOOLBAR_BOTH_HORIZ);
        bar->set_icon_size(Gtk::ICON_SIZE_MENU);
        // Shown by the band layout only while it has buttons.
        bar->set_no_show_all(true);
    }
}

FavoritesBars::~FavoritesBars() {
    detach();
}

// Clears the model's callback into this object, then both pointers. Every later handler tests
// favorites_ or frame_ before use.
void FavoritesBars::detach() {
    if (favorites_) favorites_->views.rebuilt = nullptr;
    favorites_ = nullptr;
    frame_ = nullptr;
}

// The dialog hooks capture window by reference, so the window must outlive them.
void FavoritesBars::attach(CMainFrame& frame, Gtk::Window& window) {
    frame_ = &frame;
    favorites_ = &frame.favorites();
    favorites_->views.rebuilt = [this](CFavorites::Change change) { rebuilt(change); };
    // A command chosen on a folder's menu item closes the open menus.
    itemMenu_.chosen = [this] {
        for (const auto& menu : menus_) menu->popdown();
    };
    favorites_->dialogs.addFavorite = [&window](AddFavoriteModel& model) {
        return FavoriteDialogs::addFavorite(&window, model);
    };
    favorites_->dialogs.addUrlHere = [&window](AddUrlHereModel& model) {
        return FavoriteDialogs::addUrlHere(&window, model);
    };
    // The folder is created if needed before the first rebuild reads it.
    favorites_->folder().ensureExists();
    favorites_->rebuild();
}

void FavoritesBars::setImages(Glib::RefPtr<Gdk::Pixbuf> folder, Glib::RefPtr<Gdk::Pixbuf> page) {
    folderImage_ = std::move(folder);
    pageImage_ = std::move(page);
    // Before attach there is nothing to fill from, so the images are only stored.
    if (favorites_) rebuilt(CFavorites::Change::Changed);
}

void FavoritesBars::rebuilt(CFavorites::Change) {
    // The old menus go after the buttons that hold them.
    const auto oldMenus = std::move(menus_);
    // filled_ holds pointers to the old menus, so it is emptied with them.
    menus_.clear();
    filled_.clear();
    fillBar(linksBar_, favorites_->menus().linksBar());
    fillBar(favoritesBar_, favorites_->menus().favoritesBar());
    // Every old monitor is dropped. The bar folders are watched again here, and menu folders are
    // watched again when their menus fill.
    monitors_.clear();
    watch(favorites_->folder().favorites());
    if (!favorites_->linksFolder().empty()) watch(favorites_->linksFolder());
    if (refilled) refilled();
}

void FavoritesBars::fillBar(Gtk::Toolbar& bar, const std::vector<FavoriteButton>& buttons) {
    // The bars' children were created with new and are not managed, so each is removed and deleted
    // by hand.
    for (Gtk::Widget* child : bar.get_children()) {
        bar.remove(*child);
        delete child;
    }
    // In compact mode the buttons get no icons at all.
    const bool compact = frame_->settings().compactFavBar != 0;
    for (const FavoriteButton& button : buttons) {
        Gtk::ToolButton* tool = nullptr;
        if (button.kind == FavoriteButton::Kind::Folder) {
            auto* dropDown = new Gtk::MenuToolButton(mnemonicFree(button.caption));
            // Marker 0 gives no menu, and the drop-down then has nothing to open.
            if (Gtk::Menu* menu = folderMenu(button.marker)) dropDown->set_menu(*menu);
            // The button itself opens the menu too, as a folder has no page of its own.
            dropDown->signal_clicked().connect([dropDown] {
                if (Gtk::Menu* menu = dropDown->get_menu())
                    menu->popup_at_widget(dropDown, Gdk::GRAVITY_SOUTH_WEST,
                                          Gdk::GRAVITY_NORTH_WEST, nullptr);
            });
            tool = dropDown;
        } else {
            tool = new Gtk::ToolButton(mnemonicFree(button.caption));
            const int id = button.id;
            tool->signal_clicked().connect([this, id] {
                guard("favorites bar", [&] {
                    // Id 0 stands for no command and is ignored.
                    if (frame_ && id) frame_->onCommand(id);
                });
            });
            // The right-click menu is attached to the button's inner widget, not to the tool item.
            if (Gtk::Widget* inner = tool->get_child()) itemMenu_.attach(*inner, id);
            // On the item itself, where the pointer and a reader find it.
            if (!button.tooltip.empty())
                tool->Gtk::Widget::set_tooltip_text(Text::valid(button.tooltip));
        }
        if (!compact) {
            const bool folder = button.kind == FavoriteButton::Kind::Folder;
            // The skin image wins; without one the theme icon name is used.
            if (const auto& image = folder ? folderImage_ : pageImage_)
                tool->set_icon_widget(*Gtk::make_managed<Gtk::Image>(image));
            else
                tool->set_icon_name(folder ? kFolderIcon : kPageIcon);
        }
        // In TOOLBAR_BOTH_HORIZ style only important items show their label beside the icon.
        tool->set_is_important(true);
        bar.append(*tool);
    }
    // The bar itself is shown by the band layout.
    for (Gtk::Widget* child : bar.get_children()) child->show_all();
}

// Each menu is owned by menus_, including submenus created while a parent menu fills, until the
// next rebuild.
Gtk::Menu* FavoritesBars::folderMenu(int marker) {
    if (marker == 0) return nullptr;
    menus_.push_back(std::make_unique<Gtk::Menu>());
    Gtk::Menu* menu = menus_.back().get();
    menu->signal_show().connect([this, menu, marker] {
        // insert fails for a menu already filled, so a menu is filled once per rebuild however
        // often it opens.
        if (!filled_.insert(menu).second) return;
        guard("favorites menu", [&] { fillMenu(*menu, marker); });
    });
    return menu;
}

void FavoritesBars::fillMenu(Gtk::Menu& menu, int marker) {
    // The folder behind an opened menu is watched too, so its changes are reported.
    if (const auto folder = favorites_->menus().markerFolder(marker)) watch(*folder);
    for (const MenuItem& item : favorites_->menus().folderItems(marker)) {
        if (item.kind == MenuItem::Kind::Separator) {
            menu.append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
            continue;
        }
        auto* widget = Gtk::manage(new Gtk::MenuItem(mnemonicFree(item.caption)));
        if (item.kind == MenuItem::Kind::Submenu) {
            if (Gtk::Menu* submenu = folderMenu(item.id)) widget->set_submenu(*submenu);
            addMenuIcon(*widget, folderImage_, kFolderIcon);
        } else {
            const int id = item.id;
            // Sensitivity is fixed when the menu first fills. Id 0 and disabled commands give
            // greyed items.
            widget->set_sensitive(id != 0 && frame_->commands().isEnabled(id));
            itemMenu_.attach(*widget, id);
            // Only ids in the favourite-item range get the page icon.
            if (id >= cmd::FavoriteItemBase && id < cmd::FavoriteItemBase + cmd::FavoriteItemCount)
                addMenuIcon(*widget, pageImage_, kPageIcon);
            widget->signal_activate().connect([this, id] {
                guard("favorites menu", [&] {
                    if (frame_) frame_->onCommand(id);
                });
            });
        }
        menu.append(*widget);
    }
    menu.show_all();
}

// A folder that cannot be monitored is logged and skipped; the bars still work, but without
// updates from that folder.
void FavoritesBars::watch(const std::string& folder) {
    try {
        auto monitor = Gio::File::create_for_path(folder)->monitor_directory();
        monitor->signal_changed().connect([this](const Glib::RefPtr<Gio::File>&,
                                                 const Glib::RefPtr<Gio::File>&,
                                                 Gio::FileMonitorEvent event) {
            // These two event kinds are skipped. Any other event marks the favourites changed.
            if (event == Gio::FILE_MONITOR_EVENT_CHANGES_DONE_HINT ||
                event == Gio::FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED)
                return;
            if (favorites_) favorites_->markChanged(CFavorites::Change::Changed);
        });
        monitors_.push_back(monitor);
    } catch (const Glib::Error& error) {
        Log::warning("favorites", "cannot watch " + folder + ": " + std::string(error.what()));
    }
}

}  // namespace velvane
