/*
 * Owns the page windows (windows_, in creation order) and their tab order (tabs_), tracks the
 * active window, and runs opening, activation, closing and the page-area states. open either
 * reuses a blank window or creates one, copies the source page's settings, then navigates now or
 * defers the load; addTab places the tab by the placement sequence. Closing is always posted:
 * closeWindow marks the view closing and posts onCloseRequest, which removes the tab, fixes opener
 * indexes, picks a successor and lets destroy free the window. Posted work runs only while life_
 * still exists, and work for a window only while alive finds its pointer with the same serial.
 */
#include "windows/CWindowManager.h"

#include <algorithm>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "navigation/PageRefresh.h"
#include "platform/PlatformServices.h"
#include "text/TextFunctions.h"
#include "ui/CommandIds.h"
#include "ui/CommandSink.h"
#include "windows/CChildFrame.h"
#include "windows/FolderLinks.h"
#include "windows/FrameChrome.h"
#include "windows/FrameTimers.h"
#include "windows/PageServices.h"

namespace velvane {
namespace {

using PageState = IFrameView::PageState;

// This exact string marks a blank page throughout: reuse, captions and the address bar's text all
// compare against it.
constexpr const char* kBlank = "about:blank";
// The blank-window filter takes an empty new window made this recently by the same page.
constexpr std::int64_t kFreshBlankMicros = 250'000;

// Example: "a\r\nb" becomes "ab"; spaces are trimmed afterwards by the caller.
std::string withoutLineBreaks(std::string text) {
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }),
        text.end());
    return text;
}

// Script and mail addresses never open a page window. Schemes are compared without regard to
// case, as the engine compares them.
bool containsRefusedScheme(const std::string& url) {
    // Each scheme is searched anywhere in the lowered address, not only at its start, so any
    // address that contains one of them is refused.
    const std::string lower = lowerAscii(url);
    for (const char* scheme : {"javascript:", "vbscript:", "mailto:"})
        if (lower.find(scheme) != std::string::npos) return true;
    return false;
}

}  // namespace

// The open queue opens each queued address at the tail of the row and starts each queued program
// through the shell.
CWindowManager::CWindowManager(PageServices& services)
    : services_(services),
      platform_(services.platform),
      settings_(services.settings),
      states_(*this, services.platform),
      queue_(services.platform.scheduler, TimerKey{this, FrameTimer::OpenQueue}, services.settings,
             OpenQueue::Actions{
                 [this](const std::string& address) {
                     // A batch keeps its order at the end of the row.
                     open({.url = address, .placement = TabPlacement::Tail});
                 },
                 [this](const std::string& program) { platform_.shell.spawn({program}); }}) {}

CWindowManager::~CWindowManager() {
    // destroying_ is set first, so activation and title callbacks raised while the windows are
    // torn down return early.
    destroying_ = true;
    closeAllNow();
}

// ---- posting

void CWindowManager::post(std::function<void()> work) {
    // Only a weak handle to life_ is captured: once life_ is gone with the manager, the queued
    // work is dropped instead of run.
    platform_.scheduler.post([life = std::weak_ptr<int>(life_), work = std::move(work)] {
        if (!life.expired()) work();
    });
}

void CWindowManager::postFor(CChildFrame* window, std::function<void(CChildFrame&)> work) {
    // The serial tells a window apart from a later one that happens to be allocated at the same
    // address after the first was destroyed.
    const std::uint64_t serial = window->serial;
    post([this, window, serial, work = std::move(work)] {
        if (alive(window, serial)) work(*window);
    });
}

bool CWindowManager::alive(const CChildFrame* window, std::uint64_t serial) const {
    return std::any_of(windows_.begin(), windows_.end(), [&](const auto& each) {
        return each.get() == window && each->serial == serial;
    });
}

void CWindowManager::requestLayout() {
    // Several changes in a row are merged into one re-layout on the next pass.
    if (layoutPosted_) return;
    // The flag is cleared before the refresh, so a change made during the refresh posts one more
    // pass.
    layoutPosted_ = true;
    post([this] {
        layoutPosted_ = false;
        platform_.frame.refreshTabs();
    });
}

// ---- the open-page operation

