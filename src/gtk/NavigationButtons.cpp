/*
 * Back and Forward buttons with history drop-downs that follow the active page of a
 * CWindowManager. attach wires them to the command table, the sink and the window manager, and
 * starts a poll that refreshes sensitivity every kUpdateMs. detach stops the poll and clears the
 * pointers, which leaves every button insensitive. A single step runs the registered command
 * through the sink; longer jumps go to the page engine directly.
 */
#include "gtk/NavigationButtons.h"

#include "app/language/Language.h"
#include "platform/Guard.h"
#include "platform/PageEngine.h"
#include "ui/CommandIds.h"
#include "ui/CommandSink.h"
#include "ui/CommandTable.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CWindowManager.h"

namespace velvane {

namespace {

// The tooltip part of a command's built-in string ("prompt\ntooltip").
Glib::ustring tooltipOf(int id) {
    // Without a newline the whole string is the tooltip; with "a\nb" the tooltip is "b".
    const std::string text = str(id);
    const auto newline = text.find('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

void dressButton(Gtk::Button& button, const char* icon) {
    button.set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
    button.set_relief(Gtk::RELIEF_NONE);
    // Clicking does not move the keyboard focus onto the button.
    button.set_focus_on_click(false);
}

}  // namespace

NavigationButtons::NavigationButtons() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {
    dressButton(back_, "go-previous");
    dressButton(backArrow_, "pan-down-symbolic");
    dressButton(forward_, "go-next");
    dressButton(forwardArrow_, "pan-down-symbolic");
    pack_start(back_, Gtk::PACK_SHRINK);
    pack_start(backArrow_, Gtk::PACK_SHRINK);
    pack_start(forward_, Gtk::PACK_SHRINK);
    pack_start(forwardArrow_, Gtk::PACK_SHRINK);

    back_.signal_clicked().connect([this] { go(false, 1); });
    forward_.signal_clicked().connect([this] { go(true, 1); });
    backArrow_.signal_clicked().connect([this] { openMenu(false); });
    forwardArrow_.signal_clicked().connect([this] { openMenu(true); });
    // Nothing is attached yet, so this makes all four buttons insensitive.
    update();
}

NavigationButtons::~NavigationButtons() {
    // Stops the poll so that it cannot call update on a destroyed object.
    timer_.disconnect();
}

void NavigationButtons::attach(const CommandTable& table, CommandSink& sink,
                               CWindowManager& windows) {
    table_ = &table;
    sink_ = &sink;
    windows_ = &windows;
    translate();
    // The page's history changes with events of its engine the window is not told of; a
    // light poll keeps the buttons in step.
    timer_.disconnect();
    // Any earlier timer is dropped first, so a second attach does not run two polls.
    timer_ = Glib::signal_timeout().connect(
        [this] {
            update();
            return true;
        },
        kUpdateMs);
    update();
}

void NavigationButtons::detach() {
    timer_.disconnect();
    // An open drop-down is closed before the pointers its items would use are cleared.
    if (menu_) menu_->popdown();
    table_ = nullptr;
    sink_ = nullptr;
    windows_ = nullptr;
    // With windows_ null, enabled gives false, so every button turns insensitive.
    update();
}

void NavigationButtons::translate() {
    back_.set_tooltip_text(tooltipOf(cmd::Back));
    forward_.set_tooltip_text(tooltipOf(cmd::Forward));
}

bool NavigationButtons::enabled(bool forward) const {
    if (!windows_) return false;
    return guardOr<bool>("NavigationButtons::enabled", false, [&]() -> bool {
        const int id = forward ? cmd::Forward : cmd::Back;
        const CommandTable& commands = *table_;
        // A registered command's state wins over the page's own navigation states. table_ is set
        // together with windows_, so it is not null here.
        if (commands.isRegistered(id)) return commands.isEnabled(id);
        CChildFrame* page = windows_->activeWindow();
        if (!page) return false;
        return forward ? page->view().nav.forwardEnabled() : page->view().nav.backEnabled();
    });
}

void NavigationButtons::update() {
    const bool back = enabled(false);
    const bool forward = enabled(true);
    // Sensitivity is set only when it changes, since this runs on every poll; each arrow follows
    // its button.
    if (back_.get_sensitive() != back) back_.set_sensitive(back);
    if (backArrow_.get_sensitive() != back) backArrow_.set_sensitive(back);
    if (forward_.get_sensitive() != forward) forward_.set_sensitive(forward);
    if (forwardArrow_.get_sensitive() != forward) forwardArrow_.set_sensitive(forward);
}

std::vector<std::string> NavigationButtons::entries(bool forward) const {
    std::vector<std::string> titles;
    if (!windows_) return titles;
    try {
        CChildFrame* page = windows_->activeWindow();
        if (!page) return titles;
        const IPageEngine& engine = page->view().engine();
        // Takes at most kMenuEntries entries, nearest first; an entry without a title shows its
        // address.
        for (const HistoryEntry& entry :
             forward ? engine.forwardList(kMenuEntries) : engine.backList(kMenuEntries))
            titles.push_back(entry.title.empty() ? entry.url : entry.title);
    } catch (...) {
        // Any failure is logged and yields an empty list, so openMenu shows nothing.
        Log::handlerFailed("NavigationButtons::entries", currentFailure());
        titles.clear();
    }
    return titles;
}

void NavigationButtons::go(bool forward, int steps) {
    if (!windows_ || steps < 1) return;
    guard("NavigationButtons::go", [&] {
        const int id = forward ? cmd::Forward : cmd::Back;
        // One step is the command, with whatever the program does around it.
        if (steps == 1 && table_->isRegistered(id)) {
            sink_->onCommand(id);
        } else if (CChildFrame* page = windows_->activeWindow()) {
            if (forward)
                page->view().engine().goForward(steps);
            else
                page->view().engine().goBack(steps);
        }
    });
    // Refreshes at once instead of waiting up to kUpdateMs for the poll.
    update();
}

Gtk::Menu* NavigationButtons::openMenu(bool forward) {
    const std::vector<std::string> titles = entries(forward);
    if (titles.empty()) return nullptr;
    // Replaces the previous drop-down, which destroys it.
    menu_ = std::make_unique<Gtk::Menu>();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // false turns mnemonics off, so underscores in page titles show as written.
        auto* item = Gtk::manage(new Gtk::MenuItem(titles[i], false));
        if (auto* label = dynamic_cast<Gtk::Label*>(item->get_child())) {
            label->set_ellipsize(Pango::ELLIPSIZE_END);
            label->set_max_width_chars(60);
        }
        // The i-th item from the top goes i + 1 steps, so the third title goes three steps.
        const int steps = static_cast<int>(i) + 1;
        item->signal_activate().connect([this, forward, steps] { go(forward, steps); });
        menu_->append(*item);
    }
    menu_->show_all();
    Gtk::Button& arrow = forward ? forwardArrow_ : backArrow_;
    // Without a realized arrow, the menu is built and returned but not shown.
    if (arrow.get_window()) {
        menu_->popup_at_widget(&arrow, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
    }
    return menu_.get();
}

}  // namespace velvane
