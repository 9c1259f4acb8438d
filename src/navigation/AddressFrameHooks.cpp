/*
 * Builds the address controller's hooks from the window manager and the command sink. Each hook is
 * a lambda that captures them by reference, so both must outlive the returned hooks. Navigation
 * either reuses the active page or opens a new window first.
 */
#include "navigation/AddressFrameHooks.h"

#include "ui/CommandSink.h"
#include "windows/CChildFrame.h"
#include "windows/CWindowManager.h"

namespace velvane {

CAddressController::Hooks addressHooksFor(CWindowManager& windows, CommandSink& commands,
                                          std::function<std::string()> homePage) {
    CAddressController::Hooks hooks;
    hooks.open = [&windows](const OpenRequest& request) {
        // Opening succeeds when the window manager returns a window.
        return windows.open(request) != nullptr;
    };
    hooks.activeUrl = [&windows]() -> std::optional<std::string> {
        CChildFrame* page = windows.activeWindow();
        if (!page) return std::nullopt;
        return page->view().nav.requestedAddress();
    };
    hooks.navigate = [&windows](const std::string& url, const NavigationTarget& where) {
        const bool newWindow = where.newWindow;
        const bool activate = where.activate;
        CChildFrame* previous = windows.activeWindow();
        // A new window opens in Create mode with the request's activate flag. If no window
        // results, or there is no active page to reuse, the navigation is dropped.
        CChildFrame* target =
            newWindow ? windows.open({.mode = OpenMode::Create, .activate = activate}) : previous;
        if (!target) return;
        // A new window takes over the web proxy of the page the user typed over, when it is on.
        if (newWindow && previous && previous != target && previous->view().webProxyOn) {
            // The proxy is copied before navigate is called, so the first navigation of the new
            // window already has it.
            target->view().webProxy = previous->view().webProxy;
            target->view().webProxyOn = true;
        }
        // A typed address is marked on the page's transitions before the navigation starts.
        if (where.typed) target->view().transitions.typedRequested();
        NavigateRequest request;
        request.url = url;
        // A direct target bypasses the web proxy's rewriting.
        target->view().navigate(request, where.direct ? WebProxyUse::Direct : WebProxyUse::Rewrite);
    };
    hooks.homePage = std::move(homePage);
    hooks.activatePageShowing = [&windows](const std::string& url) {
        // Tabs are searched in order for an exact, case-sensitive match of the requested address;
        // the first match is activated and empty tabs are skipped.
        for (int i = 0; i < windows.windowCount(); ++i) {
            CChildFrame* page = windows.tabWindow(i);
            if (!page || page->view().nav.requestedAddress() != url) continue;
            windows.activateTab(i, false);
            return true;
        }
        return false;
    };
    hooks.contextTab = [&windows]() -> std::optional<CAddressController::PageInfo> {
        // Uses the reference window, not the active one, giving its title and requested address.
        CChildFrame* page = windows.referenceWindow();
        if (!page) return std::nullopt;
        return CAddressController::PageInfo{page->title, page->view().nav.requestedAddress()};
    };
    // runCommand goes straight to onCommand, while postCommand goes through the sink's
    // postCommand.
    hooks.runCommand = [&commands](int id) { commands.onCommand(id); };
    hooks.postCommand = [&commands](int id) { commands.postCommand(id); };
    return hooks;
}

}  // namespace velvane