CChildFrame* CWindowManager::open(const OpenRequest& request) {
    CFixedHtmlView* sourceView = request.source;
    const bool activate = request.activate;
    const bool navigates = request.mode != OpenMode::Create;
    // An empty address skips the scheme check, the hand-off and the bare-domain rewrite.
    std::string address = trimmed(withoutLineBreaks(request.url), " ");
    if (!address.empty()) {
        if (containsRefusedScheme(address)) return nullptr;
        // A hand-off that returns true has taken the address, and no window opens.
        if (hooks.externalHandOff && hooks.externalHandOff(address)) return nullptr;
        if (hooks.bareDomain) address = hooks.bareDomain(address);
    }

    // AlwaysNew skips reuse. Create and other modes may get a blank window back from
    // reusableWindow.
    CChildFrame* window =
        request.mode != OpenMode::AlwaysNew ? reusableWindow(sourceView) : nullptr;
    const bool reused = window != nullptr;
    if (!window) {
        window = create(request);
        if (!window) return nullptr;
        // Only a newly created window is activated here, before its view is prepared; a reused one
        // is activated further down.
        if (activate) {
            activateWindow(window);
            if (!address.empty()) platform_.frame.setAddressText(address);
        }
    }

    CFixedHtmlView& view = window->view();
    view.nav.setActivateOnNavigation(true);
    view.nav.setLoadProgress(Progress::Idle);
    // With a source view, the new view inherits its download control, web proxy and auto-scroll;
    // without one, auto-scroll follows the settings and starts off. An explicit downloadControl in
    // the request then overrides either choice.
    if (sourceView) {
        view.nav.inheritDownloadControl(sourceView->nav);
        view.engine().setDownloadControl(sourceView->nav.downloadControl());
        view.webProxy = sourceView->webProxy;
        view.webProxyOn = sourceView->webProxyOn;
        view.autoScrollSpeed = sourceView->autoScrollSpeed;
        view.autoScrollAfterLoad = sourceView->autoScrollAfterLoad;
        view.autoScroll = sourceView->autoScroll;
    } else {
        view.autoScrollSpeed = settings_.srSpeed;
        view.autoScrollAfterLoad = settings_.autoScrollAfterDL != 0;
        view.autoScroll = false;
    }
    if (request.downloadControl) {
        view.nav.initDownloadControl(*request.downloadControl);
        view.engine().setDownloadControl(*request.downloadControl);
    }
    if (pending.prepareView) pending.prepareView(view, sourceView);
    if (hooks.viewOpened) hooks.viewOpened(view);
    if (navigates && request.target == OpenTarget::Address) view.nav.adoptAddress(address);

    // A reused window is activated when the caller asks, or when the row is empty and it would
    // otherwise have no active page.
    if (reused && (tabs_.count() == 0 || activate)) activateWindow(window);

    // The load is deferred only for an Address target with a non-empty address and WhenActivated.
    // HomePage uses the home-page hook, or the blank page without one. Any other case, such as an
    // empty address or the Blank target, navigates to the blank page.
    if (navigates) {
        if (request.initialLoad == InitialLoad::WhenActivated &&
            request.target == OpenTarget::Address && !address.empty()) {
            openDeferred(*window, address, request.title);
        } else if (request.target == OpenTarget::HomePage) {
            view.navigate(hooks.homePage ? hooks.homePage() : std::string(kBlank));
        } else if (request.target == OpenTarget::Address && !address.empty()) {
            view.navigate(address);
        } else {
            view.navigate(kBlank);
        }
        // This runs after the navigation call, so for a navigating open the web proxy copied from
        // the source view is replaced by the hook's choice or by the default.
        if (pending.resetWebProxy) {
            pending.resetWebProxy(view);
        } else {
            view.webProxy = settings_.defaultWebProxy;
        }
    }
    return window;
}

void CWindowManager::openDeferred(CChildFrame& window, const std::string& address,
                                  const std::string& title) {
    CFixedHtmlView& view = window.view();
    // The active window loads at once; deferring applies only to windows in the background.
    if (&window == active_) {
        view.navigate(address);
        return;
    }
    // A waiting page keeps its address and shows the given title, or the address when there is
    // none, until activateWindow starts the load.
    view.deferLoad(address);
    window.title = title.empty() ? address : title;
    if (!settings_.forbidMainTitle) window.windowText = window.title;
    // Only a page that becomes the active one loads now: the first page of an empty frame, or
    // one the caller activates.
    view.nav.setActive(active_ == nullptr || window.activateOnOpen);
    // restorePages may already have placed the tab; then only its title is updated.
    if (tabs_.find(&window) < 0) {
        addTab(window);
    } else {
        onTitleChanged(window);
    }
    // While the load still waits, the tab shows the Unread icon.
    if (view.loadDeferred()) setTabIcon(window, TabIcon::Unread);
}

