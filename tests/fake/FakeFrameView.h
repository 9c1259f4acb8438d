#pragma once
#include <string>
#include <vector>

#include "platform/FrameView.h"

namespace velvane {

// A main-frame window that only remembers what it was told.
class FakeFrameView : public IFrameView {
  public:
    bool create() override { return created = createSucceeds; }
    void show(ShowState state) override;
    bool visible() const override { return isVisible; }
    bool minimized() const override { return isMinimized; }
    bool maximized() const override { return isMaximized; }
    void bringToForeground() override { ++foregroundCount; }
    void setRect(const Rect& value) override {
        rect = value;
        rectSet = true;
    }
    Rect normalRect() const override { return rect; }
    void setTitle(const std::string& value) override { title = value; }
    void setStatusText(const std::string& text) override { statusText = text; }
    void setProgress(int percent) override { progress = percent; }
    void setStatusBarVisible(bool value) override { statusBar = value; }
    bool statusBarVisible() const override { return statusBar; }
    void setAddressText(const std::string& text) override { address = text; }
    void addPage(IPageEngine& engine) override { pages.push_back(&engine); }
    void showPage(IPageEngine& engine) override { shownPage = &engine; }
    void removePage(IPageEngine& engine) override;
    void refreshTabs() override { ++tabRefreshes; }
    void rebuildMenus() override { ++menuRebuilds; }
    void destroy() override { destroyed = true; }

    bool createSucceeds = true;
    bool created = false;
    bool isVisible = false;
    bool isMinimized = false;
    bool isMaximized = false;
    bool destroyed = false;
    bool statusBar = true;
    bool rectSet = false;
    Rect rect{50, 50, 700, 500};
    std::string title;
    std::string statusText;
    std::string address;
    int progress = -1;
    int foregroundCount = 0;
    int tabRefreshes = 0;
    int menuRebuilds = 0;
    std::vector<ShowState> shows;
    std::vector<IPageEngine*> pages;
    IPageEngine* shownPage = nullptr;
};

}  // namespace velvane
