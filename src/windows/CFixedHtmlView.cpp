/*
 * Implements the page view that owns one page engine and receives its events for one page window.
 * Construction sets the download control, refresh interval and text size from the settings and
 * registers the view for engine events; destruction unregisters it and kills its two timers.
 * navigate records the requested address, may route the load through the web-proxy hook, and
 * remembers the sent and requested pair so location() can map the engine's address back. Engine
 * events run inside guard under their own names and pass either to navigation helpers built on
 * this view (PageDisplay, BeforeNavigateHandler, UserInputRecorder) or to optional hooks in
 * services_.hooks.
 */
#include "windows/CFixedHtmlView.h"

#include "app/settings/AppSettings.h"
#include "navigation/BeforeNavigateHandler.h"
#include "navigation/PageDisplay.h"
#include "navigation/PageRefresh.h"
#include "navigation/PageZoom.h"
#include "navigation/UserInputRecorder.h"
#include "platform/Guard.h"
#include "platform/PlatformServices.h"
#include "text/TextFunctions.h"
#include "ui/CommandSink.h"
#include "windows/CChildFrame.h"
#include "windows/CWindowManager.h"
#include "windows/FrameChrome.h"
#include "windows/PageEventHooks.h"
#include "windows/PageServices.h"

namespace velvane {

namespace {

bool isScriptAddress(const std::string& url) {
    const std::string lower = lowerAscii(trimmedView(url));
    return lower.starts_with("javascript:") || lower.starts_with("vbscript:");
}

}  // namespace

CFixedHtmlView::CFixedHtmlView(PageServices& services, CWindowManager& windows, CChildFrame& window,
                               std::unique_ptr<IPageEngine> engine)
    : services_(services), windows_(windows), window_(window), engine_(std::move(engine)) {
    // A non-negative defaultProperty is imposed on both nav and the engine; a negative one, such
    // as -1, leaves the engine's own download control, which nav then copies.
    const int defaults = services_.settings.defaultProperty;
    if (defaults >= 0) {
        nav.initDownloadControl(static_cast<std::uint32_t>(defaults));
        engine_->setDownloadControl(nav.downloadControl());
    } else {
        nav.initDownloadControl(engine_->downloadControl());
    }
    tools.refreshInterval = services_.settings.autoRefresh;
    tools.textSize = PageZoom::clampedTextSize(services_.settings.defFontSize);
    // Registration comes after nav and tools are set up, so later events find them initialized.
    engine_->setEvents(this);
}

CFixedHtmlView::~CFixedHtmlView() {
    // No event may reach a view that is gone, and no timer tick either.
    engine_->setEvents(nullptr);
    // Timers are keyed by this view plus the timer id, so only this view's two timers are killed.
    services_.platform.scheduler.killTimer({this, PageToolState::kAutoScrollTimer});
    services_.platform.scheduler.killTimer({this, PageToolState::kRefreshTimer});
}

void CFixedHtmlView::navigate(const std::string& address) {
    // A default request, and the default proxy use of Rewrite.
    NavigateRequest request;
    request.url = address;
    navigate(request);
}

void CFixedHtmlView::navigate(const NavigateRequest& request, WebProxyUse proxy) {
    // The requested address is recorded before any proxy rewrite, so nav keeps the address the
    // user asked for.
    nav.requestNavigation(request.url);
    NavigateRequest sent = request;
    const PageEventHooks& hooks = services_.hooks;
    // The rewrite hook is consulted only when it is set and the proxy use is not Direct.
    const auto rewritten = hooks.webProxyRewrite && proxy != WebProxyUse::Direct
                               ? hooks.webProxyRewrite(*this, request.url)
                               : std::nullopt;
    // A rewrite stores the sent and requested pair. ProxyOnly with no rewrite returns before the
    // engine is told anything. A direct load clears the old pair, so a later engine address is not
    // mapped back.
    if (rewritten) {
        sent.url = *rewritten;
        proxiedLoad_ = ProxiedLoad{sent.url, request.url};
    } else if (proxy == WebProxyUse::ProxyOnly) {
        return;
    } else {
        proxiedLoad_.reset();
    }
    // Only the active window updates the frame's address box, and it shows the unproxied address;
    // about:blank shows as empty text.
    if (windows_.activeWindow() == &window_)
        services_.platform.frame.setAddressText(request.url == "about:blank" ? std::string()
                                                                             : request.url);
    engine_->navigate(sent);
}

void CFixedHtmlView::postClose() {
    windows_.postClose(&window_);
}

std::string CFixedHtmlView::location() const {
    // While a load is deferred or the address carries the unsafe mark, the engine's address is not
    // used. Example: sent "P" and requested "R": an engine at "P" reports "R", and an engine
    // anywhere else reports its own address.
    if (nav.unsafeAddressMark() || deferredAddress_) return nav.requestedAddress();
    std::string engineAddress = engine_->locationUrl();
    if (proxiedLoad_ && engineAddress == proxiedLoad_->sent) return proxiedLoad_->requested;
    return engineAddress;
}

void CFixedHtmlView::deferLoad(const std::string& address) {
    deferredAddress_ = address;
    nav.adoptAddress(address);
}

void CFixedHtmlView::startDeferredLoad() {
    if (!deferredAddress_) return;
    // The address is moved out and reset before navigate, so loadDeferred() is false and
    // location() uses the engine during the load, and a second call does nothing.
    const std::string address = std::move(*deferredAddress_);
    deferredAddress_.reset();
    navigate(address);
}

CChildFrame* CFixedHtmlView::openNewWindow(NewWindowInfo& info) {
    // The request starts refused with no adopted engine, so every early return leaves the engine's
    // new window refused.
    info.cancel = true;
    info.adopt = nullptr;
    if (isScriptAddress(info.url)) {
        Log::debug("CFixedHtmlView", "no new window for a script address");
        return nullptr;
    }
    nav.forgetUserInput();
    CWindowManager& windows = windows_;
    CChildFrame* opened = windows.open({.mode = OpenMode::Create, .source = this});
    if (!opened) return nullptr;
    CFixedHtmlView& view = opened->view();
    // A pending open-in-new request sets the flags. Foreground activates on open. The window is
    // active unless Background is set, and needs either Foreground or the ActiveNew setting. The
    // request is then cleared, so it applies to one window only.
    if (nav.openInNewRequest() != 0) {
        const int request = nav.openInNewRequest();
        opened->openFlags = request;
        opened->activateOnOpen = (request & OpenInNew::Foreground) != 0;
        view.nav.setActive((request & OpenInNew::Background) == 0 &&
                           (services_.settings.activeNew || opened->activateOnOpen));
        nav.clearOpenInNewRequest();
    }
    // Any index findTab gives below -1 is raised to -1.
    view.openerIndex = std::max(windows.findTab(&window_), -1);
    view.nav.startAsPopup();
    // The opener address is this page's location(), so a proxied page records its requested
    // address.
    view.openerAddress = location();
    // Handing the new view's engine over and clearing cancel lets the engine load the new page
    // there.
    info.adopt = &view.engine();
    info.cancel = false;
    return opened;
}

CChildFrame* CFixedHtmlView::openLinkInNewWindow(const std::string& address, int request,
                                                 std::optional<TabPlacement> placement) {
    CWindowManager& windows = windows_;
    CChildFrame* opened =
        windows.open({.mode = OpenMode::Create, .source = this, .placement = placement});
    if (!opened) return nullptr;
    CFixedHtmlView& view = opened->view();
    // The same activation rule as openNewWindow, but the new view then navigates to the address
    // itself, through the proxy when it uses one.
    view.nav.startAsLink();
    view.openerIndex = std::max(windows.findTab(&window_), -1);
    opened->openFlags = request;
    opened->activateOnOpen = (request & OpenInNew::Foreground) != 0;
    view.nav.setActive((request & OpenInNew::Background) == 0 &&
                       (services_.settings.activeNew || (request & OpenInNew::Foreground) != 0));
    view.navigate(address);
    return opened;
}

// ---- engine events

void CFixedHtmlView::onBeforeNavigate2(NavigationInfo& info) {
    guard("CFixedHtmlView::onBeforeNavigate2", [&] {
        // A navigation PageRefresh refuses never reaches BeforeNavigateHandler.
        if (!PageRefresh::allowNavigation(*this, info)) return;
        BeforeNavigateHandler(*this).run(info);
        // Only top-level navigations left uncancelled are recorded for the history and passed to
        // the hook.
        if (!info.topLevel || info.cancel) return;
        transitions.navigationAccepted(info.reload, info.redirect);
        if (services_.hooks.navigationAccepted) services_.hooks.navigationAccepted(*this, info.url);
    });
}

void CFixedHtmlView::onNewWindow2(NewWindowInfo& info) {
    guard("CFixedHtmlView::onNewWindow2", [&] {
        const PageEventHooks& hooks = services_.hooks;
        // A newWindow hook replaces the default openNewWindow entirely.
        if (hooks.newWindow) {
            hooks.newWindow(*this, info);
        } else {
            openNewWindow(info);
        }
    });
}

void CFixedHtmlView::onNavigateComplete2(const std::string& address, bool topLevel) {
    // This event and the ones after it build a fresh PageDisplay on this view for each call.
    guard("CFixedHtmlView::onNavigateComplete2",
          [&] { PageDisplay(*this).navigateComplete(address, topLevel); });
}

void CFixedHtmlView::onDocumentComplete(const std::string& address, bool topLevel) {
    guard("CFixedHtmlView::onDocumentComplete",
          [&] { PageDisplay(*this).documentComplete(address, topLevel); });
}

void CFixedHtmlView::onTitleChange(const std::string& title) {
    guard("CFixedHtmlView::onTitleChange", [&] { PageDisplay(*this).titleChange(title); });
}

void CFixedHtmlView::onStatusTextChange(const std::string& text) {
    guard("CFixedHtmlView::onStatusTextChange", [&] { PageDisplay(*this).statusTextChange(text); });
}

void CFixedHtmlView::onProgressChange(long value, long maximum) {
    guard("CFixedHtmlView::onProgressChange",
          [&] { PageDisplay(*this).progressChange(value, maximum); });
}

void CFixedHtmlView::onCommandStateChange(HistoryCommand command, bool enable) {
    guard("CFixedHtmlView::onCommandStateChange",
          [&] { PageDisplay(*this).commandStateChange(command, enable); });
}

void CFixedHtmlView::onLoadFailed(const std::string& address, const std::string& reason) {
    guard("CFixedHtmlView::onLoadFailed", [&] { PageDisplay(*this).loadFailed(address, reason); });
}

bool CFixedHtmlView::onPageInput(const PageInput& input) {
    // Stays false unless the guarded body reaches its last step.
    bool consumed = false;
    guard("CFixedHtmlView::onPageInput", [&] {
        const AppSettings& settings = services_.settings;
        UserInputRecorder::Conditions conditions;
        conditions.linkInNewWindow = settings.linkInNewWindow != 0;
        conditions.tabLocked = window_.locked;
        conditions.killAutoWin = settings.killAutoWin != 0;
        const PageEventHooks& hooks = services_.hooks;
        // With no mouseInput hook, the recorder gets an empty action.
        UserInputRecorder::MouseAction mouseAction;
        if (hooks.mouseInput)
            mouseAction = [this, &hooks](const PageInput& each) {
                return hooks.mouseInput(*this, each);
            };
        const auto outcome = UserInputRecorder::record(
            nav, input, services_.platform.clock.monotonicMicros(), conditions, mouseAction);
        if (outcome.pressed) {
            services_.chrome.recordPagePress(input.x, input.y);
        }
        // A postCommand of 0 means no command to post.
        if (outcome.postCommand != 0) services_.commands.postCommand(outcome.postCommand);
        consumed = outcome.consumed;
    });
    return consumed;
}

bool CFixedHtmlView::onPageDrop(const PageDrop& drop) {
    // False when no pageDrop hook is set, or when the guard returns its default.
    return guardOr<bool>("CFixedHtmlView::onPageDrop", false, [&]() -> bool {
        const PageEventHooks& hooks = services_.hooks;
        return hooks.pageDrop && hooks.pageDrop(*this, drop);
    });
}

void CFixedHtmlView::onScriptDialog(ScriptDialogInfo& info) {
    guard("CFixedHtmlView::onScriptDialog", [&] {
        const PageEventHooks& hooks = services_.hooks;
        if (hooks.scriptDialog) hooks.scriptDialog(*this, info);
    });
}

void CFixedHtmlView::onCloseRequested() {
    // The engine's own close request closes the window directly, unlike postClose, which posts it.
    guard("CFixedHtmlView::onCloseRequested", [&] { windows_.closeWindow(&window_); });
}

void CFixedHtmlView::onContextMenu(const PageMenuContext& context,
                                   std::vector<PageMenuItem>& items) {
    guard("CFixedHtmlView::onContextMenu", [&] {
        const PageEventHooks& hooks = services_.hooks;
        // A contextMenu hook replaces the engine's items entirely; without one they stay as given.
        if (hooks.contextMenu) items = hooks.contextMenu(*this, context);
    });
}

void CFixedHtmlView::onContextMenuCommand(int command, const PageMenuContext& context) {
    guard("CFixedHtmlView::onContextMenuCommand", [&] {
        const PageEventHooks& hooks = services_.hooks;
        if (hooks.contextMenuCommand) hooks.contextMenuCommand(*this, command, context);
    });
}

void CFixedHtmlView::onExtensionMessage(const std::string& name, const std::string& payload) {
    guard("CFixedHtmlView::onExtensionMessage", [&] {
        const PageEventHooks& hooks = services_.hooks;
        if (hooks.extensionMessage) hooks.extensionMessage(*this, name, payload);
    });
}

void CFixedHtmlView::onSaveAsComplete(const std::string& path, bool ok, const std::string& reason) {
    guard("CFixedHtmlView::onSaveAsComplete", [&] {
        const PageEventHooks& hooks = services_.hooks;
        if (hooks.saveAsComplete) hooks.saveAsComplete(*this, path, ok, reason);
    });
}

}  // namespace velvane
