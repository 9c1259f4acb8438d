#pragma once
#include <cstdint>
#include <string>

namespace velvane {

// Load progress values with a meaning of their own.
namespace Progress {
inline constexpr int Idle = -1;  // navigation requested and not started
inline constexpr int Complete = -10;
}  // namespace Progress

// Bits of a view's open-in-new request, set by the open-link mouse actions.
namespace OpenInNew {
inline constexpr int Open = 1;
inline constexpr int Foreground = 2;
inline constexpr int Background = 4;
}  // namespace OpenInNew

// What a page view knows about the navigation it handles and the input that led to it. One per
// view, created with it. The navigation handlers, the popup filter and the window manager change
// it only through its operations, each named after what happened.
class NavigationState {
  public:
    // ---- the navigation
    // The program asks the view to load address.
    void requestNavigation(const std::string& address) {
        requestedAddress_ = address;
        programNavigation_ = true;
        handOffRefused_ = false;
        loadProgress_ = Progress::Idle;
    }
    // The engine is about to navigate to address (before the checks).
    void beginNavigation(const std::string& address) { currentAddress_ = address; }
    // The engine committed a navigation; frame is the first top-level one of the load.
    void commitNavigation(const std::string& address, bool topLevel, const void* frame) {
        userInput_ = false;
        newWindowAllowance_ = 0;
        currentAddress_ = address;
        if (topLevel && !topLevelFrame_) topLevelFrame_ = frame;
        if (topLevel) pageShown_ = true;
    }
    // A document of the page finished loading.
    void completeDocument(const std::string& address, bool topLevel) {
        if (topLevel) topLevelFrame_ = nullptr;
        currentAddress_ = address;
    }
    void markDocumentComplete() {
        loadProgress_ = Progress::Complete;
        completedAddress_ = requestedAddress_;
    }
    void setLoadProgress(int progress) { loadProgress_ = progress; }
    // The page now stands for address: a completed document, a new location behind a title
    // change, a failed load, a window made for it.
    void adoptAddress(const std::string& address) { requestedAddress_ = address; }
    // The error page shown for a failed load commits under the failed address; the next
    // top-level commit tells whether it is that page (true) or a real one.
    void markErrorPage(const std::string& failedAddress) { errorPageAddress_ = failedAddress; }
    bool takeErrorPageCommit(const std::string& address) {
        const bool errorPage = !errorPageAddress_.empty() && address == errorPageAddress_;
        errorPageAddress_.clear();
        return errorPage;
    }
    // The user agreed to browse an address that looks spoofed; a later ordinary address clears
    // the mark.
    void markUnsafeAddress(const std::string& address) {
        unsafeAddressMark_ = true;
        requestedAddress_ = address;
    }
    void clearUnsafeAddress() { unsafeAddressMark_ = false; }
    void setFrameName(const std::string& name) { frameName_ = name; }
    // The engine's history allows a step back or forward.
    void setBackEnabled(bool enable) { backEnabled_ = enable; }
    void setForwardEnabled(bool enable) { forwardEnabled_ = enable; }
    // Whether the program (rather than the page) started the current navigation.
    void setProgramNavigation(bool program) { programNavigation_ = program; }
    // A link sent to a new window; the engine may ask for it once more.
    void rememberDivertedAddress(const std::string& address) { divertedAddress_ = address; }
    void forgetDivertedAddress() { divertedAddress_.clear(); }
    // The user refused this page a program outside; it is not asked again.
    void refuseHandOff() { handOffRefused_ = true; }

    // ---- user input over the page
    // A left press or release, or Enter, at counter value now.
    void recordUserInput(std::uint64_t now) {
        userInputTime_ = now;
        userInput_ = true;
    }
    void recordEnter(std::uint64_t now, bool control) {
        recordUserInput(now);
        newWindowAllowance_ = 0;
        enterWithControl_ = control;
    }
    void recordLeftPress(std::uint64_t now, int x, int y) {
        recordUserInput(now);
        newWindowAllowance_ = 0;
        clickX_ = x;
        clickY_ = y;
    }
    // A right press lets the page open one window (its context menu's doing).
    void recordRightPress(std::uint64_t now) {
        rightPressTime_ = now;
        newWindowAllowance_ = 1;
        userInput_ = false;
    }
    void clearNewWindowAllowance() { newWindowAllowance_ = 0; }
    // The input has been used up (a window was opened for it).
    void forgetUserInput() { userInput_ = false; }
    // The input is too old to count for anything.
    void expireUserInput() { userInputTime_ = 0; }
    void requestOpenInNew(int bits) { openInNewRequest_ = bits; }
    void clearOpenInNewRequest() { openInNewRequest_ = 0; }

    // ---- the window
    void toggleForbidNavigation() { forbidNavigation_ = !forbidNavigation_; }
    void clearForbidNavigation() { forbidNavigation_ = false; }
    // The first navigation that went ahead gave the window its tab.
    void markShown() { pendingShow_ = false; }
    void setActivateOnNavigation(bool activate) { activateOnNavigation_ = activate; }
    void setActive(bool active) { activePage_ = active; }
    void markClosing() { closing_ = true; }
    void cancelClosing() { closing_ = false; }
    void setSecure(bool secure) { secure_ = secure; }
    void setAutoRunDone(bool done) { autoRunDone_ = done; }

