/*
 * Puts a row of command buttons into a GTK tool bar and keeps them in step with a command table.
 * build turns catalogue indices into tool items, and buttons_ owns one Button record per item. The
 * signal handlers point into those records. attach starts a 300 ms poll that calls updateStates,
 * which sets each button's sensitivity from the table and picks its image through showImage.
 * Pointer enter and leave events also go through showImage, via the hot flag. detach or the
 * destructor stops the poll, and clicks reach the sink only while one is attached.
 */
#include "gtk/ToolBarView.h"

#include "platform/Guard.h"
#include "ui/CommandLabel.h"
#include "ui/CommandSink.h"
#include "ui/CommandTable.h"

namespace velvane {

ToolBarView::ToolBarView() {
    set_name("main-tool-bar");
    set_show_arrow(true);
    get_style_context()->add_class("velvane-toolbar");
}

ToolBarView::~ToolBarView() {
    // The timer's lambda captures this, so it must be cut before the object goes away.
    timer_.disconnect();
}

void ToolBarView::attach(const CommandTable& table, CommandSink& sink) {
    table_ = &table;
    sink_ = &sink;
    // Returning true keeps the timeout alive, so states are polled every 300 ms until the
    // connection is cut.
    timer_ = Glib::signal_timeout().connect(
        [this] {
            updateStates();
            return true;
        },
        300);
}

void ToolBarView::detach() {
    timer_.disconnect();
    // With no table, updateStates disables every command button; with no sink, clicks do nothing.
    table_ = nullptr;
    sink_ = nullptr;
}

void ToolBarView::loadImages(const std::string& skinFolder, const std::string& skinName,
                             const ToolBarLook& look) {
    colour_ = SkinImages::load(skinFolder, skinName, look.colourStrip());
    grey_ = SkinImages::load(skinFolder, skinName, look.greyStrip());
    // A skin with only one of the two strips still shows images.
    if (grey_.empty()) grey_ = colour_;
    if (colour_.empty()) colour_ = grey_;
}

void ToolBarView::build(const std::vector<int>& buttons, const ToolBarLook& look) {
    look_ = look;
    // Each old item leaves the tool bar before its record is freed, because the handlers hold raw
    // pointers into those records.
    for (auto& button : buttons_) remove(*button->item);
    buttons_.clear();
    switch (look.text) {
        case ToolBarText::None:
            set_toolbar_style(Gtk::TOOLBAR_ICONS);
            break;
        case ToolBarText::Below:
            set_toolbar_style(Gtk::TOOLBAR_BOTH);
            break;
        case ToolBarText::SelectiveRight:
            set_toolbar_style(Gtk::TOOLBAR_BOTH_HORIZ);
            break;
    }
    for (int index : buttons) {
        const ToolButtonInfo& info = ToolBarCatalogue::at(index);
        auto button = std::make_unique<Button>();
        button->command = info.command;
        button->image = info.image;
        if (info.separator()) {
            button->item = Gtk::make_managed<Gtk::SeparatorToolItem>();
        } else {
            button->picture = Gtk::make_managed<Gtk::Image>();
            const std::string label = ToolBarCatalogue::label(index);
            Gtk::ToolButton* tool = nullptr;
            // A drop-down arrow appears only when the catalogue asks for one and hasDropDown is
            // unset or agrees for this command.
            if (info.dropDown && (!hasDropDown || hasDropDown(info.command))) {
                auto* menuButton = Gtk::make_managed<Gtk::MenuToolButton>(*button->picture, label);
                button->menu = std::make_unique<Gtk::Menu>();
                // The Button is held by unique_ptr, so its address stays the same when buttons_
                // grows, and the captured pointer stays valid.
                Button* raw = button.get();
                menuButton->signal_show_menu().connect([this, raw] {
                    if (fillDropDown)
                        guard("ToolBarView drop-down",
                              [&] { fillDropDown(*raw->menu, raw->command); });
                    // The menu is shown after filling so that items added by the filler become
                    // visible.
                    raw->menu->show_all();
                });
                menuButton->set_menu(*button->menu);
                tool = menuButton;
            } else {
                tool = Gtk::make_managed<Gtk::ToolButton>(*button->picture, label);
            }
            tool->set_name("tool-" + std::to_string(info.command));
            tool->set_tooltip_text(label);
            // In TOOLBAR_BOTH_HORIZ style, GTK shows the label beside the icon only for items
            // marked important.
            tool->set_is_important(look.showsLabel(info));
            const int id = info.command;
            tool->signal_clicked().connect([this, id] {
                if (sink_) guard("ToolBarView button", [&] { sink_->onCommand(id); });
            });
            // Hovering sets hot so the coloured strip shows under the pointer. Returning false
            // lets GTK's own crossing handling run as well.
            if (auto* inner = dynamic_cast<Gtk::Widget*>(tool->get_child())) {
                Button* raw = button.get();
                inner->add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
                inner->signal_enter_notify_event().connect([this, raw](GdkEventCrossing*) {
                    raw->hot = true;
                    showImage(*raw);
                    return false;
                });
                inner->signal_leave_notify_event().connect([this, raw](GdkEventCrossing*) {
                    raw->hot = false;
                    showImage(*raw);
                    return false;
                });
            }
            // With labels below, the button gets the look's fixed width. A label shown beside the
            // icon gets width -1, so the label sets the width. Icon-only buttons get both fixed
            // sizes.
            if (look.text == ToolBarText::Below || look.showsLabel(info)) {
                tool->set_size_request(look.text == ToolBarText::Below ? look.buttonWidth() : -1,
                                       look.buttonHeight());
            } else {
                tool->set_size_request(look.buttonWidth(), look.buttonHeight());
            }
            button->item = tool;
        }
        append(*button->item);
        buttons_.push_back(std::move(button));
    }
    show_all_children();
    // New buttons get their sensitivity and images at once instead of on the next timer tick.
    updateStates();
}

void ToolBarView::showImage(Button& button) {
    if (!button.picture) return;
    const bool enabled = button.item->get_sensitive();
    // Disabled always uses grey. For an enabled button with look_.colour false, the image is grey
    // at rest and coloured while hot.
    const SkinImages& strip = !enabled ? grey_ : (button.hot || look_.colour) ? colour_ : grey_;
    const auto image = strip.image(button.image);
    if (image) {
        // The comparison avoids resetting the same pixbuf on every 300 ms tick.
        if (button.picture->get_pixbuf() != image) button.picture->set(image);
    } else {
        button.picture->clear();
    }
}

void ToolBarView::updateStates() {
    for (auto& button : buttons_) {
        // Entries with command 0 are skipped and keep their initial state.
        if (button->command == 0) continue;
        const bool enabled =
            table_ && table_->isRegistered(button->command) && table_->isEnabled(button->command);
        // Sensitivity is only written when it changes, so unchanged buttons are not redrawn on
        // each poll.
        if (button->item->get_sensitive() != enabled) button->item->set_sensitive(enabled);
        showImage(*button);
    }
}

std::vector<int> ToolBarView::commands() const {
    std::vector<int> ids;
    // Separators contribute their command value too, so the result has one id per item.
    for (const auto& button : buttons_) ids.push_back(button->command);
    return ids;
}

Glib::RefPtr<Gdk::Pixbuf> ToolBarView::imageOf(int command) const {
    for (const auto& button : buttons_)
        if (button->command == command && button->picture) return button->picture->get_pixbuf();
    return {};
}

}  // namespace velvane
