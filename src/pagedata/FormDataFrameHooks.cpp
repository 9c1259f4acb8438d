/*
 * Builds form data hooks as lambdas that hold references to the window manager and the frame view,
 * so both must outlive the hooks. The active page is null when no page window is active.
 */
#include "pagedata/FormDataFrameHooks.h"

#include "platform/FrameView.h"
#include "windows/CChildFrame.h"
#include "windows/CWindowManager.h"

namespace velvane {

CFormData::Hooks formDataHooksFor(CWindowManager& windows, IFrameView& frameView) {
    CFormData::Hooks hooks;
    hooks.activePage = [&windows]() -> IPageEngine* {
        CChildFrame* page = windows.activeWindow();
        return page ? &page->view().engine() : nullptr;
    };
    hooks.statusText = [&frameView](const std::string& text) { frameView.setStatusText(text); };
    hooks.openInNewPage = [&windows](const std::string& url) {
        windows.open({.mode = OpenMode::AlwaysNew, .url = url, .activate = true});
    };
    return hooks;
}

}  // namespace velvane
