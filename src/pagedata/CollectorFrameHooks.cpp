/*
 * Builds the collectors' hooks as lambdas that capture the window manager and frame view by
 * reference, so both must outlive the hooks. allPages skips tab indexes that have no window, and
 * openInNewPage always opens a new, activated page. saveImage is left empty.
 */
#include "pagedata/CollectorFrameHooks.h"

#include "platform/FrameView.h"
#include "windows/CChildFrame.h"
#include "windows/CWindowManager.h"

namespace velvane {

CCollectors::Hooks collectorHooksFor(CWindowManager& windows, IFrameView& frameView) {
    CCollectors::Hooks hooks;
    hooks.activePage = [&windows]() -> IPageEngine* {
        CChildFrame* page = windows.activeWindow();
        return page ? &page->view().engine() : nullptr;
    };
    hooks.allPages = [&windows] {
        std::vector<IPageEngine*> pages;
        for (int i = 0; i < windows.windowCount(); ++i)
            if (CChildFrame* page = windows.tabWindow(i)) pages.push_back(&page->view().engine());
        return pages;
    };
    hooks.openInNewPage = [&windows](const std::string& url) {
        windows.open({.mode = OpenMode::AlwaysNew, .url = url, .activate = true});
    };
    hooks.statusText = [&frameView](const std::string& text) { frameView.setStatusText(text); };
    return hooks;
}

}  // namespace velvane
