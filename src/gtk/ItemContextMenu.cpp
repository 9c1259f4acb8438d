/*
 * Shows the right-click menu of a generated menu item or bar button, built afresh each time from
 * frame->itemContextMenu(itemId), and hands the chosen command back to the frame with
 * runItemContextCommand. The frame is fetched through frame_ at each use, so when there is none,
 * no menu appears and no command runs. chosen is called before the command so the owner can close
 * its menus first.
 */
#include "gtk/ItemContextMenu.h"

#include "gtk/AddressDialogText.h"
#include "platform/Guard.h"
#include "platform/PlatformServices.h"
#include "ui/CommandTable.h"
#include "windows/CMainFrame.h"

namespace velvane {
namespace {

constexpr guint kRightButton = 3;

}  // namespace

void ItemContextMenu::attach(Gtk::Widget& widget, int itemId) {
    // A selected menu item shows what it opens in the status bar.
    if (auto* item = dynamic_cast<Gtk::MenuItem*>(&widget)) {
        // select fires when the item is highlighted; an empty status text leaves the status bar as
        // it is.
        item->signal_select().connect([this, itemId] {
            guard("item status text", [&] {
                if (CMainFrame* frame = frame_()) {
                    const std::string text = frame->itemStatusText(itemId);
                    if (!text.empty()) frame->platform().frame.setStatusText(text);
                }
            });
        });
    }
    widget.signal_button_press_event().connect(
        [this, itemId](GdkEventButton* event) {
            // Returning true only when a menu was shown stops the press reaching the widget's own
            // handler; items without a menu keep their normal right-click behaviour.
            if (event->type != GDK_BUTTON_PRESS || event->button != kRightButton) return false;
            bool shown = false;
            guard("item context menu", [&] { shown = show(itemId); });
            return shown;
        },
        false);
}

bool ItemContextMenu::show(int itemId) {
    CMainFrame* frame = frame_();
    if (!frame) return false;
    const std::vector<MenuItem> items = frame->itemContextMenu(itemId);
    if (items.empty()) return false;
    // The new menu replaces, and so destroys, the one shown before.
    menu_ = std::make_unique<Gtk::Menu>();
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Separator) {
            menu_->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
            continue;
        }
        auto* widget =
            Gtk::make_managed<Gtk::MenuItem>(AddressDialogText::mnemonic(item.caption), true);
        // The label is set again as markup wrapped in bold tags, with the caption escaped so
        // characters such as & or < in it stay literal text.
        if (item.bold)
            if (auto* label = dynamic_cast<Gtk::Label*>(widget->get_child()))
                label->set_markup_with_mnemonic(
                    "<b>" + Glib::Markup::escape_text(AddressDialogText::mnemonic(item.caption)) +
                    "</b>");
        const int command = item.id;
        // Commands of the table follow their state; the item's own ones are always there.
        const CommandTable& commands = frame->commands();
        // Only command items with a non-zero id can be chosen. A command the table knows is
        // enabled as the table says, and any other is always enabled.
        widget->set_sensitive(item.kind == MenuItem::Kind::Command && command != 0 &&
                              (!commands.isRegistered(command) || commands.isEnabled(command)));
        widget->signal_activate().connect([this, itemId, command] {
            // The menus close first: the command may open a dialog.
            if (chosen) chosen();
            guard("item context menu", [&] {
                // The frame is fetched again when the item is chosen rather than kept from when
                // the menu was built.
                if (CMainFrame* owner = frame_()) owner->runItemContextCommand(itemId, command);
            });
        });
        menu_->append(*widget);
    }
    menu_->show_all();
    menu_->popup_at_pointer(nullptr);
    return true;
}

}  // namespace velvane
