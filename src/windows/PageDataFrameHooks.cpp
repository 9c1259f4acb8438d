/*
 * Builds the callback sets that page saving and the link list use to reach pages, tabs and the
 * collectors. Each callback holds references to the window manager or collectors, so those must
 * outlive the hooks.
 */
#include "windows/PageDataFrameHooks.h"

#include "pagedata/CCollectors.h"
#include "windows/CChildFrame.h"
#include "windows/CTabBar.h"
#include "windows/CWindowManager.h"

namespace velvane {
namespace {

IPageEngine* engineOf(CChildFrame* window) {
    // A null window gives a null engine, so callers can pass lookups that find nothing.
    return window ? &window->view().engine() : nullptr;
}

}  // namespace

PageSaving::Hooks pageSavingHooksFor(CWindowManager& windows, CCollectors& collectors) {
    PageSaving::Hooks hooks;
    hooks.referencePage = [&windows] { return engineOf(windows.referenceWindow()); };
    hooks.activePage = [&windows] { return engineOf(windows.activeWindow()); };
    hooks.allPages = [&windows] {
        std::vector<IPageEngine*> pages;
        for (int i = 0; i < windows.windowCount(); ++i)
            if (IPageEngine* page = engineOf(windows.tabWindow(i))) pages.push_back(page);
        return pages;
    };
    hooks.displayTitle = [&windows](IPageEngine& page) {
        const CChildFrame* window = windows.windowOf(page);
        // A page with no window falls back to its location name.
        return window ? window->displayTitle() : page.locationName();
    };
    hooks.markSaved = [&windows](IPageEngine& page) {
        if (CChildFrame* window = windows.windowOf(page))
            windows.setTabIcon(*window, TabIcon::Saved);
    };
    hooks.addLine = [&collectors](const std::string& text, int kind) {
        collectors.addLine(text, kind);
    };
    hooks.statusText = [&collectors](const std::string& text) {
        // Status text is dropped when the collectors have no status hook.
        if (collectors.hooks().statusText) collectors.hooks().statusText(text);
    };
    return hooks;
}

LinkList::Hooks linkListHooksFor(CWindowManager& windows) {
    LinkList::Hooks hooks;
    hooks.activePage = [&windows] { return engineOf(windows.activeWindow()); };
    hooks.openAll = [&windows](std::vector<std::string> addresses) {
        windows.openBatch(std::move(addresses));
    };
    return hooks;
}

}  // namespace velvane
