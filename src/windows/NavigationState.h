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

// What a page view knows about the navigation it handles and the input that led to it. One set
// per view, created with it; the navigation handlers, the popup filter and the window manager
// read and set it.
struct NavigationState {
    // ---- the navigation
    std::string currentAddress;      // the one being handled
    std::string requestedAddress;    // asked for by the program, or the last completed document
    bool unsafeAddressMark = false;  // the user agreed to browse a spoofing-looking address
    std::string frameName;           // target frame name the window was opened under
    const void* topLevelFrame = nullptr;  // frame of the first NavigateComplete2 of a load
    int loadProgress = Progress::Idle;    // 0..100 while loading
    bool backEnabled = false;
    bool forwardEnabled = false;
    bool programNavigation = true;  // the program itself started the current navigation
    std::string divertedAddress;    // last address sent to a new window by link diversion
    bool handOffRefused = false;    // the user refused this page a program outside

    // ---- user input over the page
    std::uint64_t userInputTime = 0;   // counter value of the last left press/release or Enter
    bool userInput = false;            // such input since the last NavigateComplete2
    bool enterWithControl = false;     // Ctrl was down at the last Enter
    int newWindowAllowance = 0;        // 0 none, 1 after a right press, 2 program script running
    std::uint64_t rightPressTime = 0;  // counter value of the last right press
    int clickX = 0;                    // page point of the last left press
    int clickY = 0;
    int openInNewRequest = 0;  // OpenInNew bits

    // ---- the window
    bool forbidNavigation = false;  // every navigation of the page is cancelled
    bool pendingShow = true;        // still hidden, no tab yet
    bool activateOnNavigation = false;
    bool activePage = false;
    bool closing = false;
    bool secure = false;
    bool autoRunDone = false;

    // ---- popup filtering
    bool popup = false;
    bool blocked = false;
    std::string blockedAddress;
    int duplicateCheckCount = 0;
    bool deferredPopupCheck = false;

    // ---- download control
    std::uint32_t downloadControl = 0;
    std::uint32_t savedDownloadControl = 0;
    bool downloadControlExplicit = false;
};

}  // namespace velvane
