/*
 * A main-frame window whose every command only sets a public field or bumps a counter, for tests
 * to read and preset directly. The window flags and the page area change through show and the page
 * methods in FakeFrameView.cpp, which keep their rules; the other setters store their value as
 * given. Tests fill sidePanels to say which panels exist and set createSucceeds before create to
 * make window creation fail.
 */
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/FrameView.h"

namespace velvane {

// A main-frame window that only remembers what it was told.
class FakeFrameView : public IFrameView {
  public:
    // Stores the outcome in created and returns it, so a test can tell whether create was called
    // with success.
    bool create() override { return created = createSucceeds; }
    void show(ShowState state) override;
    bool visible() const override { return isVisible; }
    bool minimized() const override { return isMinimized; }
    bool maximized() const override { return isMaximized; }
    void bringToForeground() override { ++foregroundCount; }
    // rectSet tells a test whether a rect was ever given, since rect starts at a default value.
    void setRect(const Rect& value) override {
        rect = value;
        rectSet = true;
    }
    // Returns the last rect set, or the default 50, 50, 700, 500 when none was.
    Rect normalRect() const override { return rect; }
    void setTitle(const std::string& value) override { title = value; }
    void setStatusText(const std::string& text) override { statusText = text; }
    void setProgress(int percent) override { progress = percent; }
    void setStatusInfo(const std::string& text) override { statusInfo = text; }
    void setStatusBarVisible(bool value) override { statusBar = value; }
    bool statusBarVisible() const override { return statusBar; }
    void setFullScreen(bool on) override { fullScreen = on; }
    void setBarsHidden(unsigned bars) override { hiddenBars = bars; }
    void watchTopEdge(bool on) override { watchingTopEdge = on; }
    bool hasSidePanel(SidePanel panel) const override { return sidePanels.count(panel) != 0; }
    // Shows the panel whether or not sidePanels lists it.
    void showSidePanel(SidePanel panel, int width) override {
        shownSidePanel = panel;
        sideWidth = width;
    }
    // The width is kept, but sidePanelWidth reports 0 while no panel is shown.
    void hideSidePanel() override { shownSidePanel.reset(); }
    int sidePanelWidth() const override { return shownSidePanel ? sideWidth : 0; }
    void setAddressText(const std::string& text) override { address = text; }
    void focusAddressBar() override { ++addressFocusCount; }
    void addPage(IPageEngine& engine) override;
    // Only records the page; pages and pageStates are left unchanged.
    void showPage(IPageEngine& engine) override { shownPage = &engine; }
    void removePage(IPageEngine& engine) override;
    void setPageState(IPageEngine& engine, PageState state) override;
    void arrangePages(PageArrangement arrangement) override;
    void setPageCaption(IPageEngine& engine, const std::string& caption) override {
        captions[&engine] = caption;
    }
    void setPageContentVisible(IPageEngine& engine, bool visible) override;
    void focusPage(IPageEngine& engine) override { focusedPage = &engine; }
    void refreshTabs() override { ++tabRefreshes; }
    void rebuildMenus() override { ++menuRebuilds; }
    void destroy() override { destroyed = true; }

    // Read by create; set it to false before create to make creation fail.
    bool createSucceeds = true;
    bool created = false;
    bool isVisible = false;
    bool isMinimized = false;
    bool isMaximized = false;
    bool destroyed = false;
    // Starts true, so statusBarVisible reports a visible bar until told otherwise.
    bool statusBar = true;
    bool rectSet = false;
    bool fullScreen = false;
    unsigned hiddenBars = 0;
    bool watchingTopEdge = false;
    Rect rect{50, 50, 700, 500};
    std::string title;
    std::string statusText;
    std::string statusInfo;
    std::string address;
    // Stays -1 until setProgress is called.
    int progress = -1;
    int foregroundCount = 0;
    int tabRefreshes = 0;
    int menuRebuilds = 0;
    std::vector<ShowState> shows;
    int addressFocusCount = 0;
    // The page area, kept as the toolkit's would be: maximising one maximises all.
    std::vector<IPageEngine*> pages;
    IPageEngine* shownPage = nullptr;
    IPageEngine* focusedPage = nullptr;
    // Starts true, so the first page added is maximised; only setPageState and arrangePages change
    // it.
    bool pagesMaximized = true;
    // Holds an entry for each page added and not yet removed.
    std::map<IPageEngine*, PageState> pageStates;
    std::vector<PageArrangement> arrangements;
    std::map<IPageEngine*, std::string> captions;
    std::set<IPageEngine*> hiddenContent;
    // The side bar panels the toolkit has, the one shown and its width.
    std::set<SidePanel> sidePanels;
    std::optional<SidePanel> shownSidePanel;
    int sideWidth = 0;
    // Every page whose content was hidden at some moment, in order.
    std::vector<IPageEngine*> contentHidings;
};

}  // namespace velvane