std::vector<CChildFrame*> CWindowManager::restorePages(const std::vector<RestoreEntry>& entries,
                                                       TabPlacement placement) {
    // Lazy loading applies only to more than one entry: a single restored page always loads now.
    const InitialLoad load = settings_.lazyRestore != 0 && entries.size() > 1
                                 ? InitialLoad::WhenActivated
                                 : InitialLoad::Now;
    std::vector<CChildFrame*> opened;
    for (const RestoreEntry& entry : entries) {
        CChildFrame* window = open({.url = entry.url,
                                    .placement = placement,
                                    .initialLoad = load,
                                    .title = entry.title,
                                    .downloadControl = entry.downloadControl});
        // A refused or failed open is skipped, so the result can hold fewer windows than entries.
        if (!window) continue;
        // The engine reports the first navigations of several pages in any order: each tab is
        // placed now, so that the row keeps the entries' order, loading or waiting.
        if (tabs_.find(window) < 0) addTab(*window);
        if (entry.downloadControl && entry.downloadControlFixed)
            window->view().nav.setExplicitDownloadControl(*entry.downloadControl);
        // toggleLock is called only when the window is not locked yet, so a restore never unlocks
        // it.
        if (entry.locked && !window->locked) states_.toggleLock(window);
        opened.push_back(window);
    }
    return opened;
}

CChildFrame* CWindowManager::openUrl(const std::string& url, bool activate) {
    return open({.url = url, .activate = activate});
}

CChildFrame* CWindowManager::reusableWindow(CFixedHtmlView* sourceView) {
    // The blank filter looks only at the window whose view asked for the new one, and stops at
    // that window either way. It reuses that window when its requested address is the blank page,
    // or when it has none and is under 250,000 µs old. Example: an empty window 100,000 µs old is
    // reused; one 300,000 µs old is not.
    if (settings_.filteBlank && sourceView) {
        for (const auto& each : windows_) {
            if (&each->view() != sourceView) continue;
            CFixedHtmlView& view = each->view();
            const bool fresh =
                platform_.clock.monotonicMicros() - each->creationMicros < kFreshBlankMicros;
            if (view.nav.closing()) break;
            if (view.nav.requestedAddress() == kBlank ||
                (view.nav.requestedAddress().empty() && fresh)) {
                view.nav.setLoadProgress(0);
                return each.get();
            }
            break;
        }
    }
    // The second search takes the first tab, in tab order, that is idle (negative progress),
    // neither closing nor protected, and shows the blank page. What it shows is its requested
    // address, or its window text when nothing was requested.
    for (int i = 0; i < tabs_.count(); ++i) {
        CChildFrame* window = tabs_.window(i);
        if (!window) continue;
        CFixedHtmlView& view = window->view();
        // A window on its way out or under a password is not handed another page.
        if (view.nav.closing() || window->isProtected || view.nav.loadProgress() >= 0) continue;
        const std::string& shown =
            view.nav.requestedAddress().empty() ? window->windowText : view.nav.requestedAddress();
        if (shown != kBlank) continue;
        view.nav.setLoadProgress(Progress::Idle);
        view.reusedBlank = true;
        return window;
    }
    return nullptr;
}

CChildFrame* CWindowManager::create(const OpenRequest& request) {
    CFixedHtmlView* sourceView = request.source;
    const bool activate = request.activate;
    // The new engine is made from the source's engine when there is a source. Failing that,
    // creation returns null and so does open.
    auto engine = platform_.engines.create(sourceView ? &sourceView->engine() : nullptr);
    if (!engine) return nullptr;
    auto window = std::make_unique<CChildFrame>(services_, *this, std::move(engine),
                                                platform_.clock.monotonicMicros());
    // Serials only increase, so none repeats within this manager.
    window->serial = nextSerial_++;
    window->activateOnOpen = activate;
    window->placement = request.placement;
    // The stored state counts as maximised when it is above 0.
    if (!startStateRead_) {
        startStateRead_ = true;
        if (settings_.pageMax > 0) settings_.pageMax = Maximized;
    }
    const bool maximized =
        active_ ? active_->state == PageState::Maximized : settings_.pageMax == Maximized;
    settings_.pageMax = maximized ? Maximized : NotMaximized;
    window->state = maximized ? PageState::Maximized : PageState::Restored;
    // The new view starts active when it will be the first tab, when activeNew is set, or when the
    // caller activates it.
    window->view().nav.setActive(tabs_.count() == 0 || settings_.activeNew || activate);
    windows_.push_back(std::move(window));
    return windows_.back().get();
}

