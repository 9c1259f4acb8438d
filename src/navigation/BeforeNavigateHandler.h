#pragma once
#include <string>

#include "platform/PageEngine.h"

namespace velvane {

class CChildFrame;
class CFixedHtmlView;
class CWindowManager;
struct AppSettings;
struct NavigationState;
struct PageEventHooks;
struct PageServices;
struct PlatformServices;

// Decides a navigation of a page before the engine acts on it: whether it goes ahead in this
// page window, goes to another program (FTP program, file manager, download manager), opens
// in a new page window, or is cancelled. The first navigation that goes ahead shows the page
// window with its tab.
class BeforeNavigateHandler {
  public:
    explicit BeforeNavigateHandler(CFixedHtmlView& view);

    void run(NavigationInfo& info);

    // The page window is shown with its tab (the first navigation that went ahead).
    void showFirstTime();

  private:
    // The frame-level checks; false when the navigation was decided (and info.cancel set).
    bool confirmUnsafeAddress(NavigationInfo& info);
    bool reuseTargetFrame(NavigationInfo& info);
    // The view's own handler.
    void decide(NavigationInfo& info, bool postData);
    // Who started a navigation, which decides whether it may go to a desktop program.
    enum class Starter {
        Program,     // the user through the program: typed, a favorite, a link opened elsewhere
        UserInPage,  // the top page after the user's click or key
        Page,        // the top page by itself (a timer, a script)
        PageFrame,   // a frame inside the page
    };
    Starter starterOf(const NavigationInfo& info) const;
    // FTP addresses and local folders handed to programs outside; true when the navigation
    // ends here (handed off or refused).
    bool handOff(const NavigationInfo& info);
    bool askHandOff(const std::string& address);
    // A middle click on a link opens it in a new page window; true when it did.
    bool openMiddleClick(NavigationInfo& info, bool postData);
    void adjustDownloadControl(const std::string& address, const std::string& normalised);
    // True when the navigation was cancelled by it (diverted or refused as a repeat).
    bool divertLink(NavigationInfo& info, bool postData);
    // The tab of another page window showing the address (duplicate popups), or -1.
    int duplicateTab(const std::string& address) const;
    void popupChecks(NavigationInfo& info, const std::string& normalised);
    bool activationWanted() const;
    void activate();

    CFixedHtmlView& view_;
    NavigationState& nav_;
    CChildFrame& window_;
    PageServices& services_;
    CWindowManager& windows_;
    const AppSettings& settings_;
    PlatformServices& platform_;
    PageEventHooks& hooks_;
};

}  // namespace velvane
