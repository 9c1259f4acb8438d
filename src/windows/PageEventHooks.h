#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "navigation/UserInputRecorder.h"
#include "platform/PageEngine.h"

namespace velvane {

class CChildFrame;
class CFixedHtmlView;

// Where the navigation events of a page view call into features built elsewhere (popup and
// content filters, host interface, proxies, download manager, page tools). The main frame owns
// one set; an empty hook is skipped and the navigation goes on as if it said nothing.
struct PageEventHooks {
    // ---- popup filtering
    // The new-window procedure: fills info (cancel, or adopt the engine of a hidden page window
    // it opened). Empty: every new window is allowed.
    std::function<void(CFixedHtmlView& view, NewWindowInfo& info)> newWindow;
    // List check of a normalised address; true when the page was blocked (and its close posted).
    // inBeforeNavigate tells BeforeNavigate2 (load progress -1) from DocumentComplete (-10).
    std::function<bool(CFixedHtmlView& view, const std::string& address, bool inBeforeNavigate)>
        listCheck;
    // Duplicate check of a popup page's navigation; true when it was cancelled.
    std::function<bool(CFixedHtmlView& view, const std::string& address)> duplicateCheck;
    // Deferred popup check; true when it was cancelled (and the close posted).
    std::function<bool(CFixedHtmlView& view, const std::string& address)> deferredCheck;
    // Duplicate test: the tab index of another page window showing the address, or -1.
    std::function<int(const std::string& address, const CChildFrame* window)> duplicateTest;
    // A page script dialog is about to show (the dialog filter may kill it).
    std::function<void(CFixedHtmlView& view, ScriptDialogInfo& info)> scriptDialog;

    // ---- other features
    // A page finished downloading (ProgressChange(0, 0)) and does not show about:blank: the
    // flying and content scripts run here.
    std::function<void(CFixedHtmlView& view)> downloadFinished;
    // The program's items of the page's context menu, and one of them chosen.
    std::function<std::vector<PageMenuItem>(CFixedHtmlView& view, const PageMenuContext& context)>
        contextMenu;
    std::function<void(CFixedHtmlView& view, int command, const PageMenuContext& context)>
        contextMenuCommand;
    // A message from the page's web-process extension (window.external calls, filter events,
    // script errors).
    std::function<void(CFixedHtmlView& view, const std::string& name, const std::string& payload)>
        extensionMessage;
    // A save of the page's engine ended: the file, or why nothing was written.
    std::function<void(CFixedHtmlView& view, const std::string& path, bool ok,
                       const std::string& reason)>
        saveAsComplete;

    // ---- page tools
    // The active page's auto-scroll timer is due to start (true) or, while a new page starts
    // loading, to stop (false).
    std::function<void(CFixedHtmlView& view, bool run)> autoScroll;
    // A document of the page completed while AutoSetBG is on: the background colour goes on.
    std::function<void(CFixedHtmlView& view)> autoSetBackground;
    // A new top-level page committed: what belonged to the page before ends.
    std::function<void(CFixedHtmlView& view)> pageCommitted;
    // A top-level navigation (a redirect too) will go ahead.
    std::function<void(CFixedHtmlView& view, const std::string& address)> navigationAccepted;
    // The history: a top-level page committed, and the title a page shows.
    std::function<void(CFixedHtmlView& view, const std::string& address)> historyCommitted;
    std::function<void(CFixedHtmlView& view, const std::string& title)> pageTitle;
    // Web proxies: the address to load instead of one the program navigates to, or nothing
    // when the view uses no web proxy (or the rule leaves it alone).
    std::function<std::optional<std::string>(CFixedHtmlView& view, const std::string& address)>
        webProxyRewrite;
    // Find in page: the find and highlight texts are reset for a new navigation.
    std::function<void(CFixedHtmlView& view)> resetFindText;
    // Mouse gestures and mouse-button actions: what they did with the page's input.
    std::function<UserInputRecorder::MouseTaken(CFixedHtmlView& view, const PageInput& input)>
        mouseInput;
    // A drag that began in the page was dropped on it: true when the drag actions took it.
    std::function<bool(CFixedHtmlView& view, const PageDrop& drop)> pageDrop;

    // Hooks of features not built yet, each named with its feature; nothing in the program
    // fills them yet.
    struct Pending {
        // Download manager hand-off: true when it takes the address as a monitored download.
        std::function<bool(CFixedHtmlView& view, const std::string& address)> downloadManagerClaims;
        // External tools: the tools that run when a page has loaded.
        std::function<void(CFixedHtmlView& view)> autoRunExternal;
    } pending;
};

}  // namespace velvane
