/*
 * Turns tab-bar mouse events into actions on the window manager, the tab bar and the command sink.
 * handle reapplies the settings, passes the event to TabMouse and runs each returned action in
 * order. TabMouse gets guarded so that it leaves protected background tabs alone. Commands meant
 * for a tab run with the window manager's context set to that tab: around a single command in
 * commandOnTab, or from opening the tab menu until contextMenuClosed. drop cleans dropped text
 * through TabDrop and sends it to the tab under the point or to a new window.
 */
#include "windows/TabBarController.h"

#include <algorithm>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "platform/Dialogs.h"
#include "ui/CommandIds.h"
#include "ui/CommandSink.h"
#include "windows/CChildFrame.h"
#include "windows/CTabBar.h"
#include "windows/CWindowManager.h"

namespace velvane {

TabBarController::TabBarController(CWindowManager& windows, CommandSink& commands,
                                   IDialogs& dialogs, const AppSettings& settings,
                                   TabDrop::AliasLookup aliasLookup)
    : windows_(windows),
      commands_(commands),
      dialogs_(dialogs),
      settings_(settings),
      aliasLookup_(std::move(aliasLookup)),
      mouse_(windows.tabs(), [this](int index) { return guarded(index); }) {
    applySettings();
}

CTabBar& TabBarController::bar() {
    return windows_.tabs();
}

bool TabBarController::guarded(int index) {
    const CChildFrame* window = bar().window(index);
    // The active window is never guarded, so a protected tab stays usable while it is in front.
    return window && window->isProtected && window != windows().activeWindow();
}

void TabBarController::applySettings() {
    const AppSettings& s = settings_;
    CTabBar& tabs = bar();

    const CTabBar::TextOptions text{s.showIndex != 0, s.tabSize, s.showRead != 0};
    const CTabBar::TextOptions& old = tabs.textOptions();
    // Texts are reset only when an option differs: turning showIndex on renumbers the tabs from 0
    // once, not on every mouse event.
    if (text.showIndex != old.showIndex || text.tabSize != old.tabSize ||
        text.showRead != old.showRead) {
        tabs.setTextOptions(text);
        tabs.renumberFrom(0);
    }

    TabBarLayout::Options look = tabs.layout().options();
    const TabBarLayout::Options before = look;
    // Stored styles outside 0 to 2 are clamped: 5 becomes FlatButton (2), -1 becomes Normal (0).
    look.style = std::clamp(s.tabStyle, 0, 2);
    look.multiLine = s.multiLineTab != 0;
    look.autoTab = s.autoTab != 0;
    look.minTabWidth = s.minTabWidth;
    look.maxTabWidth = s.maxTabWidth;
    // Compared field by field so that the unchanged look, which handle reapplies on each event,
    // does not force a relayout.
    if (look.style != before.style || look.multiLine != before.multiLine ||
        look.autoTab != before.autoTab || look.minTabWidth != before.minTabWidth ||
        look.maxTabWidth != before.maxTabWidth) {
        tabs.layout().setOptions(look);
        tabs.requestLayout(TabRelayout::NewWidthAndHeight);
    }

    TabMouse::Options mouse;
    mouse.clickClose = static_cast<ClickClose>(s.clickClose);
    mouse.allowDbc = s.allowDbc;
    mouse.allowMc = s.allowMc;
    mouse.allowRc = s.allowRc;
    mouse.wheelOnTab = s.wheelOnTab != 0;
    mouse.leftDoubleClickBlank = s.lDbClickTabBlank;
    mouse.rightDoubleClickBlank = s.rDbClickTabBlank;
    mouse_.setOptions(mouse);
}

void TabBarController::handle(const TabMouseEvent& event) {
    // The mouse settings are read late in start-up and may change in the options: take them
    // as they are now.
    applySettings();
    for (const TabMouseAction& action : mouse_.handle(event)) run(action);
}

void TabBarController::run(const TabMouseAction& action) {
    using Kind = TabMouseAction::Kind;
    switch (action.kind) {
        case Kind::Activate:
            windows().activateTab(action.index, true);
            break;
        case Kind::Close:
            windows().closeWindow(bar().window(action.index));
            break;
        case Kind::Move: {
            // The move is skipped unless both the source and the target index lie within the bar.
            if (action.index < 0 || action.index >= bar().count() || action.value < 0 ||
                action.value >= bar().count())
                break;
            bar().move(action.index, action.value);
            // The bar moves first, the window manager then learns of the new order, and the
            // tooltips follow it.
            windows().tabsMoved(action.index, action.value);
            bar().refreshTooltips();
            break;
        }
        case Kind::ContextMenu:
            if (!bar().window(action.index)) break;
            // Commands of the tab menu act on this tab until the menu closes.
            windows().setContext(action.index, 1);
            if (showContextMenu) {
                showContextMenu(action.index, action.x, action.y);
            } else {
                // Without a view callback the context is cleared at once, so it does not stay on
                // this tab.
                contextMenuClosed();
            }
            break;
        case Kind::ProtectedMessage:
            dialogs_.messageBox(str(ids::TabProtected), str(ids::AppTitle),
                                MessageBox::Ok | MessageBox::IconWarning);
            break;
        case Kind::TabAction:
            runTabAction(action.value, action.index);
            break;
        case Kind::Command:
            commands_.onCommand(action.value);
            break;
        case Kind::CloseIcon:
            bar().showCloseIcon(action.index);
            break;
        case Kind::DragCursor:
            if (showDragCursor) showDragCursor(action.value != 0);
            break;
        case Kind::Scroll:
            bar().scrollBy(action.value);
            break;
    }
}

void TabBarController::runTabAction(int value, int index) {
    CChildFrame* window = bar().window(index);
    // A tab without a window ends the action before any command runs.
    if (!window) return;
    switch (value) {
        case TabActionValue::CloseWindow:
            windows().closeWindow(window);
            break;
        case TabActionValue::SaveAs:
            // The saving commands go through commandOnTab so they act on this tab rather than on
            // the active one.
            commandOnTab(cmd::SaveAs, index);
            break;
        case TabActionValue::SaveHtml:
            commandOnTab(cmd::SaveHtml, index);
            break;
        case TabActionValue::AutoSave:
            commandOnTab(cmd::AutoSaveTab, index);
            break;
        case TabActionValue::LockWindow:
            windows().toggleLock(window);
            break;
        case TabActionValue::Refresh:
            windows().refreshWindow(window);
            break;
        case TabActionValue::AutoSortSave:
            commandOnTab(cmd::AutoSortSaveTab, index);
            break;
        default:
            break;
    }
}

void TabBarController::commandOnTab(int id, int index) {
    // The context holds the tab for exactly this one command and is reset to 0 after it.
    windows().setContext(index, 1);
    commands_.onCommand(id);
    windows().setContext(index, 0);
}

void TabBarController::contextMenuClosed() {
    // Clears whichever tab the menu set as context, whether or not a command ran.
    windows().setContext(windows().contextTab(), 0);
}

void TabBarController::drop(const std::string& text, int x, int y) {
    const bool aliases = settings_.useAlias != 0;
    // An empty AliasLookup turns the alias step off, so with aliases off the text is only cleaned
    // and checked.
    const auto address = TabDrop::address(text, aliases ? aliasLookup_ : TabDrop::AliasLookup());
    if (!address) return;
    const int index = bar().hitTest(x, y);
    if (CChildFrame* window = bar().window(index)) {
        window->view().navigate(*address);
        return;
    }
    windows().openUrl(*address, false);
}

}  // namespace velvane