    // ---- popup filtering
    // A window the page opened: a popup, checked once for a duplicate.
    void startAsPopup() {
        popup_ = true;
        blocked_ = false;
        closing_ = false;
        duplicateCheckCount_ = 1;
        loadProgress_ = 0;
    }
    // A window the user sent a link to: the program's navigation.
    void startAsLink() {
        popup_ = false;
        programNavigation_ = true;
        loadProgress_ = 0;
    }
    void block(const std::string& address, int loadProgress) {
        blocked_ = true;
        blockedAddress_ = address;
        loadProgress_ = loadProgress;
    }
    void clearBlocked() { blocked_ = false; }
    void useDuplicateCheck() { --duplicateCheckCount_; }
    void endDuplicateChecks() { duplicateCheckCount_ = 0; }
    void setDeferredPopupCheck(bool deferred) { deferredPopupCheck_ = deferred; }

    // ---- download control
    // The flags a new view starts with; they are also the ones a restore goes back to.
    void initDownloadControl(std::uint32_t flags) {
        downloadControl_ = flags;
        savedDownloadControl_ = flags;
    }
    // A new view takes the flags of the page that opened it.
    void inheritDownloadControl(const NavigationState& source) {
        downloadControl_ = source.downloadControl_;
        savedDownloadControl_ = source.savedDownloadControl_;
    }
    // A group member or favorite opens the page with flags of its own: they stay for the page,
    // and the automatic adjustment leaves them alone.
    void setExplicitDownloadControl(std::uint32_t flags) {
        downloadControl_ = flags;
        savedDownloadControl_ = flags;
        downloadControlExplicit_ = true;
    }
    // The flags change for one address; the saved ones stay.
    void adjustDownloadControl(std::uint32_t flags) { downloadControl_ = flags; }
    // The user switched a flag: it stays for the page's later addresses.
    void toggleDownloadControl(std::uint32_t bit) {
        downloadControl_ ^= bit;
        savedDownloadControl_ = downloadControl_;
    }

    // ---- what it holds
    const std::string& currentAddress() const { return currentAddress_; }
    // Asked for by the program, or the last completed document.
    const std::string& requestedAddress() const { return requestedAddress_; }
    bool unsafeAddressMark() const { return unsafeAddressMark_; }
    // The target frame name the window was opened under.
    const std::string& frameName() const { return frameName_; }
    const void* topLevelFrame() const { return topLevelFrame_; }
    int loadProgress() const { return loadProgress_; }  // 0..100 while loading
    // A top-level document has been shown in the view (a page, an error page, a blank page).
    bool pageShown() const { return pageShown_; }
    // The address of the last top-level document that completed; empty before the first.
    const std::string& completedAddress() const { return completedAddress_; }
    bool backEnabled() const { return backEnabled_; }
    bool forwardEnabled() const { return forwardEnabled_; }
    bool programNavigation() const { return programNavigation_; }
    const std::string& divertedAddress() const { return divertedAddress_; }
    bool handOffRefused() const { return handOffRefused_; }

    // Counter value of the last left press/release or Enter; 0 when none counts.
    std::uint64_t userInputTime() const { return userInputTime_; }
    // Such input since the last committed navigation.
    bool userInput() const { return userInput_; }
    bool enterWithControl() const { return enterWithControl_; }
    // 0 none, 1 after a right press.
    int newWindowAllowance() const { return newWindowAllowance_; }
    std::uint64_t rightPressTime() const { return rightPressTime_; }
    // Page point of the last left press.
    int clickX() const { return clickX_; }
    int clickY() const { return clickY_; }
    int openInNewRequest() const { return openInNewRequest_; }  // OpenInNew bits

    bool forbidNavigation() const { return forbidNavigation_; }
    bool pendingShow() const { return pendingShow_; }  // still hidden, no tab yet
    bool activateOnNavigation() const { return activateOnNavigation_; }
    bool activePage() const { return activePage_; }
    bool closing() const { return closing_; }
    bool secure() const { return secure_; }
    bool autoRunDone() const { return autoRunDone_; }

    bool popup() const { return popup_; }
    bool blocked() const { return blocked_; }
    const std::string& blockedAddress() const { return blockedAddress_; }
    int duplicateCheckCount() const { return duplicateCheckCount_; }
    bool deferredPopupCheck() const { return deferredPopupCheck_; }

    std::uint32_t downloadControl() const { return downloadControl_; }
    std::uint32_t savedDownloadControl() const { return savedDownloadControl_; }
    bool downloadControlExplicit() const { return downloadControlExplicit_; }

  private:
    std::string errorPageAddress_;
    std::string currentAddress_;
    std::string requestedAddress_;
    bool unsafeAddressMark_ = false;
    std::string frameName_;
    const void* topLevelFrame_ = nullptr;
    int loadProgress_ = Progress::Idle;
    bool pageShown_ = false;
    std::string completedAddress_;
    bool backEnabled_ = false;
    bool forwardEnabled_ = false;
    bool programNavigation_ = true;
    std::string divertedAddress_;
    bool handOffRefused_ = false;

    std::uint64_t userInputTime_ = 0;
    bool userInput_ = false;
    bool enterWithControl_ = false;
    int newWindowAllowance_ = 0;
    std::uint64_t rightPressTime_ = 0;
    int clickX_ = 0;
    int clickY_ = 0;
    int openInNewRequest_ = 0;

    bool forbidNavigation_ = false;
    bool pendingShow_ = true;
    bool activateOnNavigation_ = false;
    bool activePage_ = false;
    bool closing_ = false;
    bool secure_ = false;
    bool autoRunDone_ = false;

    bool popup_ = false;
    bool blocked_ = false;
    std::string blockedAddress_;
    int duplicateCheckCount_ = 0;
    bool deferredPopupCheck_ = false;

    std::uint32_t downloadControl_ = 0;
    std::uint32_t savedDownloadControl_ = 0;
    bool downloadControlExplicit_ = false;
};

}  // namespace velvane
