/*
 * Builds the main frame's features and wires them to one another, mostly by storing lambdas that
 * capture this in each feature's hooks, so a hook may name a feature that is created further down
 * as long as it is only called later. Every feature registers its commands in the shared commands_
 * table, and its menu fillers in dynamicMenus_ by marker. Menu and toolbar commands come in
 * through onCommand. Page and view events come in through the on* methods, which do nothing once
 * destroying_ is set. The destructor sets that flag first, stops the timers, closes the pages and
 * then releases features in a fixed order.
 */
#include "windows/CMainFrame.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "app/HomePage.h"
#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "engine/HostInterface.h"
#include "favorites/CFavorites.h"
#include "favorites/FavoritesTree.h"
#include "filters/CAdFilters.h"
#include "filters/subscriptions/CSubscriptions.h"
#include "history/HistoryFeature.h"
#include "mouse/DragActions.h"
#include "mouse/MouseGestures.h"
#include "navigation/AddressFrameHooks.h"
#include "navigation/AddressFunctions.h"
#include "navigation/PageTools.h"
#include "pagedata/CCollectors.h"
#include "pagedata/CollectorFrameHooks.h"
#include "pagedata/FormDataFrameHooks.h"
#include "pagedata/LinkList.h"
#include "pagedata/PageSaving.h"
#include "proxy/CProxy.h"
#include "search/CSearch.h"
#include "text/TextFunctions.h"
#include "tools/CCleaning.h"
#include "tools/CDownloads.h"
#include "tools/CExternalTools.h"
#include "tools/DownloadManagerHandOff.h"
#include "tools/ExternalPrograms.h"
#include "ui/BandLayout.h"
#include "ui/CommandIds.h"
#include "ui/MainToolBar.h"
#include "ui/MenuCaption.h"
#include "ui/MenuColumns.h"
#include "ui/MenuLayouts.h"
#include "ui/MenuTranslator.h"
#include "ui/MonitorWindow.h"
#include "ui/ScreenModes.h"
#include "ui/SideBar.h"
#include "ui/SkinChooser.h"
#include "ui/StatusBar.h"
#include "ui/SystemBarButtons.h"
#include "windows/CChildFrame.h"
#include "windows/CGroups.h"
#include "windows/CWindowManager.h"
#include "windows/OptionsController.h"
#include "windows/PageDataFrameHooks.h"
#include "windows/PageEventHooks.h"
#include "windows/PageServices.h"
#include "windows/SessionController.h"
#include "windows/WindowCommands.h"
#include "windows/WindowListMenu.h"

