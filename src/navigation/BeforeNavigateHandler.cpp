#include "navigation/BeforeNavigateHandler.h"

#include <sys/stat.h>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "navigation/AddressCategory.h"
#include "navigation/AddressFunctions.h"
#include "navigation/ExternalHandOff.h"
#include "navigation/UserInputRecorder.h"
#include "platform/Log.h"
#include "platform/PlatformServices.h"
#include "text/TextFunctions.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CWindowManager.h"
#include "windows/FrameChrome.h"
#include "windows/PageEventHooks.h"
#include "windows/PageServices.h"
#include "windows/TabBarLayout.h"

namespace velvane {
namespace {

using F = AddressFunctions;
constexpr const char* kBlank = "about:blank";
constexpr int kMiddleButton = 2;

// Character 1 before an "@" hides the real host of an address from the reader. The engine here
// reports it percent-encoded.
bool looksSpoofed(const std::string& address) {
    const bool marker =
        address.find('\x01') != std::string::npos || address.find("%01") != std::string::npos;
    return marker && address.find('@') != std::string::npos;
}

// Reserved target names (_blank, _self, _top, _parent) never name a page window.
bool namesAWindow(const std::string& target) {
    return !target.empty() && target.front() != '_' && target.find("No__Name") == std::string::npos;
}

// The local path of a file address or a path, percent escapes decoded.
std::string localPath(const std::string& address) {
    std::string path = address;
    if (F::startsWith(path, "file://")) {
        path.erase(0, 7);
    } else if (!F::isPosixPath(path)) {
        return {};
    }
    return percentDecoded(path);
}

// Many files here have no extension (README, Makefile): one that exists is no folder.
bool isExistingFile(const std::string& address) {
    const std::string path = localPath(address);
    struct stat status {};
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A jump to a place inside the page shown now: the part before the "#" starts the page's
// address.
bool jumpsInsidePage(const std::string& address, const std::string& requested) {
    const auto hash = address.find('#');
    return hash != std::string::npos && requested.size() >= hash &&
           requested.compare(0, hash, address, 0, hash) == 0;
}

// Script and mail addresses never open a page window, in any letter case.
bool scriptOrMail(const std::string& address) {
    return F::hasScriptOrMailScheme(lowerAscii(address));
}

}  // namespace

BeforeNavigateHandler::BeforeNavigateHandler(CFixedHtmlView& view)
    : view_(view),
      nav_(view.nav),
      window_(view.window()),
      services_(view.services()),
      windows_(view.windows()),
      settings_(services_.settings),
      platform_(services_.platform),
      hooks_(services_.hooks) {}

void BeforeNavigateHandler::run(NavigationInfo& info) {
    nav_.beginNavigation(info.url);
    if (!confirmUnsafeAddress(info)) return;
    if (!reuseTargetFrame(info)) return;
    decide(info, info.postDataSize > 0);
}

bool BeforeNavigateHandler::confirmUnsafeAddress(NavigationInfo& info) {
    const std::string& address = info.url;
    if (!looksSpoofed(address)) {
        nav_.clearUnsafeAddress();
        return true;
    }
    if (settings_.confirmUnsafePage) {
        const std::string text =
            address + "\r\n\r\n" + str(ids::SpoofingWarning) + str(ids::AskBrowseAnyway);
        const int answer = platform_.dialogs.messageBox(
            text, str(ids::AppTitle), MessageBox::YesNo | MessageBox::IconQuestion);
        if (answer != MessageBox::IdYes) {
            info.cancel = true;
            view_.postClose();
            return false;
        }
    }
    nav_.markUnsafeAddress(address);
    return true;
}

bool BeforeNavigateHandler::reuseTargetFrame(NavigationInfo& info) {
    if (!settings_.useTargetFrameName || !namesAWindow(info.targetFrame)) return true;
    CWindowManager& windows = windows_;
    CChildFrame* named = nullptr;
    for (int i = windows.windowCount() - 1; i >= 0 && !named; --i) {
        CChildFrame* other = windows.tabWindow(i);
        if (other && other != &window_ && !other->view().nav.closing() &&
            other->view().nav.frameName() == info.targetFrame)
            named = other;
    }
    // Only a window the engine has just made for the target gives way to the named one.
    if (named && window_.openFlags == 0 && nav_.requestedAddress().empty()) {
        info.cancel = true;
        view_.postClose();
        named->view().navigate(info.url);
        // The address is the page's choice: it goes outside only as far as the page's may.
        named->view().nav.setProgramNavigation(info.userGesture);
        return false;
    }
    nav_.setFrameName(info.targetFrame);
    return true;
}

void BeforeNavigateHandler::decide(NavigationInfo& info, bool postData) {
    const std::string& address = info.url;
    if (nav_.forbidNavigation()) {
        info.cancel = true;
        return;
    }
    if (hooks_.pending.downloadManagerClaims &&
        hooks_.pending.downloadManagerClaims(view_, address)) {
        info.cancel = true;
        return;
    }
    if (handOff(info)) {
        info.cancel = true;
        return;
    }

    nav_.setAutoRunDone(false);
    if (hooks_.resetFindText) hooks_.resetFindText(view_);
    services_.chrome.recordNavigation(address);
    const std::string normalised = AddressCategory::normalised(address);

    if ((settings_.downAll == 1 || settings_.downAll == 2) && !nav_.downloadControlExplicit())
        adjustDownloadControl(address, normalised);

    if (openMiddleClick(info, postData) || divertLink(info, postData)) return;
    nav_.setProgramNavigation(false);

    popupChecks(info, normalised);

    if (!F::startsWith(address, "https")) nav_.setSecure(false);
    if (nav_.activePage()) services_.chrome.setSecureIcon(nav_.secure());

    // A navigation that does not go ahead neither activates nor shows the window.
    if (info.cancel || nav_.blocked()) {
        nav_.setActivateOnNavigation(false);
        return;
    }
    if (activationWanted()) activate();
    nav_.setActivateOnNavigation(false);
    if (nav_.pendingShow() && info.topLevel) showFirstTime();
}

BeforeNavigateHandler::Starter BeforeNavigateHandler::starterOf(const NavigationInfo& info) const {
    if (!info.topLevel) return Starter::PageFrame;
    // Typed addresses, favorites and the like; a page's new window is the page's doing.
    if (nav_.programNavigation() && !nav_.popup()) return Starter::Program;
    if (info.userGesture || UserInputRecorder::withinBound(nav_, platform_.clock.monotonicMicros(),
                                                           settings_.popupBound))
        return Starter::UserInPage;
    return Starter::Page;
}

bool BeforeNavigateHandler::handOff(const NavigationInfo& info) {
    const std::string& address = info.url;
    const bool ftp = settings_.ftpOpenType != 0 && !platform_.keys.control() &&
                     (F::startsWith(address, "ftp://") || F::startsWith(address, "ftp."));
    const bool folder =
        !ftp && settings_.openFolderOut && F::isLocalFolder(address) && !isExistingFile(address);
    if (!ftp && !folder) return false;
    const Starter starter = starterOf(info);
    if (folder) {
        // Only the user's own addresses reach the file manager: a page could otherwise open
        // any folder or shell: place of the desktop by itself.
        if (starter == Starter::Program) {
            nav_.setProgramNavigation(false);
            platform_.shell.openWithDefault(ExternalHandOff::desktopAddress(address));
            return true;
        }
        Log::warning("BeforeNavigateHandler",
                     "a page's folder address was not handed to the desktop: " + address);
        // A file: folder may go on as a page; the engine applies its own file rules to it.
        return !F::startsWith(lowerAscii(address), "file:");
    }
    if (starter == Starter::PageFrame ||
        (starter == Starter::Page && (nav_.handOffRefused() || !askHandOff(address)))) {
        Log::warning("BeforeNavigateHandler",
                     "a page's FTP address was not handed to another program: " + address);
        return true;
    }
    nav_.setProgramNavigation(false);
    services_.handOff.takeFtp(address);
    return true;
}

bool BeforeNavigateHandler::askHandOff(const std::string& address) {
    const std::string text = replaceAll(str(ids::AskPageHandOff), "%1", address);
    const bool yes = platform_.dialogs.messageBox(text, str(ids::AppTitle),
                                                  MessageBox::YesNo | MessageBox::IconQuestion) ==
                     MessageBox::IdYes;
    // One question per page: a page asking again and again is refused without one.
    if (!yes) nav_.refuseHandOff();
    return yes;
}

bool BeforeNavigateHandler::openMiddleClick(NavigationInfo& info, bool postData) {
    if (info.mouseButton != kMiddleButton || postData || scriptOrMail(info.url)) return false;
    view_.openLinkInNewWindow(info.url, 0);
    info.cancel = true;
    return true;
}

void BeforeNavigateHandler::adjustDownloadControl(const std::string& address,
                                                  const std::string& normalised) {
    const auto change = AddressCategory::downloadControlChange(
        settings_.downAll, nav_.requestedAddress(), address, normalised);
    std::uint32_t flags = nav_.downloadControl();
    if (change == AddressCategory::Change::RestoreSaved) flags = nav_.savedDownloadControl();
    if (change == AddressCategory::Change::FullLocal) flags = AddressCategory::kFullLocalFlags;
    if (flags == nav_.downloadControl()) return;
    nav_.adjustDownloadControl(flags);
    view_.engine().setDownloadControl(flags);
}

bool BeforeNavigateHandler::divertLink(NavigationInfo& info, bool postData) {
    const std::string& address = info.url;
    const std::int64_t now = platform_.clock.monotonicMicros();
    const bool recent = UserInputRecorder::withinBound(nav_, now, settings_.popupBound);
    // The engine asks again for a link it was already told to open elsewhere.
    if (!nav_.divertedAddress().empty() && address == nav_.divertedAddress() && recent) {
        nav_.forgetDivertedAddress();
        info.cancel = true;
        return true;
    }
    nav_.forgetDivertedAddress();

    const bool considered =
        settings_.linkInNewWindow || window_.locked || nav_.openInNewRequest() != 0;
    bool diverted = false;
    if (considered && nav_.userInputTime() != 0 && !postData) {
        if (!recent) {
            nav_.expireUserInput();
        } else if (const int shown = duplicateTab(address); shown >= 0) {
            info.cancel = true;
            CChildFrame* other = windows_.tabWindow(shown);
            if (other && other != &window_) windows_.activateWindow(other);
            nav_.clearOpenInNewRequest();
            return true;
        } else {
            diverted = true;
        }
    }
    // Frames of the page, scripts, mail and jumps inside the page stay where they are.
    if (diverted && info.topLevel && !nav_.programNavigation() && !scriptOrMail(address) &&
        !jumpsInsidePage(address, nav_.requestedAddress())) {
        const int request = nav_.openInNewRequest();
        nav_.clearOpenInNewRequest();
        view_.openLinkInNewWindow(address, request);
        info.cancel = true;
        nav_.rememberDivertedAddress(address);
        return true;
    }
    nav_.clearOpenInNewRequest();
    return false;
}

int BeforeNavigateHandler::duplicateTab(const std::string& address) const {
    if (!settings_.killPop || !settings_.killDupWin || !hooks_.duplicateTest) return -1;
    return hooks_.duplicateTest(address, &window_);
}

void BeforeNavigateHandler::popupChecks(NavigationInfo& info, const std::string& normalised) {
    auto closeBlocked = [this] {
        if (!nav_.closing()) view_.postClose();
    };
    if (normalised == nav_.requestedAddress() && hooks_.listCheck &&
        hooks_.listCheck(view_, normalised, true)) {
        info.cancel = true;
        closeBlocked();
        return;
    }
    if (nav_.popup() && hooks_.duplicateCheck && hooks_.duplicateCheck(view_, info.url)) {
        info.cancel = true;
        return;
    }
    if (nav_.deferredPopupCheck() && hooks_.deferredCheck &&
        hooks_.deferredCheck(view_, info.url)) {
        info.cancel = true;
        closeBlocked();
    }
}

bool BeforeNavigateHandler::activationWanted() const {
    return nav_.activateOnNavigation() && (window_.openFlags & OpenFlag::Background) == 0 &&
           (settings_.activeNew || window_.activateOnOpen);
}

void BeforeNavigateHandler::activate() {
    window_.activateOnOpen = false;
    nav_.setActive(true);
    // A window without its tab yet is activated when the tab comes.
    if (windows_.findTab(&window_) >= 0) windows_.activateWindow(&window_);
}

void BeforeNavigateHandler::showFirstTime() {
    CWindowManager& windows = windows_;
    nav_.markShown();
    if (windows.findTab(&window_) < 0) windows.addTab(window_);
    window_.openFlags = 0;
    windows.setTabIcon(window_, TabIcon::Started);
    if (settings_.tabStyle == TabStyle::FlatButton) windows.requestLayout();
    windows.tabs().refreshTooltips();
}

}  // namespace velvane
