#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/AppPaths.h"
#include "platform/PlatformServices.h"
#include "ui/CommandSink.h"
#include "ui/CommandTable.h"
#include "ui/DynamicMenus.h"
#include "ui/MenuItem.h"
#include "windows/FrameChrome.h"
#include "windows/FrameTimers.h"
#include "windows/OpenRequest.h"

namespace velvane {

class FavoritesTree;

class CAdFilters;
class CSubscriptions;
class CCleaning;
class CDownloads;
class CExternalTools;
class DownloadManagerHandOff;
class ExternalPrograms;
class CAddressController;
class CChildFrame;
class CCollectors;
class CFormData;
class CGroups;
class HistoryFeature;
class CFavorites;
class CSearch;
class CProxy;
class HostInterface;
class LinkList;
class MouseGestures;
class DragActions;
class PageSaving;
class ScreenModes;
class SessionController;
class SideBar;
class StatusBar;
class MainToolBar;
class SkinChooser;
class BusyAnimation;
class BandLayout;
class SystemBarButtons;
class MonitorWindow;
class CFixedHtmlView;
class CWindowManager;
class OptionsController;
class PageTools;
class WindowCommands;
struct AppSettings;
struct PageEventHooks;
struct PageServices;

// The main frame: owns the page windows in tab order and everything long-lived, and receives every
// command by its id. It assembles the parts, handing each the few references it uses; only the
// application object and the toolkit's main window reach through it.
class CMainFrame : public CommandSink {
  public:
    CMainFrame(PlatformServices& platform, AppPaths& paths, AppSettings& settings);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    PlatformServices& platform() { return platform_; }
    AppSettings& settings() { return settings_; }
    const AppPaths& paths() const { return paths_; }
    IFrameView& view() { return platform_.frame; }
    // The text, output and script collectors with their window and the page script runner.
    CCollectors& collectors() { return *collectors_; }
    // Automatic and interactive page saves, text and image saves, mail.
    PageSaving& pageSaving() { return *pageSaving_; }
    // The link list window.
    LinkList& linkList() { return *linkList_; }
    // Saving and filling the pages' forms (FormData.ini) and the Set Form Data dialog.
    CFormData& formData() { return *formData_; }
    // Script errors, download control and the pages' window.external and request filter.
    HostInterface& host() { return *host_; }
    // The ad filters: lists, popup and dialog filters, content and flying scripts.
    CAdFilters& filters() { return *filters_; }
    CSubscriptions& subscriptions() { return *subscriptions_; }

    // The options dialog ("&VelvaneBrowser Options...").
    OptionsController& options() { return *options_; }

    // Auto scroll, auto refresh, background colour, text size, zoom, encodings.
    PageTools& pageTools() { return *pageTools_; }
    // Groups of pages: the group files, the Groups menu and its dialogs.
    CGroups& groups() { return *groups_; }
    // The favorites folder, its menus and bars, opening and adding favourites.
    CFavorites& favorites() { return *favorites_; }

    // Full screen and auto hide (F11, F12).
    ScreenModes& screenModes() { return *screenModes_; }
    // The visited pages: recording, completion, the side bar's pages, Clean History.
    HistoryFeature& history() { return *history_; }

    // Undo close, the visit lists and the Page Manager.
    SessionController& sessions() { return *sessions_; }
    // The side bar area with the favorites and history panels.
    SideBar& sideBar() { return *sideBar_; }
    // Search engines, the search bar, find and highlight.
    CSearch& search() { return *search_; }
    // Proxy servers and web proxies.
    CProxy& proxy() { return *proxy_; }

