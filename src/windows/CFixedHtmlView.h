#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/PageEngine.h"
#include "windows/NavigationState.h"

namespace velvane {

class CChildFrame;
class CMainFrame;

// The page view: owns one page engine and follows its events for its page window.
class CFixedHtmlView : public IPageEngineEvents {
  public:
    CFixedHtmlView(CMainFrame& frame, CChildFrame& window, std::unique_ptr<IPageEngine> engine);
    ~CFixedHtmlView() override;

    IPageEngine& engine() { return *engine_; }
    const IPageEngine& engine() const { return *engine_; }
    CChildFrame& window() { return window_; }
    const CChildFrame& window() const { return window_; }
    CMainFrame& frame() { return frame_; }

    // The view navigate operation: the address becomes the requested address and the program
    // navigation flag is set. With proxyOnly, nothing is loaded unless the web proxy rewrites it.
    void navigate(const NavigateRequest& request, bool proxyOnly = false);
    void navigate(const std::string& url);
    // Sets the closing flag and posts the page window's close (never closed inside a callback).
    void postClose();

    NavigationState nav;

    // Navigation state the window manager reads and sets.
    std::string url;
    int progress = Progress::Idle;  // 0..100 while loading
    bool closing = false;
    bool active = false;
    int openerIndex = -1;
    int tabIcon = -1;
    int savedTabIcon = -1;
    bool forbidAutoNavigate = false;
    bool reusedBlank = false;
    bool navigated = false;
    bool canGoBack = false;
    bool canGoForward = false;
    std::string statusText;
    // Carried over from the page that opened this one, or taken from the settings.
    std::string webProxy;
    int autoScrollSpeed = 1;
    bool autoScrollAfterLoad = false;
    bool autoScroll = false;

    // Engine events.
    void onBeforeNavigate2(NavigationInfo& info) override;
    void onNewWindow2(NewWindowInfo& info) override;
    void onNavigateComplete2(const std::string& url, bool topLevel) override;
    void onDocumentComplete(const std::string& url, bool topLevel) override;
    void onTitleChange(const std::string& title) override;
    void onStatusTextChange(const std::string& text) override;
    void onProgressChange(long progress, long progressMax) override;
    void onCommandStateChange(int command, bool enable) override;
    void onLoadFailed(const std::string& url, const std::string& reason) override;
    void onCloseRequested() override;

  private:
    // The first navigation that goes ahead shows the window with its tab.
    void firstNavigation();

    CMainFrame& frame_;
    CChildFrame& window_;
    std::unique_ptr<IPageEngine> engine_;
};

}  // namespace velvane