namespace velvane {
namespace {

// The New submenu inside the File menu.
MenuItem* newSubmenu(std::vector<MenuItem>& menu) {
    // Looks only two levels deep: each top menu's direct children. It returns the first submenu
    // whose first child is the BlankPage command, which identifies the New submenu by its content
    // rather than by position.
    for (MenuItem& top : menu)
        for (MenuItem& item : top.children)
            if (item.kind == MenuItem::Kind::Submenu && !item.children.empty() &&
                item.children.front().id == cmd::BlankPage)
                return &item;
    // A layout without such a submenu gives null, and markNewWindowDefault then leaves the menu
    // unmarked.
    return nullptr;
}

}  // namespace

// Build order matters in the constructor. pageServices_ needs address_->handOff(), windows_ needs
// pageServices_, and every feature that takes *windows_ must come after it. chrome_ starts from
// the address homePage() gives.
CMainFrame::CMainFrame(PlatformServices& platform, AppPaths& paths, AppSettings& settings)
    : platform_(platform),
      paths_(paths),
      settings_(settings),
      pageHooks_(std::make_unique<PageEventHooks>()),
      chrome_(homePage()) {
    screenModes_ = std::make_unique<ScreenModes>(platform.frame, settings);
    // Drives the exit-after-first-load path in onDocumentComplete.
    chrome_.hooks.documentComplete = [this] { onDocumentComplete(); };
    address_ = std::make_unique<CAddressController>(platform_, paths_, settings_);
    // Bundles the shared references that the page windows use, including the address controller's
    // hand-off.
    pageServices_ = std::make_unique<PageServices>(PageServices{
        platform_, paths_, settings_, *pageHooks_, chrome_, *this, address_->handOff()});
    windows_ = std::make_unique<CWindowManager>(*pageServices_);
    windows_->hooks.homePage = [this] { return homePage(); };
    windowCommands_ =
        std::make_unique<WindowCommands>(commands_, *this, platform_.dialogs, settings_, *windows_);
    // Registers the frame's own commands and the window commands. Their lambdas only look up the
    // active page when they run, so no page has to exist yet.
    registerCommands();
    // Replaces the whole address Hooks struct. Single hooks set later (historyAddresses, the
    // search hooks in connectSearch) must therefore be assigned after this line, or they would be
    // overwritten here.
    address_->hooks = addressHooksFor(*windows_, *this, [this] { return homePage(); });
    address_->registerCommands(commands_);
    // The window manager, groups and favourites all ask the same hand-off; true means the address
    // went to an outside program, and no page is opened for it.
    windows_->hooks.externalHandOff = [this](const std::string& url) {
        return address_->handOff().take(url);
    };
    windows_->hooks.bareDomain = &AddressFunctions::bareDomain;
    collectors_ = std::make_unique<CCollectors>(platform_, settings_, paths_,
                                                collectorHooksFor(*windows_, platform_.frame));
    collectors_->registerCommands(commands_);
    formData_ = std::make_unique<CFormData>(platform_, settings_, paths_,
                                            formDataHooksFor(*windows_, platform_.frame));
    formData_->registerCommands(commands_);
    // Takes mainMenu_ by reference. mainMenu_ stays empty until rebuildMenus runs at the end of
    // the constructor.
    host_ = std::make_unique<HostInterface>(*pageServices_, *windows_, commands_, mainMenu_,
                                            *collectors_);
    // The ad filters and the subscriptions below share the host's one request filter.
    filters_ = std::make_unique<CAdFilters>(*pageServices_, *windows_, commands_,
                                            host_->requestFilter(), *collectors_);
    subscriptions_ = std::make_unique<CSubscriptions>(platform_, settings_, paths_.userFolder,
                                                      host_->requestFilter());
    subscriptions_->registerCommands(commands_);
    // Each time the subscriptions' image changes, it is pushed into the filters.
    subscriptions_->hooks.imageChanged = [this] {
        filters_->setSubscriptionImage(subscriptions_->image());
    };
    // openAsFavorite is set further down, once favourites exist. Until then group members open
    // through the open-page operation, as CGroups describes.
    groups_ = std::make_unique<CGroups>(platform_, paths_, settings_, *windows_);
    groups_->hooks.externalHandOff = [this](const std::string& url) {
        return address_->handOff().take(url);
    };
    groups_->registerCommands(commands_);
    groups_->registerMenus(dynamicMenus_);
    options_ = std::make_unique<OptionsController>(*this);
    options_->registerCommands(commands_);
    sessions_ = std::make_unique<SessionController>(platform_, paths_, settings_, *windows_);
    sessions_->registerCommands(commands_);
    // The closed pages are read now so that the UndoCloseList filler has items the first time its
    // menu opens.
    sessions_->loadClosed();
    sideBar_ = std::make_unique<SideBar>(platform_.frame, settings_);
    sideBar_->registerCommands(commands_);
    // Each time the window list opens: one item per tab, with captions cut to menuSize, then the
    // whole menu is split into columns from item 0, using the screen's metrics.
    dynamicMenus_.registerFiller(menu_marker::WindowList, [this](int, std::vector<MenuItem>& menu) {
        WindowListMenu::append(menu, windows_->tabs(), settings_.menuSize);
        splitMenuIntoColumns(menu, 0, MenuColumnMetrics::fromScreen(platform_.screen));
    });
    dynamicMenus_.registerFiller(
        menu_marker::UndoCloseList,
        [this](int, std::vector<MenuItem>& menu) { sessions_->appendClosedPages(menu); });
    pageSaving_ = std::make_unique<PageSaving>(platform_, settings_, paths_,
                                               pageSavingHooksFor(*windows_, *collectors_));
    pageSaving_->registerCommands(commands_);
    // The separator is added only when there is at least one sort folder. Ids run from
    // SortSaveFolderBase, so the third folder gets SortSaveFolderBase + 2. Captions are cut to
    // menuSize and made literal so an "&" shows as it is.
    dynamicMenus_.registerFiller(
        menu_marker::SortSaveFolders, [this](int, std::vector<MenuItem>& menu) {
            const std::vector<std::string> folders = pageSaving_->sortFolderCaptions();
            if (!folders.empty()) menu.push_back(MenuItem::separator());
            for (std::size_t i = 0; i < folders.size(); ++i)
                menu.push_back(MenuItem::command(
                    cmd::SortSaveFolderBase + static_cast<int>(i),
                    literalMenuCaption(cutMenuCaption(folders[i], settings_.menuSize))));
        });
    // Images the collectors want saved go through the page-saving feature.
    collectors_->hooks().saveImage = [this](const std::string& source) {
        pageSaving_->saveImage(source);
    };
    // Forwards the view's save-as result (path, success, reason) to page saving, together with the
    // view's engine.
    pageHooks_->saveAsComplete = [this](CFixedHtmlView& view, const std::string& path, bool ok,
                                        const std::string& reason) {
        pageSaving_->onSaveAsComplete(view.engine(), path, ok, reason);
    };
    linkList_ = std::make_unique<LinkList>(platform_, settings_, paths_.settingsFile,
                                           linkListHooksFor(*windows_));
    linkList_->registerCommands(commands_);
    pageTools_ = std::make_unique<PageTools>(*pageServices_, *windows_, *pageHooks_);
    pageTools_->registerCommands(commands_);
    history_ =
        std::make_unique<HistoryFeature>(platform_, paths_, settings_, *pageHooks_, *windows_);
    history_->registerCommands(commands_);
    // Address completions come from the history store, matched against the typed text.
    address_->hooks.historyAddresses = [this](const std::string& typed) {
        return history_->store().completions(typed);
    };
    favorites_ = std::make_unique<CFavorites>(platform_, settings_, paths_, *windows_);
    favorites_->hooks.externalHandOff = [this](const std::string& url) {
        return address_->handOff().take(url);
    };
    // Returns a reference, so favourites always see the menu as rebuildMenus last built it.
    favorites_->hooks.mainMenu = [this]() -> const std::vector<MenuItem>& { return mainMenu_; };
    favorites_->hooks.caption = [this](const std::string& name) {
        return literalMenuCaption(cutMenuCaption(name, settings_.menuSize));
    };
    favorites_->registerCommands(commands_);
    // Group member items now open exactly as favourite items open, with the same flags.
    groups_->hooks.openAsFavorite = [this](const std::string& url, int flags) {
        favorites_->openFavoriteText(url, flags);
    };
    windows_->pending.fileFilter = &CFavorites::batchAddress;
    address_->pending.contextFavorite = [this] { return favorites_->contextFavorite(); };
    // Favourites added through the page's external object go into the favourites store.
    host_->external().hooks().addFavorite = [this](const std::string& url,
                                                   const std::string& title) {
        favorites_->addFavorite(url, title);
    };
    // The Favorites menu and each folder's submenu take their items as they open.
    const auto favoritesFiller = [this](int marker, std::vector<MenuItem>& menu) {
        const auto& items = marker == menu_marker::Favorites
                                ? favorites_->menus().topItems()
                                : favorites_->menus().folderItems(marker);
        menu.insert(menu.end(), items.begin(), items.end());
        if (!settings_.singleMenu)
            splitMenuIntoColumns(menu, 0, MenuColumnMetrics::fromScreen(platform_.screen));
    };
    dynamicMenus_.registerFiller(menu_marker::Favorites, favoritesFiller);
    // Every folder marker from the lowest to the highest shares the filler above.
    dynamicMenus_.registerFillerRange(FavoritesMenus::kFolderMarkerLowest,
                                      FavoritesMenus::kFolderMarkerHighest, favoritesFiller);
    downloads_ = std::make_unique<CDownloads>(platform_, settings_);
    downloads_->registerCommands(commands_);
    cleaning_ = std::make_unique<CCleaning>(platform_, settings_, paths_.settingsFile);
    // Each cleaning operation calls the feature that owns the data. typedSearch names search_,
    // which connectSearch creates later; that works because the lambda only runs on a cleaning
    // command.
    cleaning_->operations.formData = [this] { formData_->clean(); };
    cleaning_->operations.history = [this] { history_->clean(); };
    cleaning_->operations.typedAddress = [this] { address_->cleanTypedAddresses(); };
    cleaning_->operations.undoClose = [this] { sessions_->cleanClosed(); };
    cleaning_->pending.typedSearch = [this] { search_->cleanTypedKeywords(); };
    cleaning_->registerCommands(commands_);
    // Gives null when no page is active. It is shared by external tools, the download manager
    // hand-off and external programs.
    const auto activeEngine = [this]() -> IPageEngine* {
        CChildFrame* page = windows_->activeWindow();
        return page ? &page->view().engine() : nullptr;
    };
    externalTools_ =
        std::make_unique<CExternalTools>(platform_, settings_, paths_, collectors_->scriptRunner());
    externalTools_->hooks.activePage = activeEngine;
    externalTools_->registerCommands(commands_);
    externalTools_->registerMenus(dynamicMenus_);
    // Runs the selected external tools on a page's engine through the auto-run path, which passes
    // true.
    pageHooks_->pending.autoRunExternal = [this](CFixedHtmlView& view) {
        externalTools_->runSelected(&view.engine(), true);
    };
    // The managers are read with the delayed initialisation.
    downloadManager_ = std::make_unique<DownloadManagerHandOff>(
        platform_, paths_.userFolder + "DownManager.ini", collectors_->scriptRunner());
    downloadManager_->activePage = activeEngine;
    // False when the download manager does not claim the address, so the caller goes on with it. A
    // claimed address is handed off with no page engine, and the caller gets true.
    address_->handOff().downloadManager = [this](const std::string& address) {
        if (!downloadManager_->claims(address)) return false;
        downloadManager_->handOff(address, nullptr);
        return true;
    };
    // The same claim test as the address hand-off, but this one passes the requesting view's
    // engine along with the address.
    pageHooks_->pending.downloadManagerClaims = [this](CFixedHtmlView& view,
                                                       const std::string& address) {
        if (!downloadManager_->claims(address)) return false;
        downloadManager_->handOff(address, &view.engine());
        return true;
    };
    programs_ = std::make_unique<ExternalPrograms>(platform_, settings_, paths_);
    // An empty string when no page is active.
    programs_->hooks.activeAddress = [this] {
        CChildFrame* page = windows_->activeWindow();
        return page ? page->view().engine().locationUrl() : std::string();
    };
    programs_->hooks.activePage = activeEngine;
    // Programs' pages always open in a new window that becomes active.
    programs_->hooks.openPage = [this](const std::string& url) {
        OpenRequest request;
        request.mode = OpenMode::AlwaysNew;
        request.url = url;
        request.activate = true;
        open(request);
    };
    programs_->hooks.otherBrowser = [this](const std::string& address) {
        return address_->handOff().otherBrowserCommand(address);
    };
    programs_->registerCommands(commands_);
    programs_->registerMenus(dynamicMenus_);
    // Both run after the address Hooks struct was replaced above, since they set single address
    // and page hooks.
    connectSearch();
    connectProxy();
    mouse_ = std::make_unique<MouseGestures>(settings_, *this);
    mouse_->registerCommands(commands_);
    mouse_->hooks.statusText = [this](const std::string& text) { view().setStatusText(text); };
    mouse_->hooks.commandName = [this](int id) { return commandText(mainMenu_, id); };
    // Clears the tab menu's target by setting the tab to -1 and the flag to 0.
    mouse_->hooks.clearTabTarget = [this] { windows_->setContext(-1, 0); };
    drag_ = std::make_unique<DragActions>(platform_, settings_, *this);
    drag_->registerCommands(commands_);
    // On any button press, the address a drop offered the filter is discarded, and a button-1
    // press records its time. Every input, presses or not, then goes to the gesture handler, and
    // its answer is returned.
    pageHooks_->mouseInput = [this](CFixedHtmlView& view, const PageInput& input) {
        if (input.kind == PageInput::Kind::ButtonPress) {
            // What a drop offered the content filter was for that drop only.
            drag_->takeFilterAddress();
            if (input.button == 1) drag_->notePress(platform_.clock.monotonicMicros());
        }
        return mouse_->onInput(view, input);
    };
    // The drop is placed at the last page coordinates the chrome recorded.
    pageHooks_->pageDrop = [this](CFixedHtmlView&, const PageDrop& drop) {
        return drag_->onDrop(drop, chrome_.lastPageX(), chrome_.lastPageY());
    };
    // Needs drag_, groups_, pageSaving_, filters_, search_ and collectors_, which all exist by
    // now.
    connectDragActions();
    statusBar_ = std::make_unique<StatusBar>(platform_.frame, platform_.clock,
                                             platform_.systemFigures, settings_, commands_);
    statusBar_->hooks.frameTitle = [this] { return windows_->frameTitle(); };
    // The active page's load progress is shown in the status bar.
    chrome_.hooks.activeProgress = [this](int progress) { statusBar_->showProgress(progress); };
    statusBar_->info().hooks.pageCount = [this] { return windows_->windowCount(); };
    statusBar_->info().hooks.filteredCount = [this] { return collectors_->filteredItemCount(); };
    // The running downloads in the message pane, as they change.
    downloads_->whenChanged([this, shown = false]() mutable {
        const DownloadSummary now = downloads_->statusProgress();
        if (now.running == 0) {
            // The last one ended: its progress must not stay behind in the pane.
            if (shown) statusBar_->showMessage(std::string());
            shown = false;
            return;
        }
        shown = true;
        std::string text =
            replaceAll(str(ids::DownloadsRunning), "%1", std::to_string(now.running));
        text = replaceAll(text, "%2", now.percent < 0 ? "?" : std::to_string(now.percent));
        statusBar_->showMessage(text);
    });
    // No proxy entry in the status info when the current proxy has no name; otherwise the name
    // goes with the currentProxy setting.
    statusBar_->info().pending.proxyInUse = [this]() -> std::optional<StatusInfo::Proxy> {
        const std::string name = proxy_->currentProxyName();
        if (name.empty()) return std::nullopt;
        return StatusInfo::Proxy{name, settings_.currentProxy};
    };
    toolBar_ = std::make_unique<MainToolBar>(settings_, paths_.settingsFile);
    toolBar_->registerCommands(commands_);
    skins_ = std::make_unique<SkinChooser>(settings_, paths_.skinFolder);
    skins_->registerCommands(commands_);
    skins_->registerMenus(dynamicMenus_);
    busyAnimation_ = std::make_unique<BusyAnimation>();
    bands_ = std::make_unique<BandLayout>(paths_.settingsFile);
    // The band layout is read from the settings file before its commands are registered.
    bands_->load();
    bands_->registerCommands(commands_);
    systemBar_ = std::make_unique<SystemBarButtons>(settings_, paths_.settingsFile);
    systemBar_->registerCommands(commands_);
    monitor_ = std::make_unique<MonitorWindow>(settings_, platform_.frame, platform_.screen);
    monitor_->registerCommands(commands_);
    // The status bar's monitor label text is passed to the monitor window.
    statusBar_->hooks.monitorLabel = [this](const std::string& text) { monitor_->setLabel(text); };
    // Done last, once every feature has registered its commands and fillers. Until here mainMenu_,
    // trayMenu_ and tabMenu_ are empty.
    rebuildMenus();
}

void CMainFrame::connectProxy() {
    // The proxy feature needs windows_ and host_, both built before connectProxy is called.
    proxy_ = std::make_unique<CProxy>(platform_, paths_, settings_, *windows_);
    proxy_->registerCommands(commands_);
    proxy_->registerMenus(dynamicMenus_);
    // Re-runs whatever is in the address box, so the page is requested again through the new
    // proxy.
    proxy_->hooks.addressGo = [this] { address_->go(address_->editText()); };
    proxy_->hooks.mainMenu = [this]() -> const std::vector<MenuItem>& { return mainMenu_; };
    // Each view asks the proxy feature to rewrite an address before it is requested.
    pageHooks_->webProxyRewrite = [this](CFixedHtmlView& view, const std::string& address) {
        return proxy_->rewrite(view, address);
    };
    // Proxies offered by a page's external object are added to the proxy lists, and list changes
    // are marked.
    auto& external = host_->external().hooks();
    external.addProxy = [this](const std::string& address, const std::string& name, int speed,
                               int list) {
        return proxy_->addFromPage(address, name, speed, list);
    };
    external.proxiesChanged = [this] { proxy_->markListChanged(); };
}

void CMainFrame::connectSearch() {
    // Search needs windows_ and, for its hooks below, address_ and options_.
    search_ = std::make_unique<CSearch>(platform_, paths_, settings_, *windows_);
    search_->registerCommands(commands_);
    search_->registerMenus(dynamicMenus_);
    search_->hooks.addressText = [this] { return address_->editText(); };
    search_->hooks.openKeywordOptions = [this] { options_->openTypedEntries(); };
    auto& addressHooks = address_->hooks;
    // The address controller reaches the search box, the search run and find-in-page only through
    // these hooks.
    addressHooks.setSearchText = [this](const std::string& text) { search_->setSearchText(text); };
    addressHooks.runSearch = [this](int mode) { search_->runSearch(mode); };
    addressHooks.focusSearchBox = [this] { search_->focusSearchBox(); };
    addressHooks.findInPage = [this](bool backwards) { search_->findInPage(backwards); };
    // A plain function pointer: each page's find text is reset through CSearch::resetPage.
    pageHooks_->resetFindText = &CSearch::resetPage;
}

CMainFrame::~CMainFrame() {
    // Set first, so that posted tasks (tab activation, drag-menu reset) and late page events find
    // it and do nothing.
    destroying_ = true;
    stopTimers();
    // Typed addresses are saved while the address controller still exists, before the pages close.
    if (address_) address_->saveTypedAddresses();
    // Pages close while every feature they may call back into is still alive.
    closeAllNow();
    linkList_.reset();
    pageSaving_.reset();
    // The window manager goes before the command table that refers to it.
    sessions_.reset();
    pageTools_.reset();
    groups_.reset();
    windowCommands_.reset();
    windows_.reset();
}

// ---- commands

bool CMainFrame::onCommand(int id) {
    // After every command the context flag goes back to 0 but the tab is kept. A link-menu flag of
    // 2 therefore holds for one command only.
    const bool ran = commands_.execute(id);
    // The tab menu's context holds for the one command it issued.
    if (windows_) windows_->setContext(windows_->contextTab(), 0);
    return ran;
}

std::vector<MenuItem> CMainFrame::itemContextMenu(int itemId) {
    // Favourite item ids get the favourites' own item menu. Open-group ids give the group's
    // position: OpenGroupBase + 3 asks memberMenu(3). Any other id gets an empty menu.
    if (itemId >= cmd::FavoriteItemBase && itemId < cmd::FavoriteItemBase + cmd::FavoriteItemCount)
        return favorites_->itemMenu(itemId);
    if (itemId >= cmd::OpenGroupBase && itemId < cmd::OpenGroupBase + GroupList::kMenuLimit)
        return groups_->memberMenu(itemId - cmd::OpenGroupBase);
    return {};
}

void CMainFrame::runItemContextCommand(int itemId, int command) {
    // Only favourite items have their own menu commands; any other choice runs as an ordinary
    // command, which also resets the context.
    if (itemId >= cmd::FavoriteItemBase && itemId < cmd::FavoriteItemBase + cmd::FavoriteItemCount)
        favorites_->runItemMenu(itemId, command);
    else
        onCommand(command);
}

std::string CMainFrame::itemStatusText(int itemId) const {
    // Group member ids map to the member counter m from the menu built last, for example
    // GroupMemberBase + 5 gives member 5's address. Other ids give an empty string.
    if (itemId >= cmd::FavoriteItemBase && itemId < cmd::FavoriteItemBase + cmd::FavoriteItemCount)
        return favorites_->itemStatusText(itemId);
    if (itemId >= cmd::GroupMemberBase && itemId < cmd::GroupMemberBase + cmd::GroupMemberCount)
        return groups_->memberAddress(itemId - cmd::GroupMemberBase);
    return "";
}

std::unique_ptr<FavoritesTree> CMainFrame::favoritesTree() {
    // A new tree on every call, owned by the caller. Its group hooks use the same "Add To Group"
    // items and dialog as the menus.
    auto tree = std::make_unique<FavoritesTree>(*favorites_, settings_);
    tree->hooks.groupItems = [this] { return groups_->addToGroupItems(); };
    tree->hooks.addToGroup = [this](int k, const std::string& name, const std::string& url) {
        groups_->addToGroupAt(k, CGroups::NamedPage{name, url});
    };
    tree->hooks.runCommand = [this](int id) { onCommand(id); };
    return tree;
}

void CMainFrame::postCommand(int id) {
    // The command runs on a later turn of the scheduler, not inside the caller.
    platform_.scheduler.post([this, id] { onCommand(id); });
}

void CMainFrame::registerCommands() {
    // The enable test shared by commands that act on the active page.
    auto hasPage = [this] { return activePage() != nullptr; };
    windowCommands_->registerAll();
    commands_.registerCommand(cmd::Open, [this] {
        // The final true allows picking several files; each one is opened and activated.
        const auto files = platform_.dialogs.openFiles(
            str(ids::OpenCaption), fileFilters(str(ids::OpenFileFilter)), {}, true);
        for (const std::string& file : files) open({.url = file, .activate = true});
    });
    commands_.registerCommand(
        cmd::Back, [this] { activePage()->view().engine().goBack(1); },
        [this] { return activePage() && activePage()->view().nav.backEnabled(); });
    commands_.registerCommand(
        cmd::Forward, [this] { activePage()->view().engine().goForward(1); },
        [this] { return activePage() && activePage()->view().nav.forwardEnabled(); });
    commands_.registerCommand(
        cmd::Stop, [this] { activePage()->view().engine().stop(); }, hasPage);
    commands_.registerCommand(
        cmd::Refresh, [this] { windows_->refreshWindow(activePage()); }, hasPage);
    auto engineCommand = [this, hasPage](int id, EngineCommand command) {
        // Each editing command runs on the active page's engine and is enabled only while a page
        // exists.
        commands_.registerCommand(
            id, [this, command] { activePage()->view().engine().execWB(command, false); }, hasPage);
    };
    engineCommand(cmd::Cut, EngineCommand::Cut);
    engineCommand(cmd::Copy, EngineCommand::Copy);
    engineCommand(cmd::Paste, EngineCommand::Paste);
    engineCommand(cmd::SelectAll, EngineCommand::SelectAll);
    commands_.registerCommand(
        cmd::Print, [this] { activePage()->view().engine().execDocument(DocumentCommand::Print); },
        hasPage);
    commands_.registerCommand(
        cmd::StatusBar, [this] { view().setStatusBarVisible(!view().statusBarVisible()); }, {},
        [this] { return view().statusBarVisible(); });
    commands_.registerCommand(cmd::HideShow, [this] {
        if (onHideShow) onHideShow();
    });
    commands_.registerCommand(cmd::Exit, [this] {
        if (onExit) onExit();
    });
    commands_.registerCommand(
        cmd::FullScreen, [this] { screenModes_->toggleFullScreen(); }, {},
        [this] { return screenModes_->fullScreen(); });
    commands_.registerCommand(
        cmd::AutoHide, [this] { screenModes_->toggleAutoHide(); }, {},
        [this] { return screenModes_->autoHide(); });
    commands_.registerCommand(
        cmd::About,
        [this] {
            if (showAboutHook) showAboutHook();
        },
        [this] { return static_cast<bool>(showAboutHook); });
    commands_.registerCommand(cmd::SelectLanguage, [this] {
        // Menus are rebuilt only when the hook reports that a language was chosen: first the
        // frame's layouts, then the view's.
        if (selectLanguageHook && selectLanguageHook()) {
            rebuildMenus();
            view().rebuildMenus();
        }
    });
}

void CMainFrame::connectDragActions() {
    DragActions::Hooks& hooks = drag_->hooks;
    // Every drag feature reaches the other features only through these hooks.
    hooks.collectorDrop = [this](const CollectorDrop& drop) { collectors_->onDrop(drop); };
    hooks.collectorText = [this](const std::string& text) { collectors_->addLine(text, 0); };
    hooks.openText = [this](const std::string& text, bool activate) {
        address_->openText(text, activate);
    };
    hooks.openInNewWindow = [this](const std::string& address) {
        open({.mode = OpenMode::AlwaysNew, .url = address});
    };
    hooks.activateDuplicate = [this](const std::string& address) {
        // duplicateTest gives the tab index of a page already showing the address, or a negative
        // number. Only a found tab is activated, and only then is the drop counted as handled.
        if (!pageHooks_->duplicateTest) return false;
        const int index = pageHooks_->duplicateTest(address, nullptr);
        if (index < 0) return false;
        activate(index);
        return true;
    };
    hooks.ftpHandOff = [this](const std::string& address) {
        return address_->handOff().takeFtp(address);
    };
    hooks.otherBrowser = [this](const std::string& address) {
        platform_.shell.spawn(address_->handOff().otherBrowserCommand(address));
    };
    hooks.addFavorite = [this](const std::string& address, const std::string& title) {
        favorites_->addFavorite(address, title);
    };
    hooks.activeView = [this]() -> CFixedHtmlView* {
        CChildFrame* page = activePage();
        return page ? &page->view() : nullptr;
    };
    // A dragged link sets context flag 2 with no tab, so "Add to Group" takes the link through
    // linkOfMenu. dragMenuClosed clears the flag again.
    hooks.popupMenu = [this](const std::vector<MenuItem>& menu) {
        // The groups' "Add to Group" takes the dragged link while the link menu is up.
        if (drag_->dragged().kind == DragKind::Link) windows_->setContext(-1, 2);
        // The text menu's "All Search" engines search the dragged text.
        search_->setDraggedText(drag_->dragged().text);
        if (popupDragMenuHook) popupDragMenuHook(menu);
    };
    // Mode 2 finds the dragged text in the page and mode 4 highlights it; every other mode runs an
    // ordinary search.
    drag_->pending.search = [this](const std::string& text, int mode) {
        switch (mode) {
            case 2:
                search_->setDraggedText(text);
                search_->setSource(CSearch::Source::DraggedText);
                search_->findInPage(false);
                return;
            case 4:
                search_->highlightKeyword(text);
                return;
            default:
                search_->searchText(text);
        }
    };
    // Nothing unless the dragged item is a link with an address. A link without text uses its
    // address as its name.
    groups_->pending.linkOfMenu = [this]() -> std::optional<CGroups::NamedPage> {
        const DraggedItem& dragged = drag_->dragged();
        if (dragged.kind != DragKind::Link || dragged.address.empty()) return std::nullopt;
        return CGroups::NamedPage{dragged.text.empty() ? dragged.address : dragged.text,
                                  dragged.address};
    };
    pageSaving_->hooks().draggedText = [this] { return drag_->dragged().text; };
    // An address a drop left for the filter is taken first and used only once; otherwise the
    // host's context-element address is used.
    filters_->hooks.contextElementAddress = [this]() -> std::optional<std::string> {
        if (auto dragged = drag_->takeFilterAddress()) return dragged;
        return host_->takeContextElementAddress();
    };
}

void CMainFrame::dragMenuClosed() {
    // After the chosen item's command, which runs first.
    platform_.scheduler.post([this] {
        if (!destroying_ && windows_->contextFlag() == 2)
            windows_->setContext(windows_->contextTab(), 0);
    });
}

void CMainFrame::rebuildMenus() {
    // All three layouts are rebuilt from scratch, so earlier translations and bold marks are
    // dropped.
    mainMenu_ = buildMainMenu();
    trayMenu_ = buildTrayMenu();
    tabMenu_ = buildTabMenu();
    // Translated only when the current language is enabled, each layout by its own section.
    if (currentLanguage().enabled()) {
        const MenuTranslator translator(currentLanguage());
        translator.translate(mainMenu_, menu_sections::kMain);
        translator.translate(trayMenu_, menu_sections::kTray);
        translator.translate(tabMenu_, menu_sections::kTab);
    }
    // Done after translation, so the bold mark survives.
    markNewWindowDefault();
}

void CMainFrame::markNewWindowDefault() {
    MenuItem* submenu = newSubmenu(mainMenu_);
    if (!submenu) return;
    // settings_.newWindow is a child position. With 1, only the second child is bold, and only if
    // it is a command. Separators and out-of-range positions leave every child plain.
    const int position = settings_.newWindow;
    for (std::size_t i = 0; i < submenu->children.size(); ++i)
        submenu->children[i].bold =
            static_cast<int>(i) == position && submenu->children[i].kind == MenuItem::Kind::Command;
}

std::vector<MenuItem> CMainFrame::submenuItems(int marker) const {
    std::vector<MenuItem> menu;
    // Searches main, tab and tray layouts in that order and copies the fixed children of the first
    // placeholder found. The marker's filler, if any, then appends its items.
    for (const std::vector<MenuItem>* layout : {&mainMenu_, &tabMenu_, &trayMenu_}) {
        if (const MenuItem* placeholder = findPlaceholder(*layout, marker)) {
            menu = placeholder->children;
            break;
        }
    }
    dynamicMenus_.fill(marker, menu);
    return menu;
}

bool CMainFrame::hasSubmenuItems(int marker) const {
    // True when a filler exists, even if it would add nothing, or when a placeholder already has
    // fixed children.
    if (dynamicMenus_.has(marker)) return true;
    for (const std::vector<MenuItem>* layout : {&mainMenu_, &tabMenu_, &trayMenu_}) {
        const MenuItem* placeholder = findPlaceholder(*layout, marker);
        if (placeholder && !placeholder->children.empty()) return true;
    }
    return false;
}

// ---- page windows

CChildFrame* CMainFrame::open(const OpenRequest& request) {
    return windows_->open(request);
}

int CMainFrame::pageCount() const {
    return windows_->windowCount();
}

CChildFrame& CMainFrame::page(int index) {
    CChildFrame* window = windows_->tabWindow(index);
    // Unlike activePage, a missing tab throws rather than giving null.
    if (!window) throw std::out_of_range("no tab " + std::to_string(index));
    return *window;
}

int CMainFrame::indexOf(const CChildFrame* window) const {
    return windows_->findTab(window);
}

int CMainFrame::activeIndex() const {
    return windows_->tabs().selected();
}

CChildFrame* CMainFrame::activePage() {
    // Null before windows_ is built and after the destructor releases it.
    return windows_ ? windows_->activeWindow() : nullptr;
}

void CMainFrame::activate(int index) {
    windows_->activateTab(index, false);
}

void CMainFrame::closePage(CChildFrame* window) {
    windows_->closeWindow(window);
}

void CMainFrame::closeAllNow() {
    if (windows_) windows_->closeAllNow();
}

bool CMainFrame::anyPageLoading() const {
    const auto& all = windows_->allWindows();
    // Only progress strictly between 0 and 100 counts: a page at 0 or 100 is not loading.
    return std::any_of(all.begin(), all.end(), [](const auto& page) {
        const int progress = page->view().nav.loadProgress();
        return progress > 0 && progress < 100;
    });
}

bool CMainFrame::anyPageBusy() const {
    const auto& all = windows_->allWindows();
    return std::any_of(all.begin(), all.end(),
                       [](const auto& page) { return page->view().engine().busy(); });
}

std::string CMainFrame::homePage() const {
    // The user's start page comes from the platform's Internet Explorer "Start Page" value.
    const auto stored = platform_.platformValues.getString(
        "Software\\Microsoft\\Internet Explorer\\Main", "Start Page");
    if (stored && !stored->empty()) return *stored;
    // Without a start page of the user's, our own page in the User folder.
    std::error_code error;
    // The error_code form of exists gives false instead of throwing, so a failed check falls back
    // to about:blank.
    return std::filesystem::exists(HomePage::file(paths_), error) ? HomePage::address(paths_)
                                                                  : "about:blank";
}

// ---- what the view and the pages report

void CMainFrame::onAddressGo(const std::string& text) {
    address_->go(text);
}

void CMainFrame::onTabSelected(int index) {
    // Activation runs after the selection change has finished drawing.
    platform_.scheduler.post([this, index] {
        if (!destroying_) windows_->activateTab(index, true);
    });
}

void CMainFrame::onPageTitleChanged(CChildFrame& window) {
    if (destroying_) return;
    windows_->onTitleChanged(window);
}

void CMainFrame::onPageStatusText(CChildFrame& window, const std::string& text) {
    // Only the active page's status text, progress and address reach the view.
    if (destroying_ || &window != activePage()) return;
    view().setStatusText(text);
}

void CMainFrame::onPageProgress(CChildFrame& window) {
    if (destroying_ || &window != activePage()) return;
    statusBar_->showProgress(window.view().nav.loadProgress());
}

void CMainFrame::onPageAddressChanged(CChildFrame& window) {
    if (destroying_ || &window != activePage()) return;
    const std::string& url = window.view().nav.requestedAddress();
    // about:blank is shown as an empty address box.
    view().setAddressText(url == "about:blank" ? std::string() : url);
}

void CMainFrame::onDocumentComplete() {
    // One-shot: the flag is cleared on the first completed document, so later documents do
    // nothing.
    if (destroying_ || !exitAfterFirstLoad_) return;
    exitAfterFirstLoad_ = false;
    // Let the page paint once before leaving.
    platform_.scheduler.setTimer({this, 1}, 50, [this] {
        platform_.scheduler.killTimer({this, 1});
        if (onExitAfterLoadHook) onExitAfterLoadHook();
    });
}

void CMainFrame::onFilesDropped(const std::vector<std::string>& files) {
    for (const std::string& file : files) open({.url = file, .activate = true});
}

void CMainFrame::onMinimized() {
    if (onMinimizedHook) onMinimizedHook();
}

void CMainFrame::onRestored() {
    if (onRestoredHook) onRestoredHook();
}

void CMainFrame::onCloseBox() {
    // A close-box hook takes precedence; without one, the close box exits.
    if (onCloseBoxHook) {
        onCloseBoxHook();
    } else if (onExit) {
        onExit();
    }
}

// ---- timers

void CMainFrame::startTimers() {
    // Called right away so the status is current before the first timer tick.
    updateStatusInfo();
    // The status timer also drives the sessions' tick and any pending status tick.
    platform_.scheduler.setTimer({this, FrameTimer::Status}, FrameTimer::StatusPeriodMs, [this] {
        updateStatusInfo();
        sessions_->statusTick();
        if (pending.statusTick) pending.statusTick();
    });
    platform_.scheduler.setTimer({this, FrameTimer::Gesture}, FrameTimer::GesturePeriodMs, [this] {
        if (pending.gestureTick) pending.gestureTick();
        if (settings_.animateIcon) {
            // The animation frame is only drawn when tick gives 0 or more, while a page is
            // loading.
            const int frame = busyAnimation_->tick([this] { return anyPageLoading(); });
            if (frame >= 0) view().showBusyFrame(frame);
        }
    });
}

void CMainFrame::updateStatusInfo() {
    CChildFrame* active = activePage();
    // -1 is passed when no page is active.
    statusBar_->showProgress(active ? active->view().nav.loadProgress() : -1);
    statusBar_->updateInfo();
}

void CMainFrame::stopTimers() {
    // The timer keys match those given to setTimer in startTimers.
    platform_.scheduler.killTimer({this, FrameTimer::Status});
    platform_.scheduler.killTimer({this, FrameTimer::Gesture});
}

}  // namespace velvane
