#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FrameView.h"
#include "windows/CTabBar.h"
#include "windows/OpenQueue.h"
#include "windows/OpenRequest.h"
#include "windows/WindowStates.h"

namespace velvane {

class CChildFrame;
class CFixedHtmlView;
class IPageEngine;
struct AppSettings;
struct PageServices;
struct PlatformServices;

// The main frame's window manager: it creates the page windows, places their tabs, decides
// which window is active, closes windows in order and picks the one to activate after a close,
// and opens batches of pages at a measured pace. It owns every page window, also those that
// have no tab yet; the tab bar's item list is the tab order.
class CWindowManager {
  public:
    // The maximise state of the page area (kept as PageMax).
    enum MaximizeState { NotMaximized = 0, Maximized = 1, Arranged = 2, RestoredOrMinimized = 3 };

    // Parts built elsewhere, reached through hooks the main frame fills.
    struct Hooks {
        // True when the address was handed to a program outside (no window is made for it).
        std::function<bool(const std::string& url)> externalHandOff;
        // The bare-domain rule: may put "www." in front of a bare host name.
        std::function<std::string(const std::string& url)> bareDomain;
        // The home page address.
        std::function<std::string()> homePage;
        // A closed page for the undo-close list.
        std::function<void(const std::string& url, const std::string& title)> undoClose;
        // Page tools: a view's page window became (true) or stopped being the active one.
        std::function<void(CFixedHtmlView& view, bool active)> activeChanged;
        // Page tools: a view was opened by the open-page operation.
        std::function<void(CFixedHtmlView& view)> viewOpened;
    };
    // Hooks of features not built yet, each named with its feature; nothing fills them yet and
    // an empty one is skipped.
    struct PendingHooks {
        // Proxy switching and auto scroll: settings a new view takes from the view that opened
        // it; source is nullptr when no page opened it.
        std::function<void(CFixedHtmlView& view, CFixedHtmlView* source)> prepareView;
        // Web proxies: the view's web proxy back to the default after its navigation started.
        std::function<void(CFixedHtmlView& view)> resetWebProxy;
        // Favorites folders opened as a batch: the address of a file, or nothing.
        std::function<std::optional<std::string>(const std::string& path)> fileFilter;
    };

    explicit CWindowManager(PageServices& services);
    ~CWindowManager();
    CWindowManager(const CWindowManager&) = delete;
    CWindowManager& operator=(const CWindowManager&) = delete;

    Hooks hooks;
    PendingHooks pending;

    CTabBar& tabs() { return tabs_; }
    const CTabBar& tabs() const { return tabs_; }
    WindowStates& states() { return states_; }
    OpenQueue& queue() { return queue_; }

    // ---- the open-page operation
    // Returns the window, or nullptr when nothing was opened.
    CChildFrame* open(const OpenRequest& request);
    // An address opened from the program (address, dropped text, links).
    CChildFrame* openUrl(const std::string& url, bool activate);
    // Opens the addresses as one batch through the open queue.
    void openBatch(std::vector<std::string> addresses);
    // Opens the pages of a folder as one batch.
    void openFolder(const std::string& folder);
    // Reopens pages in their order at the placement given (the end of the tab row unless said
    // otherwise), none activated; a locked entry comes back locked. With more than one page and
    // LazyRestore, each gets its tab, title and address at once and loads when first activated;
    // only a page that becomes active loads now. Returns the windows opened (refused addresses
    // open none).
    std::vector<CChildFrame*> restorePages(const std::vector<RestoreEntry>& entries,
                                           TabPlacement placement = TabPlacement::Tail);

    // ---- windows and tabs
    int windowCount() const { return tabs_.count(); }
    // Every page window, also those still without a tab, in creation order.
    const std::vector<std::unique_ptr<CChildFrame>>& allWindows() const { return windows_; }
    // The tab index of a window; -2 when it has none.
    int findTab(const CChildFrame* window) const { return tabs_.find(window); }
    CChildFrame* tabWindow(int index) const { return tabs_.window(index); }
    CChildFrame* activeWindow() const { return active_; }
    CChildFrame* windowOf(const IPageEngine& engine) const;
    // The window a command acts on: the context tab's for a command from the tab menu, else
    // the active one.
    CChildFrame* referenceWindow() const;
    int protectedCount() const { return protectedCount_; }
    int maximizeState() const;

    // Adds the tab of a new page window (its first navigation) and shows the window. Returns
    // the insertion index. callerIndex is used with placement settings other than 0, 1, 2.
    int addTab(CChildFrame& window, int callerIndex = -1);