    // The browser's own downloads and the Downloads window's list.
    CDownloads& downloads() { return *downloads_; }
    // Cleaning of browsing traces (the Clean System menu and the exit's cleaning).
    CCleaning& cleaning() { return *cleaning_; }
    // External tools and plug-ins: the tool list, its menu and bar, running and auto start.
    CExternalTools& externalTools() { return *externalTools_; }
    // Hand-off of monitored downloads to the chosen download manager (DownManager.ini).
    DownloadManagerHandOff& downloadManager() { return *downloadManager_; }
    // The default browser and the desktop's mail, address book, editors and other browser.
    ExternalPrograms& programs() { return *programs_; }
    // Gestures, mouse-button actions and the right-button page drag over the pages.
    MouseGestures& mouse() { return *mouse_; }
    // Links, text and images dragged and dropped inside a page; the drag menus.
    DragActions& dragActions() { return *drag_; }
    // A drag menu was closed, chosen from or not: the link menu's context ends.
    void dragMenuClosed();
    // The status bar's progress display and information field.
    StatusBar& statusBar() { return *statusBar_; }
    // The main tool bar's button order and look, and the Customize Toolbar dialog.
    MainToolBar& toolBar() { return *toolBar_; }
    // The Skin menu and the choice of a skin.
    SkinChooser& skins() { return *skins_; }
    // The bands of the main bar container: their order and which are shown.
    BandLayout& bands() { return *bands_; }
    // Which page-window buttons the system bar shows.
    SystemBarButtons& systemBar() { return *systemBar_; }
    // The small always-on-top window with the load percentage.
    MonitorWindow& monitor() { return *monitor_; }

    // ---- commands and menus
    CommandTable& commands() { return commands_; }
    bool onCommand(int id) override;
    // Posts a command to run on a later pass of the main loop.
    void postCommand(int id) override;
    const std::vector<MenuItem>& mainMenu() const { return mainMenu_; }
    const std::vector<MenuItem>& trayMenu() const { return trayMenu_; }
    const std::vector<MenuItem>& tabMenu() const { return tabMenu_; }
    // Rebuilds the menus from the built-in layouts and translates them again.
    void rebuildMenus();
    // The fillers of the submenus built each time they open.
    DynamicMenus& dynamicMenus() { return dynamicMenus_; }
    // Right click on a generated menu item or bar button (a favourite, a group): the menu it
    // offers (empty: none), and a command chosen in that menu.
    std::vector<MenuItem> itemContextMenu(int itemId);
    void runItemContextCommand(int itemId, int command);
    // The status text while a favourite or group member item is selected ("" for others).
    std::string itemStatusText(int itemId) const;
    // A tree of the favorites folder for the side panel or the organize window, adding to
    // groups and reaching the commands that act on its context favourite.
    std::unique_ptr<FavoritesTree> favoritesTree();
    // The submenu with the marker as it is now: the layout's fixed items, then its filler's.
    std::vector<MenuItem> submenuItems(int marker) const;
    // Whether the submenu has anything to show at all (a filler, or fixed items).
    bool hasSubmenuItems(int marker) const;

    // ---- page windows
    CWindowManager& windows() { return *windows_; }
    const CWindowManager& windows() const { return *windows_; }
    // Where the page views' navigation events reach the features built elsewhere.
    PageEventHooks& pageHooks() { return *pageHooks_; }
    // What the page views share with the window's chrome (secure icon, focus, last press).
    FrameChrome& chrome() { return chrome_; }
    // Address resolution: the address bar, aliases, quick keys and the hand-offs.
    CAddressController& address() { return *address_; }
    // The open-page operation (see CWindowManager::open).
    CChildFrame* open(const OpenRequest& request);
    // The tabs in their order; page(i) is the window of tab i.
    int pageCount() const;
    CChildFrame& page(int index);
    int indexOf(const CChildFrame* window) const;  // -2 when absent
    // The selected tab, -1 when none.
    int activeIndex() const;
    CChildFrame* activePage();
    void activate(int index);
    // Posts a close request unless one was already posted.
    void closePage(CChildFrame* window);
    bool anyPageBusy() const;
    // Whether any page window's load progress is between 0 and 100 (the busy animation).
    bool anyPageLoading() const;

    // ---- what the view reports
    void onAddressGo(const std::string& text);
    void onTabSelected(int index);
    void onPageTitleChanged(CChildFrame& window);
    void onPageStatusText(CChildFrame& window, const std::string& text);
    void onPageProgress(CChildFrame& window);
    void onPageAddressChanged(CChildFrame& window);
    void onFilesDropped(const std::vector<std::string>& files);

    // The window was minimised by the user, or its close box was pressed.
    void onMinimized();
    void onRestored();
    void onCloseBox();