void CWindowManager::openBatch(std::vector<std::string> addresses) {
    queue_.openAll(std::move(addresses));
}

void CWindowManager::openFolder(const std::string& folder) {
    openBatch(FolderLinks::list(folder, pending.fileFilter));
}

// ---- tabs

CChildFrame* CWindowManager::windowOf(const IPageEngine& engine) const {
    for (const auto& each : windows_)
        if (&each->view().engine() == &engine) return each.get();
    return nullptr;
}

CChildFrame* CWindowManager::referenceWindow() const {
    // While contextFlag_ is 1, commands act on the tab in contextTab_ rather than on the active
    // window.
    return contextFlag_ == 1 ? tabs_.window(contextTab_) : active_;
}

int CWindowManager::maximizeState() const {
    return settings_.pageMax;
}

int CWindowManager::addTab(CChildFrame& window, int callerIndex) {
    const int selected = tabs_.selected();
    const bool otherSide = (window.openFlags & OpenFlag::OtherSide) != 0;
    int index = callerIndex;
    // The window's own placement wins over the newSequence setting. Example with tab 2 selected
    // among 5: Tail gives 5, Next 3, Previous 2; with OtherSide these become 2, 2 and 3. An
    // unknown sequence keeps callerIndex.
    const int sequence =
        window.placement ? static_cast<int>(*window.placement) : settings_.newSequence;
    switch (sequence) {
        case 0:  // Tail
            index = otherSide ? selected : tabs_.count();
            break;
        case 1:  // Next
            index = otherSide ? selected : selected + 1;
            break;
        case 2:  // Previous
            index = otherSide ? selected + 1 : selected;
            break;
        default:
            break;
    }
    // With no selection, Next gives 0 and Previous gives -1, which max raises to 0; tabs_.insert
    // clamps the upper end.
    index = tabs_.insert(std::max(index, 0), &window);
    visitListChanged = true;
    if (window.view().nav.activePage()) tabs_.select(index);
    // Tabs after an insertion in the middle move up by one: their numbers follow.
    if (index < tabs_.count() - 1) tabs_.renumberFrom(index);
    requestLayout();

    // A window is added to the page area when its first tab is placed.
    if (!window.shown) showInArea(window);
    // The active window only needs its tab selected; a window whose view is the active page but is
    // not active_ yet is activated.
    if (&window == active_) {
        tabs_.select(index);
    } else if (window.view().nav.activePage()) {
        activateWindow(&window);
    }
    return index;
}

void CWindowManager::showInArea(CChildFrame& window) {
    IFrameView& view = platform_.frame;
    IPageEngine& engine = window.view().engine();
    view.addPage(engine);
    view.setPageState(engine, window.state);
    view.setPageCaption(engine, window.displayTitle().empty() ? kBlank : window.displayTitle());
    window.shown = true;
}

void CWindowManager::tabsMoved(int from, int to) {
    if (from == to || from < 0 || to < 0) return;
    // Opener indexes follow the tab that moved and those that made room for it.
    auto moved = [from, to](int k) {
        if (k == from) return to;
        if (from < to && k > from && k <= to) return k - 1;
        if (to < from && k >= to && k < from) return k + 1;
        return k;
    };
    for (const auto& each : windows_)
        if (each->view().openerIndex >= 0)
            each->view().openerIndex = moved(each->view().openerIndex);
    // Only tabs from the lower of the two positions can have changed number.
    tabs_.renumberFrom(std::min(from, to));
    visitListChanged = true;
    requestLayout();
    tabs_.refreshTooltips();
}

void CWindowManager::setContext(int tabIndex, int flag) {
    contextTab_ = tabIndex;
    contextFlag_ = flag;
}

void CWindowManager::refreshWindow(CChildFrame* window) {
    if (window) PageRefresh::refresh(window->view());
}

// ---- activation

void CWindowManager::activateTab(int index, bool fromTabClick) {
    CChildFrame* window = tabs_.window(index);
    if (!window) return;
    // The clicked index is kept so that selectTabOf selects that tab rather than looking the
    // window up.
    if (fromTabClick) {
        window->tabActivation = true;
        window->tabActivationIndex = index;
    }
    if (window->isProtected && window != active_) {
        // The password dialog waits until the tab bar has finished with its click.
        postFor(window, [this](CChildFrame& w) { activateWindow(&w); });
        return;
    }
    activateWindow(window);
}

