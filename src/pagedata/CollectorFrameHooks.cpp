#include "pagedata/CollectorFrameHooks.h"

#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"

namespace velvane {

CCollectors::Hooks collectorHooksFor(CMainFrame& frame) {
    CCollectors::Hooks hooks;
    hooks.activePage = [&frame]() -> IPageEngine* {
        CChildFrame* page = frame.activePage();
        return page ? &page->view().engine() : nullptr;
    };
    hooks.allPages = [&frame] {
        std::vector<IPageEngine*> pages;
        for (int i = 0; i < frame.pageCount(); ++i) pages.push_back(&frame.page(i).view().engine());
        return pages;
    };
    hooks.openInNewPage = [&frame](const std::string& url) {
        frame.open({.mode = OpenMode::AlwaysNew, .url = url, .activate = true});
    };
    hooks.statusText = [&frame](const std::string& text) { frame.view().setStatusText(text); };
    return hooks;
}

}  // namespace velvane