    // The status bar's progress display and information field.
    void updateStatusInfo();
    void startTimers();
    void stopTimers();
    // Destroys every page window at once; used by the exit sequence only.
    void closeAllNow();
    // Ends the program once the first page has been shown (start-up measurement).
    void exitAfterFirstLoad() { exitAfterFirstLoad_ = true; }
    void popupTrayMenu() {
        if (popupTrayMenuHook) popupTrayMenuHook();
    }

    // What the application object and the toolkit fill in.
    std::function<void()> onHideShow;
    std::function<void()> onExit;
    std::function<void()> onMinimizedHook;
    std::function<void()> onRestoredHook;
    std::function<void()> onExitAfterLoadHook;
    std::function<void()> onCloseBoxHook;
    std::function<void()> popupTrayMenuHook;
    std::function<bool()> selectLanguageHook;
    std::function<void()> showAboutHook;
    // Pops a drag menu up at the pointer.
    std::function<void(const std::vector<MenuItem>& menu)> popupDragMenuHook;

    // Home page address used by the Home Page command.
    std::string homePage() const;

    // Hooks of features not built yet, each named with its feature; nothing fills them yet.
    struct PendingHooks {
        // Timer 1530: the status bar's traffic and memory figures.
        std::function<void()> statusTick;
        // Timer 99: mouse gestures, the traffic monitor and the busy animation.
        std::function<void()> gestureTick;
    } pending;

  private:
    void registerCommands();
    void connectSearch();
    void connectProxy();
    // What the drag commands reach in the other features.
    void connectDragActions();
    // The exit-after-first-load measurement.
    void onDocumentComplete();
    // The New submenu's default item follows the NewWindow setting.
    void markNewWindowDefault();

    PlatformServices& platform_;
    AppPaths& paths_;
    AppSettings& settings_;
    CommandTable commands_;
    DynamicMenus dynamicMenus_;
    std::vector<MenuItem> mainMenu_;
    std::vector<MenuItem> trayMenu_;
    std::vector<MenuItem> tabMenu_;
    std::unique_ptr<PageEventHooks> pageHooks_;
    FrameChrome chrome_;
    std::unique_ptr<CAddressController> address_;
    std::unique_ptr<PageServices> pageServices_;
    std::unique_ptr<CWindowManager> windows_;
    std::unique_ptr<WindowCommands> windowCommands_;
    bool exitAfterFirstLoad_ = false;
    // Set during destruction so that late engine events find no frame to report to.
    bool destroying_ = false;
    std::unique_ptr<CCollectors> collectors_;
    std::unique_ptr<CFormData> formData_;
    std::unique_ptr<HostInterface> host_;
    std::unique_ptr<CAdFilters> filters_;
    std::unique_ptr<ScreenModes> screenModes_;
    std::unique_ptr<SideBar> sideBar_;
    std::unique_ptr<OptionsController> options_;
    std::unique_ptr<SessionController> sessions_;
    std::unique_ptr<PageSaving> pageSaving_;
    std::unique_ptr<LinkList> linkList_;
    std::unique_ptr<PageTools> pageTools_;
    std::unique_ptr<CGroups> groups_;
    std::unique_ptr<HistoryFeature> history_;
    std::unique_ptr<CFavorites> favorites_;
    std::unique_ptr<CDownloads> downloads_;
    std::unique_ptr<CCleaning> cleaning_;
    std::unique_ptr<CExternalTools> externalTools_;
    std::unique_ptr<DownloadManagerHandOff> downloadManager_;
    std::unique_ptr<ExternalPrograms> programs_;
    std::unique_ptr<CSearch> search_;
    std::unique_ptr<CProxy> proxy_;
    std::unique_ptr<MouseGestures> mouse_;
    std::unique_ptr<DragActions> drag_;
    std::unique_ptr<StatusBar> statusBar_;
    std::unique_ptr<MainToolBar> toolBar_;
    std::unique_ptr<SkinChooser> skins_;
    std::unique_ptr<BusyAnimation> busyAnimation_;
    std::unique_ptr<BandLayout> bands_;
    std::unique_ptr<SystemBarButtons> systemBar_;
    std::unique_ptr<MonitorWindow> monitor_;
    // Goes first: it hands images to the request filter of host_.
    std::unique_ptr<CSubscriptions> subscriptions_;
};

}  // namespace velvane
