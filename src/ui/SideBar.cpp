/*
 * Opens, closes and remembers one side panel at a time through the frame view. kPanels maps each
 * panel to its command and to the caption stored in ExpBar. show, hide and toggle keep current_
 * and the settings in step, and whenShown registers a filler that runs after every show.
 * openStored matches ExpBar against captions in the language now in use.
 */
#include "ui/SideBar.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"

namespace velvane {
namespace {

// The width used when ExpWidth holds less than kMinWidth.
constexpr int kDefaultWidth = 200;
constexpr int kMinWidth = 40;

struct PanelEntry {
    IFrameView::SidePanel panel;
    int command;
    int caption;
};

constexpr PanelEntry kPanels[] = {
    {IFrameView::SidePanel::Favorites, cmd::SideBarFavorites, ids::SideBarFavorites},
    {IFrameView::SidePanel::History, cmd::SideBarHistory, ids::SideBarHistory},
};

}  // namespace

SideBar::SideBar(IFrameView& view, AppSettings& settings) : view_(view), settings_(settings) {}

void SideBar::registerCommands(CommandTable& commands) {
    for (const PanelEntry& entry : kPanels) {
        // Copied by value so that each lambda keeps its own panel after the loop moves on.
        const Panel panel = entry.panel;
        commands.registerCommand(
            entry.command, [this, panel] { toggle(panel); },
            [this, panel] { return view_.hasSidePanel(panel); },
            [this, panel] { return current_ == panel; });
    }
}

void SideBar::show(Panel panel) {
    if (!view_.hasSidePanel(panel)) return;
    // The outgoing panel's width is saved before the new panel replaces it.
    if (current_) rememberState();
    // A stored width below 40, such as 0, falls back to 200.
    const int width = settings_.expWidth >= kMinWidth ? settings_.expWidth : kDefaultWidth;
    view_.showSidePanel(panel, width);
    current_ = panel;
    rememberState();
    if (const auto found = fillers_.find(panel); found != fillers_.end() && found->second)
        found->second();
}

void SideBar::whenShown(Panel panel, std::function<void()> fill) {
    fillers_[panel] = std::move(fill);
}

void SideBar::hide() {
    if (!current_) return;
    // The width is saved first, and ExpBar is then cleared below so that a closed bar does not
    // reopen at start.
    rememberState();
    view_.hideSidePanel();
    current_.reset();
    settings_.expBar.clear();
}

void SideBar::toggle(Panel panel) {
    if (current_ == panel)
        hide();
    else
        show(panel);
}

void SideBar::openStored() {
    if (settings_.expBar.empty()) return;
    for (const PanelEntry& entry : kPanels) {
        // A caption stored in another language matches nothing here, so no panel opens.
        if (currentLanguage().string(entry.caption) == settings_.expBar) {
            show(entry.panel);
            return;
        }
    }
}

void SideBar::rememberState() {
    if (!current_) {
        settings_.expBar.clear();
        return;
    }
    for (const PanelEntry& entry : kPanels)
        if (entry.panel == *current_) settings_.expBar = currentLanguage().string(entry.caption);
    // A width under kMinWidth leaves the stored width as it was.
    if (const int width = view_.sidePanelWidth(); width >= kMinWidth) settings_.expWidth = width;
}

}  // namespace velvane
