/*
 * Runs the popup filter. newWindow starts with the request cancelled; decide and automatic then
 * choose from the time since the last click, the link under it and the view's new-window
 * allowance, and only an allowed request reaches open, which makes a hidden page window. With
 * output saving on, a kill is deferred instead: pendingDeferredCheck_ carries the flag to the next
 * window opened, and deferredCheck judges that window at its first navigation. listCheck,
 * duplicateCheck and deferredCheck run on page navigations; when they filter a page they block it,
 * and the list and deferred checks also post its close.
 */
#include "filters/PopupFilter.h"

#include "app/settings/AppSettings.h"
#include "filters/CAdFilters.h"
#include "filters/FilterLists.h"
#include "filters/KillConfirmation.h"
#include "filters/PopupTiming.h"
#include "pagedata/CCollectors.h"
#include "platform/PlatformServices.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CTabBar.h"
#include "windows/CWindowManager.h"
#include "windows/FrameChrome.h"
#include "windows/PageServices.h"

namespace velvane {
namespace {

constexpr const char* kBlank = "about:blank";

// "C:", "C:\x" and "C:/x" match, while "C:x" and any one-character address do not. The first
// character itself is never checked.
bool isDrivePath(const std::string& address) {
    return address.size() >= 2 && address[1] == ':' &&
           (address.size() == 2 || address[2] == '\\' || address[2] == '/');
}

}  // namespace

PopupFilter::PopupFilter(PageServices& services, CWindowManager& windows, CCollectors& collectors,
                         CAdFilters& filters)
    : services_(services), windows_(windows), collectors_(collectors), filters_(filters) {}

// ---- the new-window procedure

void PopupFilter::newWindow(CFixedHtmlView& view, NewWindowInfo& info) {
    // The request is cancelled by default, so every early return below refuses the window; only
    // open hands an engine back.
    info.cancel = true;
    info.adopt = nullptr;
    const AppSettings& settings = services_.settings;
    if (settings.killPop && settings.killAutoWin) {
        // A page that is closing opens nothing.
        if (view.nav.closing()) return;
        if (decide(view, info.userGesture) == Decision::Kill) return;
    }
    open(view, info);
}

// Example with PopupBound 100, a bound of 1.0 s: a click 0.5 s ago is allowed at once. A click 2 s
// ago has the link under it read, and is allowed when that link looks like an address.
PopupFilter::Decision PopupFilter::decide(CFixedHtmlView& view, bool userGesture) {
    NavigationState& nav = view.nav;
    const AppSettings& settings = services_.settings;
    const double elapsed =
        PopupTiming::elapsedSeconds(services_.platform.clock, nav.userInputTime());
    const double bound = PopupTiming::boundSeconds(settings);

    std::string link;
    // The link is read only for a click older than the bound but younger than kLinkReadLimit, or
    // when the page is idle. A negative load progress skips the link read and only resets the
    // progress to 0 while the engine is busy.
    if ((elapsed > bound && elapsed < kLinkReadLimit && nav.userInput()) ||
        nav.loadProgress() == Progress::Idle) {
        if (nav.loadProgress() < 0) {
            if (view.engine().busy()) nav.setLoadProgress(0);
        } else {
            link = view.engine().linkAt(nav.clickX(), nav.clickY());
        }
    }

    // With no recorded user input, the request is judged as an automatic one.
    if (!nav.userInput()) return automatic(view, userGesture);
    if (elapsed >= 0 && elapsed <= bound) return Decision::Allow;
    if (PopupTiming::urlLike(link)) return Decision::Allow;
    if (nav.loadProgress() == Progress::Idle) return Decision::Allow;
    return automatic(view, userGesture);
}

PopupFilter::Decision PopupFilter::automatic(CFixedHtmlView& view, bool userGesture) {
    NavigationState& nav = view.nav;
    // What a script of the program opens while it runs is the program's. The engine runs such a
    // script as a user action; a page timer that fires while the program's script is on its
    // way to or back from the page is not one, and stays the page's.
    const bool programScript =
        userGesture && collectors_.scriptRunner().runningProgramScript(&view.engine());
    // An allowance of 2 allows the window and clears the allowance, and 0 kills it; any other
    // value goes on to the right-click test below. A running program script counts as 2.
    const int allowance = programScript ? 2 : nav.newWindowAllowance();
    if (allowance == 0) return kill();
    if (allowance == 2) {
        nav.clearNewWindowAllowance();
        return Decision::Allow;
    }
    // A right click happened: a refresh from the page's menu, unless it was made on a link.
    if (!services_.settings.filterRefresh) return Decision::Allow;
    const std::string link =
        view.engine().linkAt(services_.chrome.lastPageX(), services_.chrome.lastPageY());
    // The scheme prefixes are matched in exact case, so a "JavaScript:" link falls through to the
    // kill.
    if (PopupTiming::urlLike(link) || link.starts_with("javascript:") ||
        link.starts_with("vbscript:"))
        return Decision::Allow;
    return kill();
}

PopupFilter::Decision PopupFilter::kill() {
    const AppSettings& settings = services_.settings;
    if (settings.outputSaveFilter) {
        // The window is made hidden and judged at its first navigation, so that the line in
        // the output collector can name its address.
        pendingDeferredCheck_ = true;
        return Decision::Allow;
    }
    // The immediate kill counts the item and plays the sound itself; no deferred check follows it.
    collectors_.countFilteredItem();
    if (settings.playPopupFilterSound) filters_.confirmation().playSound();
    return Decision::Kill;
}

void PopupFilter::open(CFixedHtmlView& view, NewWindowInfo& info) {
    // The flag is taken and reset before the window opens, so it reaches only this window, and a
    // failed open drops it.
    const bool deferred = pendingDeferredCheck_;
    pendingDeferredCheck_ = false;
    // A hidden popup window, its engine handed to info; it inherits what the view's open does.
    CChildFrame* window = view.openNewWindow(info);
    if (!window) return;
    window->view().nav.setDeferredPopupCheck(deferred);

    // operator[] creates an empty entry for a first child. A new child replaces the memory with
    // its serial and creation time; if the same serial comes again, the entry is removed, and
    // lastChild then returns null.
    LastChild& memory = lastChildren_[view.window().serial];
    if (memory.serial != window->serial) {
        memory = {window->serial, services_.platform.clock.monotonicMicros()};
    } else {
        lastChildren_.erase(view.window().serial);
    }
}

const PopupFilter::LastChild* PopupFilter::lastChild(const CChildFrame& window) const {
    const auto found = lastChildren_.find(window.serial);
    return found == lastChildren_.end() ? nullptr : &found->second;
}

// ---- checks of the first navigations

void PopupFilter::block(CFixedHtmlView& view, const std::string& address, int loadProgress) {
    view.nav.block(address, loadProgress);
}

void PopupFilter::startProgress(CFixedHtmlView& view, const std::string& address) {
    view.nav.setLoadProgress(0);
    // The progress reset applies to every page, but only the active window gets the tab icon.
    if (windows_.activeWindow() != &view.window()) return;
    if (address.starts_with("http:") || address.starts_with("file:") || isDrivePath(address))
        windows_.setTabIcon(view.window(), TabIcon::Loading1);
}

bool PopupFilter::listCheck(CFixedHtmlView& view, const std::string& address,
                            bool inBeforeNavigate) {
    const AppSettings& settings = services_.settings;
    NavigationState& nav = view.nav;
    if (!settings.killPop || !settings.killListWin || nav.closing() || nav.blocked() ||
        address.empty() || address == kBlank)
        return false;
    // An address counts as listed when the popup filter list matches it, or when the page is a
    // popup, the unfilter list does not exempt the address, and a subscription rule blocks it
    // given the opener's address.
    const bool listed = filters_.lists().popupFiltered(address) ||
                        (nav.popup() && !filters_.lists().inPopupUnfilter(address) &&
                         filters_.subscriptionRules().popupBlocked(address, view.openerAddress));
    // confirm without the automatic flag only plays the sound and returns true, so a listed
    // address is always blocked here.
    if (!listed || !filters_.confirmation().confirm(address, false)) {
        if (inBeforeNavigate) startProgress(view, address);
        return false;
    }
    // In BeforeNavigate2 the block leaves the progress idle; at DocumentComplete it marks the
    // progress complete.
    block(view, address, inBeforeNavigate ? Progress::Idle : Progress::Complete);
    view.postClose();
    filters_.confirmation().record(address, KillConfirmation::UserList);
    return true;
}

bool PopupFilter::duplicateCheck(CFixedHtmlView& view, const std::string& address) {
    const AppSettings& settings = services_.settings;
    NavigationState& nav = view.nav;
    // duplicateCheckCount limits how many navigations are checked: each check uses one, and a
    // match ends them all.
    if (!nav.popup() || !settings.killPop || !settings.killDupWin ||
        nav.duplicateCheckCount() <= 0 || nav.blocked() || address == kBlank)
        return false;
    nav.useDuplicateCheck();
    // The page's own window is excluded, so a page never matches its own requested address.
    const int found = duplicateTest(address, &view.window());
    if (found < 0) {
        startProgress(view, address);
        return false;
    }
    block(view, address, Progress::Idle);
    nav.endDuplicateChecks();
    // The hidden window goes when its cancelled navigation completes; no sound, no count.
    if (windows_.tabWindow(found) != &view.window()) windows_.activateTab(found, false);
    return true;
}

bool PopupFilter::deferredCheck(CFixedHtmlView& view, const std::string& address) {
    NavigationState& nav = view.nav;
    if (!nav.deferredPopupCheck()) return false;
    nav.setDeferredPopupCheck(false);
    // An address on the unfilter list keeps the window. Otherwise the automatic confirmation may
    // ask the user, and Cancel also keeps the window.
    if (filters_.lists().inPopupUnfilter(address) ||
        !filters_.confirmation().confirm(address, true))
        return false;
    block(view, address, Progress::Idle);
    view.postClose();
    filters_.confirmation().record(address, KillConfirmation::Automatic);
    return true;
}

// The address is normalised before the exact string compare against each tab's requested address.
// Empty tab slots are skipped, and the first match in tab order wins.
int PopupFilter::duplicateTest(const std::string& address, const CChildFrame* window) const {
    if (!services_.settings.killDupWin) return -1;
    const std::string normalised = CFilterLists::normalise(address);
    const CWindowManager& windows = windows_;
    for (int i = 0; i < windows.windowCount(); ++i) {
        const CChildFrame* each = windows.tabWindow(i);
        if (each && each != window && each->view().nav.requestedAddress() == normalised) return i;
    }
    return -1;
}

}  // namespace velvane
