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

// Keeps the page window's title, tab, the address bar, the status bar and the secure icon in
// step with the page after the engine has acted, closes hidden windows whose first navigation
// was cancelled, and starts the work due when a page has loaded.
class PageDisplay {
  public:
    explicit PageDisplay(CFixedHtmlView& view);

    void navigateComplete(const std::string& url, bool topLevel);
    void documentComplete(const std::string& url, bool topLevel);
    void titleChange(const std::string& title);
    void statusTextChange(const std::string& text);
    void progressChange(long progress, long maximum);
    void commandStateChange(HistoryCommand command, bool enable);
    // Our own error page in place of a page that failed to load; the page keeps the address.
    void loadFailed(const std::string& url, const std::string& reason);

    // Loads again the images of a page that did not show (run on a completed page).
    static const char* imageReloadScript();
    // Lets a popup page scroll.
    static const char* popupScrollScript();

  private:
    bool hidden() const;
    void closeCancelledFirstNavigation(const std::string& location);
    void showAddressWhenComplete(const std::string& location);
    void setCompletionImage();
    void lockHomePage();
    void moveFocusAfterDownload();
    void showAddress(const std::string& address);

    CFixedHtmlView& view_;
    NavigationState& nav_;
    CChildFrame& window_;
    PageServices& services_;
    CWindowManager& windows_;
    const AppSettings& settings_;
    PageEventHooks& hooks_;
};

}  // namespace velvane
