#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/PageEngine.h"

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

    void navigate(const std::string& url);

    // Navigation state the window manager reads and sets.
    std::string url;
    int progress = -1;  // -1 idle, 0..100 loading
    bool closing = false;
    bool active = false;
    int openerIndex = -1;
    int tabIcon = -1;
    int savedTabIcon = -1;
    bool forbidAutoNavigate = false;
    bool reusedBlank = false;
    bool canGoBack = false;
    bool canGoForward = false;
    std::string statusText;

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
    CMainFrame& frame_;
    CChildFrame& window_;
    std::unique_ptr<IPageEngine> engine_;
};

}  // namespace velvane
