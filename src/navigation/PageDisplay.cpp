/*
 * Turns the engine's page events into updates of the window, tab, address bar, status bar and
 * frame; each public method handles one event and reads and writes the shared NavigationState,
 * which the constructor caches from the view along with the other references. navigateComplete
 * commits the navigation, shows a window whose first page arrives unasked, closes hidden windows
 * whose first navigation was cancelled, and feeds the commit and history hooks. documentComplete
 * finishes the load and starts the follow-up work. progressChange drives the loading images and,
 * when progress and maximum are both 0, the focus move after a download.
 */
#include "navigation/PageDisplay.h"

#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "navigation/AddressCategory.h"
#include "navigation/AddressFunctions.h"
#include "navigation/BeforeNavigateHandler.h"
#include "navigation/ErrorPage.h"
#include "navigation/LoadProgress.h"
#include "platform/PlatformServices.h"
#include "text/TextFunctions.h"
#include "windows/CChildFrame.h"
#include "windows/CWindowManager.h"
#include "windows/FrameChrome.h"
#include "windows/PageEventHooks.h"
#include "windows/PageServices.h"
#include "windows/TabBarLayout.h"

namespace velvane {
namespace {

using F = AddressFunctions;
constexpr const char* kBlank = "about:blank";
constexpr const char* kNavigationCanceled = "about:NavigationCanceled";
constexpr const char* kStartPageKey = "Software\\Microsoft\\Internet Explorer\\Main";
constexpr const char* kStartPageValue = "Start Page";

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// What the engine shows for a navigation that was cancelled.
bool isCancelledPage(const std::string& location) {
    // Either form counts, whether or not a fragment follows the file name.
    return location == kNavigationCanceled || location.find("navcancl.htm") != std::string::npos;
}

}  // namespace

PageDisplay::PageDisplay(CFixedHtmlView& view)
    : view_(view),
      nav_(view.nav),
      window_(view.window()),
      services_(view.services()),
      windows_(view.windows()),
      settings_(services_.settings),
      hooks_(services_.hooks) {}

bool PageDisplay::hidden() const {
    // A window counts as hidden while it is not shown or while its first show is still pending.
    return !window_.shown || nav_.pendingShow();
}

// ---- NavigateComplete2

void PageDisplay::navigateComplete(const std::string& url, bool topLevel) {
    // The checks below read nav_ after this commit.
    nav_.commitNavigation(url, topLevel, &view_);

    const std::string location = view_.location();
    // An engine that commits a page it never asked about still gets its window shown.
    if (topLevel && nav_.pendingShow() && !nav_.closing() && !nav_.blocked() && !location.empty() &&
        !isCancelledPage(location))
        BeforeNavigateHandler(view_).showFirstTime();

    closeCancelledFirstNavigation(location);
    if (nav_.closing()) return;
    if (topLevel && hooks_.pageCommitted) hooks_.pageCommitted(view_);
    windows_.visitListChanged = true;
    // An error page is not a visited page.
    const bool errorPage = topLevel && nav_.takeErrorPageCommit(url);
    if (topLevel && !errorPage && !nav_.blocked() && hooks_.historyCommitted)
        hooks_.historyCommitted(view_, url);
    // Only https locations update the secure state, and the icon is set only for the active page.
    if (F::startsWith(location, "https")) {
        nav_.setSecure(view_.engine().secure());
        if (nav_.activePage()) services_.chrome.setSecureIcon(nav_.secure());
    }
}

void PageDisplay::closeCancelledFirstNavigation(const std::string& location) {
    // Acts only on a hidden window or a blocked popup that has a location, and never while
    // closing.
    if (nav_.closing() || location.empty() || !((nav_.blocked() && nav_.popup()) || hidden()))
        return;
    // Closes when the frame is visible while this window stays hidden, or when the location is the
    // cancel page or the blocked address itself, e.g. "navcancl.htm#" followed by the blocked
    // address.
    const bool close = (services_.platform.frame.visible() && hidden()) ||
                       endsWith(location, "navcancl.htm#" + nav_.blockedAddress()) ||
                       location == kNavigationCanceled || location == nav_.blockedAddress();
    if (!close) return;
    view_.postClose();
    nav_.clearBlocked();
}

// ---- DocumentComplete

void PageDisplay::documentComplete(const std::string& url, bool topLevel) {
    nav_.completeDocument(url, topLevel);

    std::string location = view_.location();
    // Falls back to the event's url when the view has no location yet.
    if (location.empty()) location = url;
    if (!location.empty()) nav_.adoptAddress(location);
    if (nav_.closing()) return;
    const std::string normalised = AddressCategory::normalised(nav_.requestedAddress());
    // A list check that hits closes the window and stops here, before any completion work.
    if (hooks_.listCheck && hooks_.listCheck(view_, normalised, false)) {
        if (!nav_.closing()) view_.postClose();
        return;
    }

    // The tab image, the address bar and the home page lock are updated only for the top-level
    // document, not for frames.
    if (topLevel) {
        nav_.markDocumentComplete();
        showAddressWhenComplete(location);
        setCompletionImage();
        if (settings_.tabStyle == TabStyle::FlatButton) windows_.requestLayout();
        if (hooks_.autoScroll) hooks_.autoScroll(view_, true);
        if (settings_.lockHomepage) lockHomePage();
        services_.chrome.documentComplete();
    }
    // A popup gets its scroll script once loading reports 100 or complete, which progressChange
    // stores as a negative value.
    if (nav_.popup() && (nav_.loadProgress() == 100 || nav_.loadProgress() < 0))
        view_.engine().runScript(popupScrollScript(), {});
    if (settings_.autoSetBG && hooks_.autoSetBackground) hooks_.autoSetBackground(view_);
    if (settings_.autoRunExternal && !nav_.autoRunDone()) {
        if (hooks_.pending.autoRunExternal) hooks_.pending.autoRunExternal(view_);
        // The flag is set even without a hook, so auto-run is not tried again until it is cleared.
        nav_.setAutoRunDone(true);
    }
    if (nav_.requestedAddress() != kBlank && settings_.reloadUnShownImage)
        view_.engine().runScript(imageReloadScript(), {});
}

void PageDisplay::showAddressWhenComplete(const std::string& location) {
    if (!nav_.activePage() || location.empty()) return;
    // blankMonitorClip 1 or 2 puts clipboard text in the address bar on a blank page, 1 only when
    // the text looks like an address and 2 for any text; that text then replaces the location.
    if (settings_.blankMonitorClip != 0 && location == kBlank) {
        const std::string text = trimmed(services_.platform.clipboard.text());
        if (!text.empty() && (settings_.blankMonitorClip == 2 || F::isAddressLike(text))) {
            services_.platform.frame.setAddressText(text);
            return;
        }
    }
    showAddress(location);
}

void PageDisplay::setCompletionImage() {
    LoadProgress::PageFacts facts;
    facts.active = nav_.activePage();
    facts.locked = window_.locked;
    facts.isProtected = window_.isProtected;
    facts.image = view_.tabIcon;
    facts.requestedAddress = nav_.requestedAddress();
    // Sets the icon only when the completion image differs from the current one.
    if (const auto image = LoadProgress::completionImage(facts); image && *image != view_.tabIcon)
        windows_.setTabIcon(window_, *image);
}

void PageDisplay::lockHomePage() {
    IPlatformValues& values = services_.platform.platformValues;
    std::string stored = values.getString(kStartPageKey, kStartPageValue).value_or("");
    // An empty stored start page is first written back as about:blank.
    if (stored.empty()) {
        stored = kBlank;
        values.setString(kStartPageKey, kStartPageValue, stored);
    }
    FrameChrome& chrome = services_.chrome;
    if (stored == chrome.rememberedHomePage()) return;
    // A blank start page becomes the remembered one; any other value is overwritten with the
    // remembered home page, so a stored "b" against a remembered "a" goes back to "a".
    if (stored == kBlank) {
        chrome.rememberHomePage(stored);
    } else {
        values.setString(kStartPageKey, kStartPageValue, chrome.rememberedHomePage());
    }
}

// ---- TitleChange, StatusTextChange, CommandStateChange

void PageDisplay::titleChange(const std::string& title) {
    window_.title = title;
    const std::string location = view_.location();
    // The address is adopted only when the view reports a location that differs from the requested
    // one.
    const bool changed = !location.empty() && location != nav_.requestedAddress();
    if (changed) nav_.adoptAddress(location);
    // Tab label, page caption and frame title; the tab keeps a fixed title.
    windows_.onTitleChanged(window_);
    // Unless forbidden, the window text is the fixed title when there is one, otherwise the page
    // title.
    if (!settings_.forbidMainTitle)
        window_.windowText = window_.fixedTitle.empty() ? title : window_.fixedTitle;
    if (changed && nav_.activePage()) showAddress(location);
    if (settings_.autoTab == 0) windows_.requestLayout();
    if (hooks_.pageTitle) hooks_.pageTitle(view_, title);
}

void PageDisplay::statusTextChange(const std::string& text) {
    if (!nav_.activePage()) return;
    // The filter may hold the text back, and then nothing is written; disScrollText is passed to
    // it as a flag.
    if (const auto shown = view_.statusFilter.pass(text, settings_.disScrollText != 0))
        services_.platform.frame.setStatusText(*shown);
}

void PageDisplay::commandStateChange(HistoryCommand command, bool enable) {
    if (command == HistoryCommand::Back) nav_.setBackEnabled(enable);
    if (command == HistoryCommand::Forward) nav_.setForwardEnabled(enable);
}

// ---- ProgressChange

void PageDisplay::progressChange(long progress, long maximum) {
    // Read before the store below so that changesTabWidth can compare the old and new progress.
    const int before = nav_.loadProgress();
    const int now = LoadProgress::percent(progress, maximum);
    // Progress and maximum both 0 mark the end of a load; percent gives Complete for it because
    // the maximum is not positive.
    const bool finished = progress == 0 && maximum == 0;
    nav_.setLoadProgress(now);

    if (nav_.activePage()) {
        // Every negative percent is shown as -1.
        services_.platform.frame.setProgress(now < 0 ? -1 : now);
        services_.chrome.activeProgress(now < 0 ? -1 : now);
        // The second argument is false only from 1 to 19 percent.
        if (hooks_.autoScroll) hooks_.autoScroll(view_, !(now >= 1 && now <= 19));
    }

    const int oldImage = view_.tabIcon;
    int newImage = oldImage;
    if (now >= 0) {
        newImage = LoadProgress::loadingImage(now);
    } else if (nav_.activePage() || finished) {
        LoadProgress::PageFacts facts;
        facts.active = nav_.activePage();
        facts.locked = window_.locked;
        facts.isProtected = window_.isProtected;
        facts.image = oldImage;
        facts.requestedAddress = nav_.requestedAddress();
        newImage = LoadProgress::completionImage(facts).value_or(oldImage);
    }
    if (newImage != oldImage) windows_.setTabIcon(window_, newImage);
    if (settings_.tabStyle == TabStyle::FlatButton &&
        LoadProgress::changesTabWidth(before, now, oldImage, newImage))
        windows_.requestLayout();

    // The rest runs only for the 0-of-0 end of a load.
    if (!finished) return;
    moveFocusAfterDownload();
    if (nav_.requestedAddress() != kBlank && hooks_.downloadFinished)
        hooks_.downloadFinished(view_);
}

void PageDisplay::moveFocusAfterDownload() {
    const FrameChrome& chrome = services_.chrome;
    if (!chrome.frameActive()) return;
    CChildFrame* active = windows_.activeWindow();
    if (!active) return;
    // On this window's blank page the address bar gets the focus, ready for typing.
    if (active == &window_ && nav_.requestedAddress() == kBlank) {
        services_.platform.frame.focusAddressBar();
        return;
    }
    // Typing in the address or search edit is never interrupted.
    if (chrome.editHasFocus()) return;
    // The focus goes to the active window's page, which need not be this one.
    services_.platform.frame.focusPage(active->view().engine());
}

// ---- failed loads

void PageDisplay::loadFailed(const std::string& url, const std::string& reason) {
    if (nav_.closing()) return;
    // The error page is shown under the failed url, which also becomes the page's address.
    view_.engine().showErrorPage(ErrorPage::build(services_.paths.resourceFolder, url, reason),
                                 url);
    nav_.adoptAddress(url);
    // Read back by takeErrorPageCommit in navigateComplete.
    nav_.markErrorPage(url);
}

void PageDisplay::showAddress(const std::string& address) {
    services_.platform.frame.setAddressText(address == kBlank ? std::string() : address);
}

// ---- scripts

const char* PageDisplay::imageReloadScript() {
    // Errors stay inside; the page's own error handler is left alone.
    return "(function(){try{var images=document.images;"
           "for(var i=0;i<images.length;i++){var image=images[i];var source=image.src;"
           "if(source&&(!image.complete||image.naturalWidth===0)){"
           "image.src='';image.src=source;}}}catch(e){}})();";
}

const char* PageDisplay::popupScrollScript() {
    // Turns scrolling on through the body's scroll attribute; any error is swallowed.
    return "(function(){try{if(document.body)document.body.setAttribute('scroll','yes');}"
           "catch(e){}})();";
}

}  // namespace velvane
