#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/QuestionBudget.h"
#include "history/TransitionTracker.h"
#include "navigation/PageToolState.h"
#include "navigation/StatusTextFilter.h"
#include "platform/PageEngine.h"
#include "search/PageFindState.h"
#include "windows/NavigationState.h"
#include "windows/OpenRequest.h"

namespace velvane {

class CChildFrame;
class CWindowManager;
struct PageServices;

// How the view's navigate operation treats the view's web proxy.
enum class WebProxyUse {
    Rewrite,    // the address goes through the web proxy when the view uses one
    ProxyOnly,  // the same, but an address the proxy leaves alone is not loaded at all
    Direct,     // the address goes to the engine as it stands
};

// The page view: owns one page engine and receives its events for its page window. The
// decisions live in the navigation classes; the view holds the state they work on.
class CFixedHtmlView : public IPageEngineEvents {
  public:
    CFixedHtmlView(PageServices& services, CWindowManager& windows, CChildFrame& window,
                   std::unique_ptr<IPageEngine> engine);
    ~CFixedHtmlView() override;
    CFixedHtmlView(const CFixedHtmlView&) = delete;
    CFixedHtmlView& operator=(const CFixedHtmlView&) = delete;

    IPageEngine& engine() { return *engine_; }
    const IPageEngine& engine() const { return *engine_; }
    CChildFrame& window() { return window_; }
    const CChildFrame& window() const { return window_; }
    // What the navigation handlers work with.
    PageServices& services() { return services_; }
    CWindowManager& windows() { return windows_; }

    // The view navigate operation: the address becomes the requested address and the program
    // navigation flag is set. A web proxy may rewrite the address (see WebProxyUse).
    void navigate(const NavigateRequest& request, WebProxyUse proxy = WebProxyUse::Rewrite);
    void navigate(const std::string& url);
    // Sets the closing flag and posts the page window's close (never closed inside a callback).
    void postClose();
    // The page's address: the engine's, or the requested address while the user browses an
    // address that hides its real host or while the page waits for its first load.
    std::string location() const;
    // A restored page that loads when first activated: its address until then.
    bool loadDeferred() const { return deferredAddress_.has_value(); }
    void deferLoad(const std::string& address);
    // Starts the waiting load, if any.
    void startDeferredLoad();
    // A new page window for the page that asked for one (the new-window procedure's "allow"):
    // created hidden, marked as a popup, its engine handed to info. Nullptr when none could
    // be made (info then stays cancelled), and for a script address: the engine would run the
    // script in an empty window of its own, a page window nobody asked to see.
    CChildFrame* openNewWindow(NewWindowInfo& info);
    // A link the user sends to a new page window (link diversion, a middle click, the page's
    // menu): placed by the open-page operation, the new window inherits this page's download
    // control and is activated as request (OpenInNew bits) and ActiveNew say.
    CChildFrame* openLinkInNewWindow(const std::string& address, int request,
                                     std::optional<TabPlacement> placement = std::nullopt);

    // The engine's history, nearest entry first, for the back and forward menus.
    std::vector<HistoryEntry> backList(int limit = 10) const { return engine_->backList(limit); }
    std::vector<HistoryEntry> forwardList(int limit = 10) const {
        return engine_->forwardList(limit);
    }

    NavigationState nav;
    // The questions the page's scripts may still put to the user (window.external).
    QuestionBudget questions;

    // Window-manager state of the view.
    int openerIndex = -1;
    int tabIcon = -1;
    int savedTabIcon = -1;
    bool reusedBlank = false;
    // Carried over from the page that opened this one, or taken from the settings.
    std::string webProxy;
    // The web proxy rewrites this view's navigations.
    bool webProxyOn = false;
    // Find and highlight in this page.
    PageFindState find;
    int autoScrollSpeed = 1;
    bool autoScrollAfterLoad = false;
    bool autoScroll = false;
    // Auto scroll and auto refresh timers, text size and zoom of this page.
    PageToolState tools;
    // The address of the page that opened this one, when a page did.
    std::string openerAddress;
    // The document address the element-hiding sheets were taken for, and the site's sheet.
    std::string hidingAddress;
    std::string siteHiding;
    // The status texts of this page pass through here.
    StatusTextFilter statusFilter;
    // How the page it commits next was reached, for the history.
    TransitionTracker transitions;

    // Engine events.
    void onBeforeNavigate2(NavigationInfo& info) override;
    void onNewWindow2(NewWindowInfo& info) override;
    void onNavigateComplete2(const std::string& url, bool topLevel) override;
    void onDocumentComplete(const std::string& url, bool topLevel) override;
    void onTitleChange(const std::string& title) override;
    void onStatusTextChange(const std::string& text) override;
    void onProgressChange(long progress, long progressMax) override;
    void onCommandStateChange(HistoryCommand command, bool enable) override;
    void onLoadFailed(const std::string& url, const std::string& reason) override;
    bool onPageInput(const PageInput& input) override;
    bool onPageDrop(const PageDrop& drop) override;
    void onScriptDialog(ScriptDialogInfo& info) override;
    void onCloseRequested() override;
    void onContextMenu(const PageMenuContext& context, std::vector<PageMenuItem>& items) override;
    void onContextMenuCommand(int command, const PageMenuContext& context) override;
    void onExtensionMessage(const std::string& name, const std::string& payload) override;
    void onSaveAsComplete(const std::string& path, bool ok, const std::string& reason) override;

  private:
    PageServices& services_;
    CWindowManager& windows_;
    CChildFrame& window_;
    std::unique_ptr<IPageEngine> engine_;
    std::optional<std::string> deferredAddress_;
    // The last load sent through the web proxy: the address the engine loads and the one asked
    // for, which the page keeps showing while the engine is at the first.
    struct ProxiedLoad {
        std::string sent;
        std::string requested;
    };
    std::optional<ProxiedLoad> proxiedLoad_;
};

}  // namespace velvane