void CWindowManager::activateWindow(CChildFrame* window) {
    if (!window || destroying_ || window->view().nav.closing()) return;
    CFixedHtmlView& view = window->view();
    // A finished page goes back to Idle when it is shown again.
    if (view.nav.loadProgress() == Progress::Complete) view.nav.setLoadProgress(Progress::Idle);
    if (window == active_) {
        selectTabOf(*window);
        return;
    }
    // The password is asked only for a protected window that is not already the active page and
    // was not just refused. The dialog can let other events run, so the window is checked with its
    // serial before it is touched again.
    if (window->isProtected && !view.nav.activePage() && window != lastAskedProtected_) {
        const std::uint64_t serial = window->serial;
        const bool accepted = passwordAccepted(*window);
        if (!alive(window, serial)) return;
        if (!accepted) {
            refuseProtected(*window);
            return;
        }
    }

    if (!window->shown) showInArea(*window);
    CChildFrame* previous = active_;
    // active_ changes before the hooks and frame updates run, so they see the new active window.
    active_ = window;
    // A refused window is asked again the next time it is chosen.
    lastAskedProtected_ = nullptr;
    if (previous) previous->view().nav.setActive(false);
    view.nav.setActive(true);
    if (previous && hooks.activeChanged) hooks.activeChanged(previous->view(), false);
    if (hooks.activeChanged) hooks.activeChanged(view, true);
    IFrameView& frameView = platform_.frame;
    frameView.showPage(view.engine());
    // Focus is given on a later pass, and only if the window is still active then; a blank page is
    // not focused.
    if (view.nav.requestedAddress() != kBlank)
        postFor(window, [this](CChildFrame& w) {
            if (&w == active_) platform_.frame.focusPage(w.view().engine());
        });
    if (!settings_.forbidMainTitle) window->windowText = window->title;
    updateFrame();
    services_.chrome.setSecureIcon(view.nav.secure());
    selectTabOf(*window);
    refreshTabIcon(*window);
    frameView.setStatusText({});
    frameView.setProgress(view.nav.loadProgress());
    // A restored page that waited loads the first time it is shown.
    view.startDeferredLoad();
}

void CWindowManager::selectTabOf(CChildFrame& window) {
    const bool fromClick = window.tabActivation;
    // A click's recorded index is used once and then cleared.
    const int index = fromClick ? window.tabActivationIndex : tabs_.find(&window);
    window.tabActivation = false;
    // An index out of range selects nothing.
    if (index < 0 || index >= tabs_.count()) return;
    // pendingActivation_ is -2 when no successor is being chosen. While activateAfterClose
    // activates a candidate, only that candidate's index may be selected.
    if (pendingActivation_ != -2 && pendingActivation_ != index) return;
    if (tabs_.selected() != index) tabs_.select(index);
}

bool CWindowManager::passwordAccepted(CChildFrame& window) {
    IFrameView& frameView = platform_.frame;
    IPageEngine& engine = window.view().engine();
    // The page stays hidden while the prompt is up and is shown again only if the window still
    // exists. A cancelled prompt refuses quietly; a wrong password shows a warning first.
    frameView.setPageContentVisible(engine, false);
    const std::uint64_t serial = window.serial;
    const WindowStates::PasswordTexts texts = WindowStates::passwordTexts();
    const auto entered = platform_.dialogs.password(texts.caption, texts.prompt);
    if (!alive(&window, serial)) return false;
    const bool accepted = entered && *entered == window.protectPassword;
    if (entered && !accepted)
        platform_.dialogs.messageBox(str(ids::PasswordIncorrect), str(ids::AppTitle),
                                     MessageBox::Ok | MessageBox::IconWarning);
    if (alive(&window, serial)) frameView.setPageContentVisible(engine, true);
    return accepted;
}

void CWindowManager::refuseProtected(CChildFrame& window) {
    lastAskedProtected_ = &window;
    window.tabActivation = false;
    pendingActivation_ = -2;
    // When every tab is protected, a new blank window is opened and activated with the address bar
    // focused, so something stays usable.
    bool allProtected = tabs_.count() > 0;
    for (int i = 0; i < tabs_.count() && allProtected; ++i)
        allProtected = tabs_.window(i) && tabs_.window(i)->isProtected;
    if (allProtected) {
        open({.mode = OpenMode::AlwaysNew, .target = OpenTarget::Blank, .activate = true});
        platform_.frame.focusAddressBar();
        return;
    }
    // The next tab that does not ask a password of its own.
    const int count = tabs_.count();
    // The search starts after the refused tab and wraps round. Example with 4 tabs and the refused
    // one at 2: tabs 3, 0 and 1 are tried, and 2 is passed over. An absent window starts the
    // search at tab 0.
    const int from = std::max(tabs_.find(&window), -1);
    for (int step = 1; step <= count; ++step) {
        CChildFrame* next = tabs_.window((from + step) % count);
        if (next && next != &window && !next->isProtected && !next->view().nav.closing()) {
            activateWindow(next);
            return;
        }
    }
    // With nowhere else to go, the active window's tab is selected again, taking back the tab
    // bar's selection.
    if (active_) selectTabOf(*active_);
}

