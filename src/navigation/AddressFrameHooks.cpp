#include "navigation/AddressFrameHooks.h"

#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane {

CAddressController::Hooks addressHooksFor(CMainFrame& frame) {
    CAddressController::Hooks hooks;
    hooks.open = [&frame](const OpenRequest& request) { return frame.open(request) != nullptr; };
    hooks.activeUrl = [&frame]() -> std::optional<std::string> {
        CChildFrame* page = frame.activePage();
        if (!page) return std::nullopt;
        return page->view().nav.requestedAddress;
    };
    hooks.navigate = [&frame](const std::string& url, const NavigationTarget& where) {
        const bool newWindow = where.newWindow;
        const bool activate = where.activate;
        // No web-proxy rewrite exists yet, so a direct navigation is an ordinary one for now.
        CChildFrame* previous = frame.activePage();
        CChildFrame* target =
            newWindow ? frame.open({.mode = OpenMode::Create, .activate = activate}) : previous;
        if (!target) return;
        if (newWindow && previous && previous != target)
            target->view().webProxy = previous->view().webProxy;
        target->view().navigate(url);
    };
    hooks.homePage = [&frame] { return frame.homePage(); };
    hooks.activatePageShowing = [&frame](const std::string& url) {
        for (int i = 0; i < frame.pageCount(); ++i) {
            if (frame.page(i).view().nav.requestedAddress != url) continue;
            frame.activate(i);
            return true;
        }
        return false;
    };
    hooks.contextTab = [&frame]() -> std::optional<CAddressController::PageInfo> {
        CChildFrame* page = frame.windows().referenceWindow();
        if (!page) return std::nullopt;
        return CAddressController::PageInfo{page->title, page->view().nav.requestedAddress};
    };
    hooks.runCommand = [&frame](int id) { frame.onCommand(id); };
    hooks.postCommand = [&frame](int id) { frame.postCommand(id); };
    return hooks;
}

}  // namespace velvane