    // ---- activation
    // The platform's child activation of a window, with the protect password and the tab.
    void activateWindow(CChildFrame* window);
    // Activates the window of tab index; fromTabClick when the user clicked that tab. A
    // protected window is activated on a later pass.
    void activateTab(int index, bool fromTabClick);

    // ---- closing
    // Posts a close request unless one was posted already.
    void closeWindow(CChildFrame* window);
    // Sets the closing flag and posts a close request, also when the flag was set already (a
    // page that decided to close itself).
    void postClose(CChildFrame* window);
    // Posts closes to every tab (last to first) the predicate picks, except locked windows and
    // those already closing. Returns how many were posted.
    int closeWhere(const std::function<bool(int index, const CChildFrame& window)>& pick);
    // Destroys every page window at once, without questions; used by the exit sequence.
    void closeAllNow();
    // The window's load was handed to the downloads. A window that never showed a page has
    // nothing to show: it goes, leaving no undo-close entry (reopening it would fetch the file
    // again), unless it is locked or the only page window. A window that showed a page keeps it.
    void pageBecameDownload(CChildFrame* window);

    // ---- what the tab bar sets and asks
    void setContext(int tabIndex, int flag);
    int contextTab() const { return contextTab_; }
    int contextFlag() const { return contextFlag_; }
    void toggleLock(CChildFrame* window) { states_.toggleLock(window); }
    void refreshWindow(CChildFrame* window);
    // After the tab bar moved a tab from one place to another by a drag.
    void tabsMoved(int from, int to);

    // ---- the page area
    // A user or command change of a window's state; minimise and restore put the area into
    // the restored state, maximise into the maximised one.
    void setWindowState(CChildFrame* window, IFrameView::PageState state);
    // Cascade or tile; false (with the message) while a window is protected.
    bool arrange(IFrameView::PageArrangement arrangement);
    // Restore and minimise of the active window; false (with the message) while a window is
    // protected.
    bool restoreOrMinimizeActive(IFrameView::PageState state);
    // The page area's reports.
    void onPageFrameActivated(IPageEngine& engine);
    void onPageStateRequested(IPageEngine& engine, IFrameView::PageState state);
    void onPageCloseBox(IPageEngine& engine);

    // ---- what the views report
    void onTitleChanged(CChildFrame& window);
    // The main frame's title: the load percentage while the active page loads, else the
    // active page's title with the program's name.
    std::string frameTitle() const;
    void onProtectedChanged(int delta) { protectedCount_ += delta; }
    // Sets the window's tab icon through the tab bar's rule; icon changes of the lock, protect
    // and mark states happen only while the page is idle unless forced.
    void setTabIcon(CChildFrame& window, int icon);
    void requestLayout();

    // Set whenever a tab is added or removed; the visit list saver clears it.
    bool visitListChanged = false;

  private:
    CChildFrame* create(const OpenRequest& request);
    // Gives a window its tab, title and address without loading; an active one loads at once.
    void openDeferred(CChildFrame& window, const std::string& address, const std::string& title);
    CChildFrame* reusableWindow(CFixedHtmlView* sourceView);
    void showInArea(CChildFrame& window);
    bool passwordAccepted(CChildFrame& window);
    void refuseProtected(CChildFrame& window);
    void refreshTabIcon(CChildFrame& window);
    void selectTabOf(CChildFrame& window);
    enum class UndoEntry { Add, None };
    void onCloseRequest(CChildFrame* window, UndoEntry undo = UndoEntry::Add);
    // A window that stays after its load became a download shows what it showed before.
    void keepAfterDownload(CChildFrame& window);
    void activateAfterClose(int closedIndex, int openerIndex, bool wasActive);
    void destroy(CChildFrame* window);
    bool alive(const CChildFrame* window, std::uint64_t serial) const;
    // Runs work on a later pass, if the window is still there then.
    void postFor(CChildFrame* window, std::function<void(CChildFrame&)> work);
    void post(std::function<void()> work);
    void updateFrame();
    bool refuseWhileProtected();

    PageServices& services_;
    PlatformServices& platform_;
    AppSettings& settings_;
    CTabBar tabs_;
    WindowStates states_;
    OpenQueue queue_;
    std::vector<std::unique_ptr<CChildFrame>> windows_;
    CChildFrame* active_ = nullptr;
    CChildFrame* lastAskedProtected_ = nullptr;
    int protectedCount_ = 0;
    int contextTab_ = -1;
    int contextFlag_ = 0;
    int pendingActivation_ = -2;
    std::uint64_t nextSerial_ = 1;
    bool startStateRead_ = false;
    bool layoutPosted_ = false;
    bool destroying_ = false;
    // Posted work checks this token, so none of it runs on a manager that is gone.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace velvane
