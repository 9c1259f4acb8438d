#pragma once
#include <string>

#include "platform/ScreenMetrics.h"

namespace velvane {

class IPageEngine;

// The main frame's window as the logic drives it: the toolkit window with its menu bar, address
// bar, tab row, page area and status bar. The logic owns the state; the view shows it.
class IFrameView {
  public:
    enum class ShowState { Hidden, Normal, Maximized, Minimized, Restored };

    virtual ~IFrameView() = default;

    // Creates the (still hidden) window; false when it cannot be created.
    virtual bool create() = 0;
    virtual void show(ShowState state) = 0;
    virtual bool visible() const = 0;
    virtual bool minimized() const = 0;
    virtual bool maximized() const = 0;
    virtual void bringToForeground() = 0;
    virtual void setRect(const Rect& rect) = 0;
    // Position and size of the window when neither maximised nor minimised.
    virtual Rect normalRect() const = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setOpacity(double opacity) { (void)opacity; }

    // Status bar: the message pane and the progress (-1 hides it, 0..100 shows it).
    virtual void setStatusText(const std::string& text) = 0;
    virtual void setProgress(int percent) = 0;
    virtual void setStatusBarVisible(bool visible) = 0;
    // The status bar's information field.
    virtual void setStatusInfo(const std::string& text) { (void)text; }
    virtual bool statusBarVisible() const = 0;
    // The window's icon shows frame n of the skin's busy animation (frame 0 is the idle icon).
    virtual void showBusyFrame(int frame) { (void)frame; }

    // Full screen and auto hide. The bars are named by their bit in FullScreenShow and
    // AutoHideShow (FrameBar); a hidden bar gives its room to the page, and the status bar's own
    // switch (statusBarVisible) stays what the user chose.
    virtual void setFullScreen(bool on) { (void)on; }
    virtual void setBarsHidden(unsigned bars) { (void)bars; }
    // While watched, the view reports the pointer at the top edge of the screen and the pointer
    // leaving the bars again (ScreenModes::onPointerAtTopEdge, onPointerLeftBars).
    virtual void watchTopEdge(bool on) { (void)on; }

    // The side bar area at the left of the page area, one panel shown at a time.
    enum class SidePanel { Favorites, History };
    virtual bool hasSidePanel(SidePanel panel) const {
        (void)panel;
        return false;
    }
    virtual void showSidePanel(SidePanel panel, int width) {
        (void)panel;
        (void)width;
    }
    virtual void hideSidePanel() {}
    // The width the user left the side bar at; 0 when it is hidden.
    virtual int sidePanelWidth() const { return 0; }

    virtual void setAddressText(const std::string& text) = 0;
    virtual void focusAddressBar() = 0;

    // How a page window sits in the page area: filling it, as a movable and resizable frame, or
    // reduced to its caption.
    enum class PageState { Maximized, Restored, Minimized };
    enum class PageArrangement { Cascade, TileHorizontally, TileVertically };

    // Page area: one page window per engine. An added page window takes the area's current
    // mode (a new frame gets the default size) and stays behind; showPage brings it to the
    // front as the active one.
    virtual void addPage(IPageEngine& engine) = 0;
    virtual void showPage(IPageEngine& engine) = 0;
    virtual void removePage(IPageEngine& engine) = 0;
    // Maximising one page window maximises all of them (the one in front fills the area);
    // restoring or minimising one turns the others into restored frames.
    virtual void setPageState(IPageEngine& engine, PageState state) = 0;
    // Arranges the frames that are not minimised; the area leaves the maximised mode.
    virtual void arrangePages(PageArrangement arrangement) = 0;
    // The caption of the page window's frame.
    virtual void setPageCaption(IPageEngine& engine, const std::string& caption) = 0;
    // Hides the page itself, not its frame, while its protect password is asked.
    virtual void setPageContentVisible(IPageEngine& engine, bool visible) = 0;
    // Moves the keyboard focus into the page.
    virtual void focusPage(IPageEngine& engine) = 0;

    // The tab row and the menus re-read their state from the main frame.
    virtual void refreshTabs() = 0;
    virtual void rebuildMenus() = 0;

    // Destroys the window and ends the main loop.
    virtual void destroy() = 0;
};

}  // namespace velvane