void CWindowManager::setTabIcon(CChildFrame& window, int icon) {
    const int old = window.view().tabIcon;
    const int index = tabs_.find(&window);
    int shown = icon;
    if (index >= 0) {
        shown = tabs_.setIcon(index, icon);
    } else if (icon == TabIcon::Read && !tabs_.textOptions().showRead) {
        shown = TabIcon::None;
    }
    window.view().tabIcon = shown;
    // A tab that gains or loses its icon changes width.
    if (old * shown <= 0) requestLayout();
}

void CWindowManager::refreshTabIcon(CChildFrame& window) {
    if (tabs_.find(&window) < 0) return;
    const int icon = window.view().tabIcon;
    // While a page loads, its icon is left alone unless it is Unread or Saved.
    if (window.view().nav.loadProgress() >= 0 && icon != TabIcon::Unread && icon != TabIcon::Saved)
        return;
    // Locked wins over Protected, and Protected over Read. Read does not replace Started, Saved or
    // Marked.
    if (window.locked) {
        setTabIcon(window, TabIcon::Locked);
    } else if (window.isProtected) {
        setTabIcon(window, TabIcon::Protected);
    } else if (icon != TabIcon::Started && icon != TabIcon::Saved && icon != TabIcon::Marked) {
        setTabIcon(window, TabIcon::Read);
    }
}

std::string CWindowManager::frameTitle() const {
    const std::string app = str(ids::AppTitle);
    if (!active_) return app;
    const int progress = active_->view().nav.loadProgress();
    // Example: at 42% the title is "42%-" followed by the application title.
    if (progress >= 0) return std::to_string(progress) + "%-" + app;
    const std::string title = settings_.forbidMainTitle ? std::string() : active_->displayTitle();
    return title.empty() ? app : title + " - " + app;
}

void CWindowManager::updateFrame() {
    IFrameView& view = platform_.frame;
    const std::string app = str(ids::AppTitle);
    if (!active_) {
        view.setTitle(app);
        view.setAddressText({});
        view.setProgress(-1);
        return;
    }
    view.setTitle(frameTitle());
    const std::string& url = active_->view().nav.requestedAddress();
    // The blank page leaves the address bar empty.
    view.setAddressText(url == kBlank ? std::string() : url);
    view.setProgress(active_->view().nav.loadProgress());
}

void CWindowManager::onTitleChanged(CChildFrame& window) {
    if (destroying_) return;
    if (!settings_.forbidMainTitle) window.windowText = window.title;
    const int index = tabs_.find(&window);
    if (index >= 0) tabs_.updateText(index);
    if (window.shown) {
        const std::string caption = window.displayTitle();
        platform_.frame.setPageCaption(window.view().engine(), caption.empty() ? kBlank : caption);
    }
    if (&window == active_) updateFrame();
}

// ---- closing

void CWindowManager::closeWindow(CChildFrame* window) {
    // A window already closing is not posted a second time.
    if (!window || window->view().nav.closing()) return;
    postClose(window);
}

void CWindowManager::postClose(CChildFrame* window) {
    if (!window) return;
    // Marking the window closing at once makes reuse, activation, closeWhere and the successor
    // search pass it over before the posted close runs.
    window->view().nav.markClosing();
    // Never destroyed from inside an engine callback: the close runs on a later pass.
    postFor(window, [this](CChildFrame& w) { onCloseRequest(&w); });
}

int CWindowManager::closeWhere(
    const std::function<bool(int index, const CChildFrame& window)>& pick) {
    int posted = 0;
    // Tabs are walked from last to first; locked and closing windows are never picked. The result
    // is the number of closes posted.
    for (int i = tabs_.count() - 1; i >= 0; --i) {
        CChildFrame* window = tabs_.window(i);
        if (!window || window->locked || window->view().nav.closing()) continue;
        if (!pick(i, *window)) continue;
        closeWindow(window);
        ++posted;
    }
    return posted;
}

