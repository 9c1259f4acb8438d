#pragma once
#include <string>

#include "platform/PageEngine.h"

namespace velvane {

class CChildFrame;
class CFixedHtmlView;
class CMainFrame;
struct AppSettings;
struct NavigationState;
struct PageEventHooks;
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
    bool handOffFtp(const std::string& address);
    bool handOffFolder(const std::string& address);
    void adjustDownloadControl(const std::string& address, const std::string& normalised);
    // True when the navigation was cancelled by it (diverted or refused as a repeat).
    bool divertLink(NavigationInfo& info, bool postData);
    // The tab of another page window showing the address (duplicate popups), or -1.
    int duplicateTab(const std::string& address) const;
    void openDiverted(const std::string& address);
    void popupChecks(NavigationInfo& info, const std::string& normalised);
    bool activationWanted() const;
    void activate();

    CFixedHtmlView& view_;
    NavigationState& nav_;
    CChildFrame& window_;
    CMainFrame& frame_;
    const AppSettings& settings_;
    PlatformServices& platform_;
    PageEventHooks& hooks_;
};

}  // namespace velvane