void CWindowManager::pageBecameDownload(CChildFrame* window) {
    if (!window || destroying_ || window->view().nav.closing()) return;
    // A window that showed a page, or is locked, is kept after its address turned into a download.
    // So is the only window not closing, so the row never empties for a download. Any other window
    // closes without an undo entry.
    if (window->view().nav.pageShown() || window->locked) {
        keepAfterDownload(*window);
        return;
    }
    bool others = false;
    for (int i = 0; i < tabs_.count() && !others; ++i) {
        const CChildFrame* each = tabs_.window(i);
        others = each && each != window && !each->view().nav.closing();
    }
    if (!others) {
        keepAfterDownload(*window);
        return;
    }
    window->view().nav.markClosing();
    postFor(window, [this](CChildFrame& w) { onCloseRequest(&w, UndoEntry::None); });
}

void CWindowManager::keepAfterDownload(CChildFrame& window) {
    NavigationState& nav = window.view().nav;
    // The address asked for went to the downloads; a window that showed nothing becomes a blank
    // one, which the next address may reuse.
    std::string address = nav.completedAddress();
    if (address.empty() && nav.pageShown()) address = window.view().location();
    if (address.empty()) address = kBlank;
    nav.adoptAddress(address);
    // Complete when a page is shown, otherwise Idle.
    nav.setLoadProgress(nav.pageShown() ? Progress::Complete : Progress::Idle);
    refreshTabIcon(window);
    if (&window == active_) updateFrame();
}

void CWindowManager::onCloseRequest(CChildFrame* window, UndoEntry undo) {
    CFixedHtmlView& view = window->view();
    const std::uint64_t serial = window->serial;
    // The dialog can run other events, so the window is checked again before it is used.
    if (window->locked && settings_.confirmCloseLock) {
        const int answer =
            platform_.dialogs.messageBox(str(ids::AskCloseLocked), str(ids::AppTitle),
                                         MessageBox::YesNo | MessageBox::IconQuestion);
        if (!alive(window, serial)) return;
        if (answer != MessageBox::IdYes) {
            // Not closed after all: a later close may ask again.
            view.nav.cancelClosing();
            return;
        }
    }
    int index = tabs_.find(window);
    // With keepOnePage, the last tab is not closed while it shows the blank page.
    if (settings_.keepOnePage && index >= 0 && tabs_.count() == 1 &&
        view.nav.requestedAddress() == kBlank) {
        view.nav.cancelClosing();
        return;
    }

    const bool wasActive = window == active_;
    int opener = view.openerIndex;
    if (index >= 0) {
        tabs_.remove(index);
        tabs_.renumberFrom(index);
        // Example: closing tab 2 turns an opener index of 4 into 3.
        if (opener > index) --opener;
        // The other windows' openers moved down with the tabs after this one.
        for (const auto& each : windows_) {
            int& other = each->view().openerIndex;
            if (each.get() == window || other < 0) continue;
            if (other == index) {
                other = -1;
            } else if (other > index) {
                --other;
            }
        }
        // Only real addresses get an undo entry; empty and blank ones do not.
        if (undo == UndoEntry::Add && !view.nav.requestedAddress().empty() &&
            view.nav.requestedAddress() != kBlank && hooks.undoClose)
            hooks.undoClose(view.nav.requestedAddress(), window->title);
        requestLayout();
        tabs_.refreshTooltips();
        visitListChanged = true;
    }
    if (window->isProtected) --protectedCount_;
    if (index >= 0 && tabs_.count() == 0) platform_.frame.setAddressText({});
    // The successor is chosen while the closing window still exists. Activating it can bring up a
    // password dialog, after which the window may already be gone.
    if (index >= 0 && wasActive) activateAfterClose(index, opener, wasActive);
    if (!alive(window, serial)) return;
    destroy(window);
    if (tabs_.count() == 0 && !destroying_) {
        updateFrame();
        // With keepOnePage, closing the last tab runs the BlankPage command so a page remains.
        if (settings_.keepOnePage) services_.commands.onCommand(cmd::BlankPage);
    }
}

void CWindowManager::activateAfterClose(int closedIndex, int openerIndex, bool wasActive) {
    const int count = tabs_.count();
    if (!wasActive || count == 0) return;
    int chosen = -1;
    // The opener wins when activeNew is set and its index is still valid; otherwise closeSequence
    // decides. Example: closing the last of 4 tabs (index 3) with Next gives min(3, 2) = 2.
    if (openerIndex >= 0 && openerIndex < count && settings_.activeNew) {
        chosen = openerIndex;
    } else {
        switch (settings_.closeSequence) {
            case 0:  // Tail
                chosen = count - 1;
                break;
            case 1:  // Next: the right neighbour moved into the closed tab's place
                chosen = std::min(closedIndex, count - 1);
                break;
            case 2:  // Previous
                chosen = closedIndex > 0 ? closedIndex - 1 : 0;
                break;
            default:
                return;
        }
    }
    // A window that is closing itself is passed over for the nearest one that stays.
    for (int distance = 0; distance < count; ++distance) {
        for (int candidate : {chosen - distance, chosen + distance}) {
            if (candidate < 0 || candidate >= count) continue;
            CChildFrame* window = tabs_.window(candidate);
            if (!window || window->view().nav.closing()) continue;
            // While this activation runs, selectTabOf selects only the candidate's index;
            // afterwards the marker goes back to -2.
            pendingActivation_ = candidate;
            activateWindow(window);
            pendingActivation_ = -2;
            return;
        }
    }
}

void CWindowManager::destroy(CChildFrame* window) {
    const bool wasActive = window == active_;
    if (wasActive) active_ = nullptr;
    if (lastAskedProtected_ == window) lastAskedProtected_ = nullptr;
    if (window->shown) platform_.frame.removePage(window->view().engine());
    const auto it = std::find_if(windows_.begin(), windows_.end(),
                                 [window](const auto& each) { return each.get() == window; });
    if (it == windows_.end()) return;
    // The window leaves windows_ before it is destroyed, so alive already reports it gone while
    // its destructor runs.
    std::unique_ptr<CChildFrame> closing = std::move(*it);
    windows_.erase(it);
    closing.reset();
    // Without a chosen successor, the window of the selected tab becomes active, as the
    // platform activates another child window when the active one goes.
    if (wasActive && tabs_.count() > 0 && !destroying_) {
        const int selected = tabs_.selected();
        activateWindow(tabs_.window(selected >= 0 ? selected : 0));
    }
}

void CWindowManager::closeAllNow() {
    // The open queue is stopped first, so no queued address opens during teardown.
    queue_.stop();
    while (tabs_.count() > 0) tabs_.remove(tabs_.count() - 1);
    active_ = nullptr;
    lastAskedProtected_ = nullptr;
    protectedCount_ = 0;
    for (const auto& each : windows_)
        if (each->shown) platform_.frame.removePage(each->view().engine());
    windows_.clear();
}

// ---- the page area

bool CWindowManager::refuseWhileProtected() {
    // Arranging and state changes are refused with a warning while any protected window exists.
    if (protectedCount_ <= 0) return false;
    platform_.dialogs.messageBox(str(ids::ProtectedWindowsBlockArrange), str(ids::AppTitle),
                                 MessageBox::Ok | MessageBox::IconWarning);
    return true;
}

void CWindowManager::setWindowState(CChildFrame* window, PageState state) {
    if (!window) return;
    // Maximizing applies to every window. Restoring or minimizing one window first turns every
    // maximized window to Restored, then gives that window the requested state.
    if (state == PageState::Maximized) {
        for (const auto& each : windows_) each->state = PageState::Maximized;
        settings_.pageMax = Maximized;
    } else {
        for (const auto& each : windows_)
            if (each->state == PageState::Maximized) each->state = PageState::Restored;
        window->state = state;
        settings_.pageMax = RestoredOrMinimized;
    }
    if (window->shown) platform_.frame.setPageState(window->view().engine(), state);
}

bool CWindowManager::restoreOrMinimizeActive(PageState state) {
    if (refuseWhileProtected()) return false;
    if (!active_) return false;
    setWindowState(active_, state);
    return true;
}

bool CWindowManager::arrange(IFrameView::PageArrangement arrangement) {
    if (refuseWhileProtected()) return false;
    for (const auto& each : windows_)
        if (each->state == PageState::Maximized) each->state = PageState::Restored;
    // Arranging unmaximizes every window and records Arranged as the stored state.
    settings_.pageMax = Arranged;
    platform_.frame.arrangePages(arrangement);
    return true;
}

void CWindowManager::onPageFrameActivated(IPageEngine& engine) {
    // windowOf answers null for an unknown engine, and activateWindow, setWindowState and
    // closeWindow all ignore null.
    activateWindow(windowOf(engine));
}

void CWindowManager::onPageStateRequested(IPageEngine& engine, PageState state) {
    setWindowState(windowOf(engine), state);
}

void CWindowManager::onPageCloseBox(IPageEngine& engine) {
    closeWindow(windowOf(engine));
}

}  // namespace velvane
