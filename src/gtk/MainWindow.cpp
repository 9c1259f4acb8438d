/*
 * The browser's main GTK window: the constructor packs a fixed tree of menu bar, a "bands" box
 * (tool bar, address row, search bar, links and favourites bars, system bar), tab bar, a paned row
 * with the side panel and the page area under a gesture overlay, and the status bar. attach() must
 * come first: it stores the CMainFrame and wires the widgets' callbacks to it, and create()
 * returns false until it has. create() then loads skin images, builds the menus and accelerators
 * and sets which bars show. Menus are built from MenuItem lists by fillMenu and makeItem. itemIds_
 * maps each command item widget to its id, and updateMenuStates reads it each time a menu opens,
 * so entries are removed with forgetItems before their widgets go.
 */
#include "gtk/MainWindow.h"

#include <algorithm>
#include <tuple>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "favorites/FavoritesMenus.h"
#include "gtk/AcceleratorText.h"
#include "gtk/CustomizeToolbarDialog.h"
#include "gtk/MenuIcon.h"
#include "gtk/PageFrame.h"
#include "gtk/WebKitPageEngine.h"
#include "navigation/CAddressController.h"
#include "platform/Guard.h"
#include "proxy/CProxy.h"
#include "search/CSearch.h"
#include "ui/BandLayout.h"
#include "ui/CommandIds.h"
#include "ui/CommandInfo.h"
#include "ui/CustomizeToolbarModel.h"
#include "ui/MainToolBar.h"
#include "ui/MenuColumns.h"
#include "ui/MenuLayouts.h"
#include "ui/ScreenModes.h"
#include "ui/SideBar.h"
#include "ui/SkinChooser.h"
#include "ui/SkinFiles.h"
#include "ui/SystemBarButtons.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"
#include "windows/TabBarController.h"

namespace velvane {
namespace {

// Key under which addPage stores the engine pointer on its widget with set_data.
const char* const PageKey = "velvane-page-engine";

// "&File" becomes "_File"; a literal underscore is doubled so it is not taken as a mnemonic.
Glib::ustring mnemonicLabel(const std::string& caption) {
    // Only the text before the first tab is the label; the rest is the shortcut that shortcutText
    // returns. Example: "Save && E_xit\tCtrl+Q" gives "Save & E__xit": "&&" becomes one literal
    // "&", and the second '&' is skipped by the extra ++i. A lone '&' becomes the mnemonic marker
    // '_', and that includes a trailing one.
    std::string text = caption.substr(0, caption.find('\t'));
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            out += "__";
        } else if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            } else {
                out += '_';
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

// Text after the first tab, or empty when there is none; "&Open\tCtrl+O" gives "Ctrl+O". makeItem
// uses it only to show the key beside the item.
std::string shortcutText(const std::string& caption) {
    const auto tab = caption.find('\t');
    return tab == std::string::npos ? std::string() : caption.substr(tab + 1);
}

}  // namespace

// The packing order here is the order of layout_'s children, which placeTabBar reads back by index
// to move the tab bar.
MainWindow::MainWindow() {
    accelerators_ = Gtk::AccelGroup::create();
    window_.add_accel_group(accelerators_);
    window_.set_default_size(normalRect_.width, normalRect_.height);
    window_.set_icon_name("web-browser");

    addressRow_.pack_start(navigationButtons_, Gtk::PACK_SHRINK);
    addressRow_.pack_start(addressBar_, Gtk::PACK_EXPAND_WIDGET);

    layout_.pack_start(menuBar_, Gtk::PACK_SHRINK);
    bands_.set_name("bands");
    bands_.pack_start(toolBar_, Gtk::PACK_SHRINK);
    bands_.pack_start(addressRow_, Gtk::PACK_SHRINK);
    bands_.pack_start(searchBar_, Gtk::PACK_SHRINK);
    bands_.pack_start(favoritesBars_.linksBar(), Gtk::PACK_SHRINK);
    bands_.pack_start(favoritesBars_.favoritesBar(), Gtk::PACK_SHRINK);
    systemBar_.set_name("system-bar");
    systemBar_.set_halign(Gtk::ALIGN_END);
    bands_.pack_start(systemBar_, Gtk::PACK_SHRINK);
    // bandWidgets_ maps band command ids to their widgets. applyBands reorders through it and
    // updateBars looks up the search and external bands in it; setBand can add or replace entries
    // later.
    bandWidgets_ = {{cmd::MainToolbar, &toolBar_},
                    {cmd::AddressBar, &addressRow_},
                    {cmd::SearchBar, &searchBar_},
                    {cmd::LinksBar, &favoritesBars_.linksBar()},
                    {cmd::FavoritesBar, &favoritesBars_.favoritesBar()},
                    {cmd::SystemBar, &systemBar_}};
    layout_.pack_start(bands_, Gtk::PACK_SHRINK);
    layout_.pack_start(tabBar_, Gtk::PACK_SHRINK);
    // The side panel is neither resized nor shrunk by the pane. The page overlay takes the extra
    // width but cannot shrink below its minimum.
    pageRow_.pack1(sideBarArea_, false, false);
    pageOverlay_.add(pageArea_);
    pageOverlay_.add_overlay(gestureTrail_);
    // Pass-through keeps the gesture trail drawn over the page from taking the pointer events that
    // belong to the page.
    pageOverlay_.set_overlay_pass_through(gestureTrail_, true);
    pageRow_.pack2(pageOverlay_, true, false);
    layout_.pack_start(pageRow_, Gtk::PACK_EXPAND_WIDGET);
    layout_.pack_start(statusBar_, Gtk::PACK_SHRINK);
    window_.add(layout_);

    window_.signal_delete_event().connect(sigc::mem_fun(*this, &MainWindow::onDeleteEvent));
    window_.signal_window_state_event().connect(
        sigc::mem_fun(*this, &MainWindow::onWindowStateEvent));
    // Connected with after=false, so the handler runs before the window's default handler for the
    // event.
    window_.signal_configure_event().connect(sigc::mem_fun(*this, &MainWindow::onConfigureEvent),
                                             false);
    // Running before the default handler lets onWindowKeyPress claim its keys before GTK hands
    // them to the focused widget or uses them to move the focus.
    window_.signal_key_press_event().connect(sigc::mem_fun(*this, &MainWindow::onWindowKeyPress),
                                             false);

    // Only URI lists are accepted as drops. onDragDataReceived finishes each drop itself.
    std::vector<Gtk::TargetEntry> targets{Gtk::TargetEntry("text/uri-list")};
    window_.drag_dest_set(targets, Gtk::DEST_DEFAULT_ALL, Gdk::ACTION_COPY);
    window_.signal_drag_data_received().connect(
        sigc::mem_fun(*this, &MainWindow::onDragDataReceived));
}

// The top-edge timer holds a slot on this object, so it is stopped here and cannot tick after
// destruction.
MainWindow::~MainWindow() {
    topEdgeWatch_.disconnect();
}

// Lets the address bar and the favourites bars go. frame_ itself is left as it is.
void MainWindow::detach() {
    addressBar_.detach();
    favoritesBars_.detach();
}

// Each lambda captures this and checks frame_ when it runs, not when it is made. The alias lookup
// given to the tab controller captures the frame's address controller by reference.
void MainWindow::attach(CMainFrame& frame) {
    frame_ = &frame;
    addressBar_.runCommand = [this](int id) {
        if (frame_) frame_->onCommand(id);
    };
    addressBar_.focusActivePage = [this] {
        if (frame_ && frame_->activePage()) focusPage(frame_->activePage()->view().engine());
    };
    addressBar_.attach(frame.address(), window_, frame.platform().dialogs);
    pageArea_.activated = [this](IPageEngine* page) {
        if (frame_) frame_->windows().onPageFrameActivated(*page);
    };
    pageArea_.stateRequested = [this](IPageEngine* page, PageState state) {
        if (frame_) frame_->windows().onPageStateRequested(*page, state);
    };
    pageArea_.closeRequested = [this](IPageEngine* page) {
        if (frame_) frame_->windows().onPageCloseBox(*page);
    };
    CAddressController& address = frame.address();
    tabBar_.attach(
        frame.windows().tabs(),
        std::make_unique<TabBarController>(
            frame.windows(), frame, frame.platform().dialogs, frame.settings(),
            [&address](const std::string& text) { return address.aliases().find(text); }),
        frame.settings(), frame.paths().skinFolder);
    navigationButtons_.attach(frame.commands(), frame, frame.windows());
    statusBar_.attach(frame.commands(), frame);
    statusBar_.loadImages(frame.paths().skinFolder, frame.settings().skinName);
    toolBar_.attach(frame.commands(), frame);
    toolBar_.fillDropDown = [this](Gtk::Menu& menu, int command) {
        return fillToolDropDown(menu, command);
    };
    // Back and Forward always offer a drop-down with their history. Other commands offer one only
    // when the catalogue gives a submenu with content. A negative id marks a submenu the frame
    // fills at run time, so the frame is asked whether it has items.
    toolBar_.hasDropDown = [this](int command) {
        if (!frame_) return false;
        if (command == cmd::Back || command == cmd::Forward) return true;
        const MenuItem* submenu = ToolBarCatalogue::dropDownMenu(frame_->mainMenu(), command);
        return submenu && (submenu->id < 0 ? frame_->hasSubmenuItems(submenu->id)
                                           : !submenu->children.empty());
    };
    frame.toolBar().hooks.rebuild = [this](bool reloadImages) { rebuildToolBar(reloadImages); };
    frame.toolBar().hooks.customize = [this](CustomizeToolbarModel& model) {
        if (!frame_) return false;
        CustomizeToolbarDialog dialog(&window_, frame_->paths().skinFolder,
                                      frame_->settings().skinName);
        return dialog.run(model);
    };
    frame.skins().hooks.applySkin = [this] { applySkin(); };
    frame.skins().hooks.applyBackground = [this] { applyBackground(); };
    frame.bands().hooks.apply = [this] { applyBands(); };
    monitor_.attach(frame, [this] { popupTrayMenu(); });
    frame.systemBar().hooks.rebuild = [this] { rebuildSystemBar(); };
    sideBarArea_.closeRequested = [this] {
        if (frame_) frame_->sideBar().hide();
    };
    // controller() is only set by the tabBar_.attach call above, so this line must follow it.
    tabBar_.controller()->showContextMenu = [this](int, int, int) { showTabMenu(); };
    favoritesBars_.refilled = [this] { updateBars(); };
    favoritesBars_.attach(frame, window_);
    itemContextMenu_.chosen = [this] { menuBar_.deactivate(); };
    searchBar_.attach(frame);
    searchBar_.popupMenu = [this](int marker, Gtk::Widget& anchor) {
        popupMarkerMenu(marker, anchor);
    };
    addressBar_.showGoMenu = [this](Gtk::Widget& anchor) {
        if (!frame_) return;
        // The Go button's drop-down: the web proxies, or the search engines for the typed text.
        if (frame_->settings().goProxyMenu) {
            frame_->proxy().setWebMenuOrigin(CProxy::WebMenuOrigin::GoButton);
            popupMarkerMenu(menu_marker::WebProxies, anchor);
        } else {
            frame_->search().setSource(CSearch::Source::AddressBar);
            popupMarkerMenu(menu_marker::SearchEngines, anchor);
        }
    };
}

// Skin images load before the menu bar because fillMenu takes its icons from menuImages_. show_all
// runs before the tool bar, system bar and band steps, each of which ends in updateBars, so the
// bars hidden there are not shown again.
bool MainWindow::create() {
    if (!frame_) return false;
    window_.set_title("VelvaneBrowser");
    addressBar_.translate();
    searchBar_.translate();
    applySkinImages();
    buildMenuBar();
    installAccelerators();
    placeTabBar();
    layout_.show_all();
    rebuildToolBar(true);
    rebuildSystemBar();
    applyBackground();
    applyBands();
    updateBars();
    return true;
}

// Maximized is requested before show so the window first maps maximised. Minimized must show
// before it can iconify. Restored also leaves the maximised state, while Normal keeps whichever
// state the window had.
void MainWindow::show(ShowState state) {
    switch (state) {
        case ShowState::Hidden:
            window_.hide();
            break;
        case ShowState::Maximized:
            window_.maximize();
            window_.show();
            break;
        case ShowState::Minimized:
            window_.show();
            window_.iconify();
            break;
        case ShowState::Restored:
            window_.show();
            window_.deiconify();
            window_.unmaximize();
            break;
        case ShowState::Normal:
            window_.show();
            window_.deiconify();
            break;
    }
}

bool MainWindow::visible() const {
    return window_.get_visible();
}

// state_ is the last state reported to onWindowStateEvent, so a maximize or iconify just requested
// is not seen here until the window manager answers.
bool MainWindow::minimized() const {
    return (state_ & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

bool MainWindow::maximized() const {
    return (state_ & GDK_WINDOW_STATE_MAXIMIZED) != 0;
}

void MainWindow::bringToForeground() {
    window_.deiconify();
    window_.present();
}

// The window gets at least 100 by 100 pixels, but normalRect_ keeps the rectangle as given.
// Example: a width of 40 resizes to 100 while normalRect_ still says 40, until onConfigureEvent
// records the real size.
void MainWindow::setRect(const Rect& rect) {
    normalRect_ = rect;
    window_.move(rect.left, rect.top);
    window_.resize(std::max(rect.width, 100), std::max(rect.height, 100));
}

Rect MainWindow::normalRect() const {
    return normalRect_;
}

void MainWindow::setTitle(const std::string& title) {
    window_.set_title(title);
}

void MainWindow::setOpacity(double opacity) {
    window_.set_opacity(opacity);
}

void MainWindow::showSecureIcon(bool secure) {
    statusBar_.showSecureIcon(secure);
}

void MainWindow::setStatusText(const std::string& text) {
    statusBar_.setText(text);
}

void MainWindow::setProgress(int percent) {
    statusBar_.setProgress(percent);
}

// The user's wish is kept apart from the hiddenBars_ mask, so a screen mode that hides the status
// bar and later lifts the mask brings it back only if it was wanted.
void MainWindow::setStatusBarVisible(bool visible) {
    statusWanted_ = visible;
    updateBars();
}

bool MainWindow::statusBarVisible() const {
    return statusWanted_;
}

void MainWindow::setStatusInfo(const std::string& text) {
    statusBar_.setInfo(text);
}

// Repeating the current state does nothing, so fullscreen or unfullscreen is not sent twice.
void MainWindow::setFullScreen(bool on) {
    if (on == fullScreen_) return;
    fullScreen_ = on;
    if (on) {
        window_.fullscreen();
    } else {
        window_.unfullscreen();
    }
}

void MainWindow::setBarsHidden(unsigned bars) {
    hiddenBars_ = bars;
    updateBars();
}

// A band shows when the frame's band settings list it as visible (or no frame is attached yet) and
// its FrameBar bit is clear in hiddenBars_. The menu bar and the tab bar obey only the mask.
void MainWindow::updateBars() {
    menuBar_.set_visible((hiddenBars_ & FrameBar::Menu) == 0);
    const auto bandShown = [this](int id, unsigned bar) {
        return (!frame_ || frame_->bands().visible(id)) && (hiddenBars_ & bar) == 0;
    };
    addressRow_.set_visible(bandShown(cmd::AddressBar, FrameBar::Address));
    toolBar_.set_visible(bandShown(cmd::MainToolbar, FrameBar::Toolbar));
    // Back and Forward with their history sit beside the address bar unless the tool bar
    // shows them.
    navigationButtons_.set_no_show_all(true);
    // set_no_show_all above keeps a later show_all from showing the buttons against this choice.
    // They are hidden only while the tool bar is visible and its last build included Back.
    navigationButtons_.set_visible(!(toolBar_.get_visible() && toolBarHasHistory_));
    // A system bar with every button switched off is hidden even when its band is on.
    systemBar_.set_visible(bandShown(cmd::SystemBar, FrameBar::System) &&
                           !systemBar_.get_children().empty());
    // The external toolbar has an entry only after setBand or addBand registered it; until then
    // the lookup fails and it is skipped.
    for (const auto& [id, bar] : {std::pair{cmd::SearchBar, FrameBar::Search},
                                  std::pair{cmd::ExternalToolbar, FrameBar::ExternalToolbar}}) {
        const auto found = bandWidgets_.find(id);
        if (found != bandWidgets_.end()) found->second->set_visible(bandShown(id, bar));
    }
    // A favourites band without buttons takes no room.
    for (const auto& [id, bar, toolbar] :
         {std::tuple{cmd::LinksBar, FrameBar::Links, &favoritesBars_.linksBar()},
          std::tuple{cmd::FavoritesBar, FrameBar::Favorites, &favoritesBars_.favoritesBar()}})
        toolbar->set_visible(bandShown(id, bar) && toolbar->get_n_items() > 0);
    // Tabs show unless masked, whatever the band settings say.
    tabBar_.set_visible((hiddenBars_ & FrameBar::Tabs) == 0);
    statusBar_.set_visible(statusWanted_ && (hiddenBars_ & FrameBar::Status) == 0);
}

// Calls that ask for the current state return at once, so repeated requests neither stack timers
// nor fail to stop one. The 150 ms timeout keeps running for as long as onTopEdgeTick returns
// true.
void MainWindow::watchTopEdge(bool on) {
    if (on == topEdgeWatch_.connected()) return;
    if (!on) {
        topEdgeWatch_.disconnect();
        return;
    }
    // The page takes the pointer's events, so the pointer is looked at rather than followed.
    topEdgeWatch_ =
        Glib::signal_timeout().connect(sigc::mem_fun(*this, &MainWindow::onTopEdgeTick), 150);
}

// A selected item in the menu bar means one of its menus is open. A text entry with the focus
// inside the active window means the user is typing in the address or search field.
bool MainWindow::barsInUse() {
    // A menu of the menu bar open, or typing in the address bar, keeps the bars.
    if (menuBar_.gobj() && gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menuBar_.gobj())))
        return true;
    return dynamic_cast<Gtk::Entry*>(window_.get_focus()) != nullptr && window_.is_active();
}

// Pointer coordinates are relative to the window's own GdkWindow. The top three pixel rows (y from
// 0 to 2) across the window's width reveal the bars. Revealed bars are hidden once the pointer is
// outside the window or more than 8 pixels below the top of pageRow_, unless barsInUse. Example:
// with the page row starting at y = 90, the bars go at y = 99. The tick always returns true, so a
// missing frame, window or pointer only skips one poll.
bool MainWindow::onTopEdgeTick() {
    auto gdkWindow = window_.get_window();
    if (!frame_ || !gdkWindow || !window_.get_visible()) return true;
    auto pointer = gdkWindow->get_display()->get_default_seat()->get_pointer();
    if (!pointer) return true;
    int x = 0, y = 0;
    Gdk::ModifierType mask{};
    gdkWindow->get_device_position(pointer, x, y, mask);
    const bool across = x >= 0 && x < window_.get_width();
    ScreenModes& modes = frame_->screenModes();
    if (across && y >= 0 && y <= 2) {
        modes.onPointerAtTopEdge();
    } else if (modes.barsRevealed() && !barsInUse()) {
        // Below the bars (with a little room), or out of the window.
        const int barsBottom = pageRow_.get_allocation().get_y();
        if (!across || y < 0 || y > barsBottom + 8) modes.onPointerLeftBars();
    }
    return true;
}

bool MainWindow::hasSidePanel(SidePanel panel) const {
    return sideBarArea_.hasPanel(panel);
}

// width becomes the pane's divider position, that is, the side panel's width.
void MainWindow::showSidePanel(SidePanel panel, int width) {
    sideBarArea_.showPanel(panel);
    sideBarArea_.show();
    // The pane hides a child it once laid out while hidden, until told otherwise.
    sideBarArea_.set_child_visible(true);
    pageRow_.set_position(width);
}

void MainWindow::hideSidePanel() {
    sideBarArea_.hide();
}

// A hidden panel reports 0 even though the pane keeps its old position.
int MainWindow::sidePanelWidth() const {
    return sideBarArea_.get_visible() ? pageRow_.get_position() : 0;
}

void MainWindow::setAddressText(const std::string& text) {
    addressBar_.setText(text);
}

// Only WebKit engines carry a GTK widget; any other engine yields nullptr, and addPage then
// ignores it.
Gtk::Widget* MainWindow::pageWidget(IPageEngine& engine) {
    auto* webkit = dynamic_cast<WebKitPageEngine*>(&engine);
    if (!webkit) return nullptr;
    return Glib::wrap(webkit->widget());
}

void MainWindow::focusAddressBar() {
    addressBar_.focus();
}

// A widget that already has a parent is taken to be placed already, so adding the same page twice
// is a no-op.
void MainWindow::addPage(IPageEngine& engine) {
    Gtk::Widget* widget = pageWidget(engine);
    if (!widget || widget->get_parent()) return;
    widget->set_data(PageKey, &engine);
    widget->show();
    pageArea_.addPage(&engine, *widget);
}

// Pages are added lazily, the first time they are shown.
void MainWindow::showPage(IPageEngine& engine) {
    if (!pageArea_.frame(&engine)) addPage(engine);
    pageArea_.showPage(&engine);
}

void MainWindow::removePage(IPageEngine& engine) {
    pageArea_.removePage(&engine);
}

void MainWindow::setPageState(IPageEngine& engine, PageState state) {
    // A page window added to a maximised area is maximised already and waits behind the active
    // one (a link opened in the background); setting that state again must not raise it.
    if (state == PageState::Maximized && pageArea_.maximized()) {
        const PageFrame* frame = pageArea_.frame(&engine);
        if (frame && frame->state() == PageState::Maximized) return;
    }
    pageArea_.setState(&engine, state);
}

void MainWindow::arrangePages(PageArrangement arrangement) {
    pageArea_.arrange(arrangement);
}

void MainWindow::setPageCaption(IPageEngine& engine, const std::string& caption) {
    pageArea_.setCaption(&engine, caption);
}

void MainWindow::setPageContentVisible(IPageEngine& engine, bool visible) {
    pageArea_.setContentVisible(&engine, visible);
}

void MainWindow::focusPage(IPageEngine& engine) {
    pageArea_.focusPage(&engine);
}

void MainWindow::refreshTabs() {
    // Merged with the other changes of this pass into one layout of the tab bar.
    if (frame_) frame_->windows().tabs().requestLayout(TabRelayout::NewWidth);
}

// tabPos 1 puts the tab bar right after bands_, and any other value puts it right before
// statusBar_. position() gives a child index, or -1 when the widget is not in layout_. Example,
// bottom placement with children [menuBar, bands, tabBar, pageRow, statusBar]: wanted = 4 and
// current = 2, so wanted drops to 3 and the result is [menuBar, bands, pageRow, tabBar,
// statusBar]. A missing tab bar is appended first, and wanted, already counted without it, stays
// as it is.
void MainWindow::placeTabBar() {
    if (!frame_) return;
    const bool top = frame_->settings().tabPos == 1;
    auto position = [this](const Gtk::Widget& widget) {
        const std::vector<Gtk::Widget*> children = layout_.get_children();
        const auto at = std::find(children.begin(), children.end(), &widget);
        return at == children.end() ? -1 : static_cast<int>(at - children.begin());
    };
    // Right below the address row, or right above the status bar.
    int wanted = top ? position(bands_) + 1 : position(statusBar_);
    const int current = position(tabBar_);
    if (current < 0) {
        layout_.pack_start(tabBar_, Gtk::PACK_SHRINK);
    } else if (current < wanted) {
        --wanted;  // the bar itself is counted before the place it goes to
    }
    if (wanted >= 0 && current != wanted) layout_.reorder_child(tabBar_, wanted);
}

// The menu is built once and kept until rebuildMenus drops it. Its enabled and checked states are
// refreshed on each popup. When the menu closes, the tab controller is told through
// contextMenuClosed.
void MainWindow::showTabMenu() {
    if (!frame_) return;
    if (!tabMenu_) {
        std::vector<MenuItem> items = frame_->tabMenu();
        // A menu that opens downwards from the top keeps its close items near the pointer.
        if (frame_->settings().tabPos == 1) moveTabCloseItemsToTop(items);
        tabMenu_ = std::make_unique<Gtk::Menu>();
        tabMenu_->set_accel_group(accelerators_);
        fillMenu(*tabMenu_, items);
        tabMenu_->show_all();
        tabMenu_->signal_selection_done().connect([this] {
            if (frame_ && tabBar_.controller()) tabBar_.controller()->contextMenuClosed();
        });
    }
    updateMenuStates(*tabMenu_);
    tabMenu_->popup_at_pointer(nullptr);
}

// Built anew on each call; assigning dragMenu_ destroys the previous drag menu. The frame hears of
// the close through dragMenuClosed when the menu deactivates.
void MainWindow::popupDragMenu(const std::vector<MenuItem>& items) {
    if (!frame_) return;
    dragMenu_ = std::make_unique<Gtk::Menu>();
    fillMenu(*dragMenu_, items);
    dragMenu_->show_all();
    updateMenuStates(*dragMenu_);
    dragMenu_->signal_deactivate().connect([this] {
        if (frame_) frame_->dragMenuClosed();
    });
    dragMenu_->popup_at_pointer(nullptr);
}

// The cached tray and tab menus are dropped, so the next popup builds them again from the frame's
// current items.
void MainWindow::rebuildMenus() {
    if (!frame_) return;
    buildMenuBar();
    trayMenu_.reset();
    tabMenu_.reset();
    tabBar_.applySettings();
    placeTabBar();
    addressBar_.translate();
    searchBar_.translate();
    navigationButtons_.translate();
    statusBar_.translate();
    rebuildToolBar(true);
    refreshTabs();
    updateBars();
}

// Detaches the child widgets, hides the tray window and the main window, and then reports through
// onDestroyed. With no main loop running, gtk_main_quit is not called.
void MainWindow::destroy() {
    topEdgeWatch_.disconnect();
    navigationButtons_.detach();
    searchBar_.detach();
    statusBar_.detach();
    toolBar_.detach();
    monitor_.window().hide();
    tabMenu_.reset();
    tabBar_.detach();
    window_.hide();
    if (onDestroyed) onDestroyed();
    // Leave the main loop when one runs (GUI tests drive the loop themselves).
    if (gtk_main_level() > 0) gtk_main_quit();
}

// toolBarHasHistory_ records whether Back is among the built buttons. updateBars uses it to decide
// whether the separate navigation buttons are needed.
void MainWindow::rebuildToolBar(bool reloadImages) {
    if (!frame_) return;
    const ToolBarLook look = frame_->toolBar().look();
    if (reloadImages)
        toolBar_.loadImages(frame_->paths().skinFolder, frame_->settings().skinName, look);
    toolBar_.build(frame_->toolBar().buttons(), look);
    const std::vector<int> shown = toolBar_.commands();
    toolBarHasHistory_ = std::find(shown.begin(), shown.end(), cmd::Back) != shown.end();
    updateBars();
}

// For Back and Forward, entry i goes i + 1 steps; for example the third entry goes back or forward
// three pages. Other commands take the catalogue's submenu: a negative id means items the frame
// produces now, otherwise the static children. forgetItems runs before the old items are removed
// so itemIds_ keeps no entries for them. The return value tells the tool bar whether there is
// anything to show.
bool MainWindow::fillToolDropDown(Gtk::Menu& menu, int command) {
    if (!frame_) return false;
    if (command == cmd::Back || command == cmd::Forward) {
        for (Gtk::Widget* child : menu.get_children()) menu.remove(*child);
        const bool forward = command == cmd::Forward;
        const std::vector<std::string> entries = navigationButtons_.entries(forward);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            auto* item = Gtk::make_managed<Gtk::MenuItem>(entries[i]);
            const int steps = static_cast<int>(i) + 1;
            item->signal_activate().connect(
                [this, forward, steps] { navigationButtons_.go(forward, steps); });
            menu.append(*item);
        }
        return !entries.empty();
    }
    forgetItems(menu);
    for (Gtk::Widget* child : menu.get_children()) menu.remove(*child);
    const MenuItem* submenu = ToolBarCatalogue::dropDownMenu(frame_->mainMenu(), command);
    if (!submenu) return false;
    std::vector<MenuItem> items =
        submenu->id < 0 ? frame_->submenuItems(submenu->id) : submenu->children;
    fillMenu(menu, items);
    updateMenuStates(menu);
    return !items.empty();
}

// The widget is packed only if bands_ is not its parent yet. An id registered again points at the
// new widget, and applyBands then orders it.
void MainWindow::setBand(int id, Gtk::Widget& widget) {
    if (widget.get_parent() != &bands_) bands_.pack_start(widget, Gtk::PACK_SHRINK);
    bandWidgets_[id] = &widget;
    applyBands();
}

// Children take the order of the frame's band list. Ids with no widget are skipped without using
// up a position. Example: a list of [Search, External, Address] with no external widget places
// Search at 0 and Address at 1. Widgets absent from the list end up after those.
void MainWindow::applyBands() {
    if (!frame_) return;
    int position = 0;
    for (const BandBarEntry& band : frame_->bands().bands()) {
        const auto found = bandWidgets_.find(band.id);
        if (found == bandWidgets_.end()) continue;
        bands_.reorder_child(*found->second, position++);
    }
    updateBars();
}

// Button i is made only when the frame's system bar setting shows index i. A missing skin image
// gives a plain label with the 1-based index, for example "3" for i = 2. The tooltip is the first
// line of the command's caption.
void MainWindow::rebuildSystemBar() {
    if (!frame_) return;
    for (Gtk::Widget* child : systemBar_.get_children()) systemBar_.remove(*child);
    const SkinImages images =
        SkinImages::load(frame_->paths().skinFolder, frame_->settings().skinName, "SystemBar.bmp");
    const auto& buttons = SystemBarButtons::all();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!frame_->systemBar().shown(static_cast<int>(i))) continue;
        auto* button = Gtk::make_managed<Gtk::Button>();
        button->set_relief(Gtk::RELIEF_NONE);
        button->set_focus_on_click(false);
        const int command = buttons[i].command;
        button->set_name("system-" + std::to_string(command));
        if (const auto image = images.image(buttons[i].image))
            button->set_image(*Gtk::make_managed<Gtk::Image>(image));
        else
            button->set_label(std::to_string(i + 1));
        const std::string caption = str(buttons[i].menuCommand);
        button->set_tooltip_text(caption.substr(0, caption.find('\n')));
        button->signal_clicked().connect([this, command] {
            if (frame_) frame_->onCommand(command);
        });
        systemBar_.pack_start(*button, Gtk::PACK_SHRINK);
    }
    systemBar_.show_all_children();
    updateBars();
}

// busyFrames_ is reloaded from the new skin, and frame 0 sets the idle icon again.
void MainWindow::applySkin() {
    if (!frame_) return;
    const std::string& folder = frame_->paths().skinFolder;
    const std::string& name = frame_->settings().skinName;
    rebuildToolBar(true);
    applySkinImages();
    buildMenuBar();
    tabBar_.reloadIcons();
    statusBar_.loadImages(folder, name);
    rebuildSystemBar();
    busyFrames_ = SkinImages::load(folder, name, "MainAnimIcon.bmp");
    showBusyFrame(0);
    applyBackground();
}

// The page icon beside the address text is given only when comboShowIcon is on; otherwise an empty
// image is passed.
void MainWindow::applySkinImages() {
    if (!frame_) return;
    const std::string& folder = frame_->paths().skinFolder;
    const std::string& name = frame_->settings().skinName;
    menuImages_.load(folder, name);
    addressBar_.setSkinImages(
        SkinImages::load(folder, name, "Go.bmp").image(0),
        frame_->settings().comboShowIcon ? menuImages_.page() : Glib::RefPtr<Gdk::Pixbuf>());
    searchBar_.setSkinImages(SkinImages::load(folder, name, "SearchBar.bmp"));
    favoritesBars_.setImages(menuImages_.folder(), menuImages_.page());
}

// Any earlier provider is removed from both style contexts first, so repeated calls replace the
// background rather than stack it. When the background is disabled, the file is missing, the path
// has no file URI or the CSS fails to load, no provider is left. A provider added to one widget's
// style context reaches that widget only, so it is added to both the bands box and the tool bar.
void MainWindow::applyBackground() {
    if (!frame_) return;
    auto context = bands_.get_style_context();
    if (background_) {
        context->remove_provider(background_);
        toolBar_.get_style_context()->remove_provider(background_);
        background_.reset();
    }
    if (frame_->settings().disableBackground) return;
    const std::string path = SkinFiles::findOwn(frame_->paths().skinFolder,
                                                frame_->settings().skinName, "BackGround.bmp");
    if (path.empty()) return;
    std::string uri;
    try {
        uri = Glib::filename_to_uri(path);
    } catch (const Glib::Error&) {
        return;
    }
    // A file address has no quote or backslash left unescaped, so it sits safely in the rule.
    background_ = Gtk::CssProvider::create();
    try {
        background_->load_from_data("#bands, #main-tool-bar { background-image: url(\"" + uri +
                                    "\"); background-size: cover; }");
    } catch (const Glib::Error& error) {
        Log::debug("MainWindow::applyBackground", error.what().raw());
        background_.reset();
        return;
    }
    context->add_provider(background_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    toolBar_.get_style_context()->add_provider(background_,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// A frame above 0 loads the skin's animation strip on first use. A frame the strip lacks falls
// back to the idle icon, as frame 0 always does.
void MainWindow::showBusyFrame(int frame) {
    if (frame > 0) {
        if (busyFrames_.empty() && frame_)
            busyFrames_ = SkinImages::load(frame_->paths().skinFolder, frame_->settings().skinName,
                                           "MainAnimIcon.bmp");
        if (const auto image = busyFrames_.image(frame)) {
            window_.set_icon(image);
            return;
        }
    }
    // Idle: the program's own icon.
    window_.set_icon(Glib::RefPtr<Gdk::Pixbuf>());
    window_.set_icon_name("web-browser");
}

// The old items are removed and deleted explicitly, and itemIds_ is emptied as a whole, not just
// for the menu bar. fillMenu reads frame_ without a check, so this runs only after attach.
void MainWindow::buildMenuBar() {
    for (Gtk::Widget* child : menuBar_.get_children()) {
        menuBar_.remove(*child);
        delete child;
    }
    itemIds_.clear();
    fillMenu(menuBar_, frame_->mainMenu());
    menuBar_.show_all();
}

// Columns apply only to popup menus, and only when some item asks for a column break. A break
// starts a new column unless the current one is still empty. Example: A, B, C(break), D are placed
// at (0,0), (0,1), (1,0), (1,1). Separators are placed by the same rule.
void MainWindow::fillMenu(Gtk::MenuShell& shell, const std::vector<MenuItem>& items) {
    // A menu too tall for the screen is laid out in columns: every item is then placed in a grid.
    auto* menu = dynamic_cast<Gtk::Menu*>(&shell);
    const bool columns = menu && std::any_of(items.begin(), items.end(),
                                             [](const MenuItem& item) { return item.columnBreak; });
    guint column = 0;
    guint row = 0;
    auto place = [&](Gtk::MenuItem& widget, bool columnBreak) {
        if (!columns) {
            shell.append(widget);
            return;
        }
        if (columnBreak && row > 0) {
            ++column;
            row = 0;
        }
        menu->attach(widget, column, column + 1, row, row + 1);
        ++row;
    };
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Separator) {
            place(*Gtk::manage(new Gtk::SeparatorMenuItem()), item.columnBreak);
            continue;
        }
        Gtk::MenuItem* widget = makeItem(item);
        if (item.kind == MenuItem::Kind::Submenu) {
            auto* submenu = Gtk::manage(new Gtk::Menu());
            submenu->set_accel_group(accelerators_);
            fillMenu(*submenu, item.children);
            const int marker = item.id;
            if (marker < 0) {
                // Built each time it opens; greyed while no feature fills it.
                if (!frame_->hasSubmenuItems(marker)) widget->set_sensitive(false);
                // This handler is connected before the state handler below, so on each show the
                // items are built anew first and their states are set afterwards.
                submenu->signal_show().connect(
                    [this, submenu, marker] { refreshDynamicMenu(*submenu, marker); });
            } else if (item.children.empty()) {
                widget->set_sensitive(false);
            }
            widget->set_submenu(*submenu);
            if (marker >= FavoritesMenus::kFolderMarkerLowest &&
                marker <= FavoritesMenus::kFolderMarkerHighest)
                addMenuIcon(*widget, menuImages_.folder(), kFolderIcon);
            else if (menu)  // not in the menu bar
                addMenuIcon(*widget, Glib::RefPtr<Gdk::Pixbuf>());
            // Enabled and checked states are asked for each time a menu opens.
            submenu->signal_show().connect([this, submenu] { updateMenuStates(*submenu); });
        }
        place(*widget, item.columnBreak);
    }
}

// A command item becomes a check item only when the command table says it carries a check state.
// Bold items are drawn through markup, with the caption escaped so its text cannot be read as
// tags. Submenu items return before being entered in itemIds_, so updateMenuStates leaves them
// alone.
Gtk::MenuItem* MainWindow::makeItem(const MenuItem& item) {
    Gtk::MenuItem* widget = nullptr;
    if (item.kind == MenuItem::Kind::Command && frame_->commands().hasCheckState(item.id)) {
        widget = Gtk::manage(new Gtk::CheckMenuItem(mnemonicLabel(item.caption), true));
    } else {
        widget = Gtk::manage(new Gtk::MenuItem(mnemonicLabel(item.caption), true));
    }
    if (item.bold) {
        // The menu's default item.
        if (auto* label = dynamic_cast<Gtk::Label*>(widget->get_child()))
            label->set_markup_with_mnemonic(
                "<b>" + Glib::Markup::escape_text(mnemonicLabel(item.caption)) + "</b>");
    }
    if (item.kind != MenuItem::Kind::Command) return widget;

    itemIds_[widget] = item.id;
    const std::string shortcut = shortcutText(item.caption);
    if (!shortcut.empty()) {
        if (auto* label = dynamic_cast<Gtk::AccelLabel*>(widget->get_child())) {
            guint key = 0;
            Gdk::ModifierType mods{};
            // set_accel only shows the key beside the item; the binding that runs it comes from
            // installAccelerators.
            if (parseAcceleratorText(shortcut, key, mods)) label->set_accel(key, mods);
        }
    }
    const int id = item.id;
    // Favourite and group items offer their own menu on a right click and show their address
    // while selected.
    if ((id >= cmd::FavoriteItemBase && id < cmd::OpenGroupBase + cmd::OpenGroupCount) ||
        (id >= cmd::GroupMemberBase && id < cmd::GroupMemberBase + cmd::GroupMemberCount))
        itemContextMenu_.attach(*widget, id);
    if (id >= cmd::FavoriteItemBase && id < cmd::FavoriteItemBase + cmd::FavoriteItemCount)
        addMenuIcon(*widget, menuImages_.page(), kPageIcon);
    else
        addMenuIcon(*widget, menuImages_.forCommand(id));
    // Setting a check item's state in updateMenuStates emits activate, so activations during that
    // pass are ignored rather than run as commands. Edit commands go to a focused text field
    // before they reach the frame.
    widget->signal_activate().connect([this, id] {
        if (updatingMenus_) return;
        if (editFocusedEntry(id)) return;
        frame_->onCommand(id);
    });
    return widget;
}

// Returns true when the focused entry handled the command. Otherwise, or when no entry has the
// focus, the caller runs it on the frame. select_region(0, -1) selects the whole text.
bool MainWindow::editFocusedEntry(int id) {
    // Edit commands act on the text field that has the focus, not on the page.
    auto* entry = dynamic_cast<Gtk::Entry*>(window_.get_focus());
    if (!entry) return false;
    switch (id) {
        case cmd::Cut:
            entry->cut_clipboard();
            return true;
        case cmd::Copy:
            entry->copy_clipboard();
            return true;
        case cmd::Paste:
            entry->paste_clipboard();
            return true;
        case cmd::SelectAll:
            entry->select_region(0, -1);
            return true;
        default:
            return false;
    }
}

// The new items are fetched before the old ones are forgotten and deleted, and the refill runs
// under guard with the label "dynamic menu".
void MainWindow::refreshDynamicMenu(Gtk::Menu& menu, int marker) {
    if (!frame_) return;
    guard("dynamic menu", [&] {
        const std::vector<MenuItem> items = frame_->submenuItems(marker);
        forgetItems(menu);
        for (Gtk::Widget* child : menu.get_children()) delete child;
        fillMenu(menu, items);
        menu.show_all();
    });
}

// Walks into submenus, so a whole tree of items leaves itemIds_ before its widgets are removed or
// deleted.
void MainWindow::forgetItems(Gtk::MenuShell& shell) {
    for (Gtk::Widget* child : shell.get_children()) {
        auto* item = dynamic_cast<Gtk::MenuItem*>(child);
        if (!item) continue;
        itemIds_.erase(item);
        if (Gtk::Menu* submenu = item->get_submenu()) forgetItems(*submenu);
    }
}

// Only the shell's direct children are updated; each submenu updates its own items when it is
// shown. An item is greyed unless its command is both registered and enabled.
void MainWindow::updateMenuStates(Gtk::MenuShell& shell) {
    updatingMenus_ = true;
    for (Gtk::Widget* child : shell.get_children()) {
        auto* item = dynamic_cast<Gtk::MenuItem*>(child);
        if (!item) continue;
        const auto found = itemIds_.find(item);
        if (found == itemIds_.end()) continue;
        // Commands whose feature is not there yet stay greyed rather than doing nothing.
        const CommandTable& commands = frame_->commands();
        item->set_sensitive(commands.isRegistered(found->second) &&
                            commands.isEnabled(found->second));
        if (auto* check = dynamic_cast<Gtk::CheckMenuItem*>(item))
            check->set_active(frame_->commands().isChecked(found->second));
    }
    updatingMenus_ = false;
}

namespace {

// One is allocated for each accelerator closure and freed by freeAcceleratorTarget when GTK
// finalizes that closure.
struct AcceleratorTarget {
    CMainFrame* frame;
    int id;
};

// Returning FALSE for an unregistered or disabled command lets GTK go on handling the key as if no
// accelerator had matched.
gboolean runAccelerator(GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer data) {
    const auto* target = static_cast<AcceleratorTarget*>(data);
    const CommandTable& commands = target->frame->commands();
    if (!commands.isRegistered(target->id) || !commands.isEnabled(target->id)) return FALSE;
    target->frame->onCommand(target->id);
    return TRUE;
}

void freeAcceleratorTarget(gpointer data, GClosure*) {
    delete static_cast<AcceleratorTarget*>(data);
}

}  // namespace

// Keys the accelerator group cannot carry go into windowKeys_ and are matched in onWindowKeyPress
// instead. Bindings whose key text does not convert are skipped.
void MainWindow::installAccelerators() {
    windowKeys_.clear();
    for (const AcceleratorBinding& binding : acceleratorTable()) {
        guint key = 0;
        Gdk::ModifierType mods{};
        if (!toGdkAccelerator(binding.key, key, mods)) continue;
        if (!acceleratorGroupCarries(key, mods)) {
            windowKeys_.push_back({key, mods, binding.id});
            continue;
        }
        GClosure* closure =
            g_cclosure_new(G_CALLBACK(runAccelerator), new AcceleratorTarget{frame_, binding.id},
                           freeAcceleratorTarget);
        gtk_accel_group_connect(accelerators_->gobj(), key, static_cast<GdkModifierType>(mods),
                                GTK_ACCEL_VISIBLE, closure);
    }
}

// The first matching window key wins. A key that matches is always consumed, even when its command
// does not run.
bool MainWindow::onWindowKeyPress(GdkEventKey* event) {
    if (!frame_ || !event) return false;
    for (const WindowKey& windowKey : windowKeys_) {
        if (!keyPressMatches(*event, windowKey.key, windowKey.modifiers)) continue;
        // Taken even when the command cannot run now: the key must never move the focus.
        const CommandTable& commands = frame_->commands();
        if (commands.isRegistered(windowKey.id) && commands.isEnabled(windowKey.id))
            frame_->onCommand(windowKey.id);
        return true;
    }
    return false;
}

// Built once from the frame's tray items and kept until rebuildMenus drops it; its states are
// refreshed on every popup.
void MainWindow::popupTrayMenu() {
    if (!frame_) return;
    if (!trayMenu_) {
        trayMenu_ = std::make_unique<Gtk::Menu>();
        fillMenu(*trayMenu_, frame_->trayMenu());
        trayMenu_->show_all();
    }
    updateMenuStates(*trayMenu_);
    trayMenu_->popup_at_pointer(nullptr);
}

// The previous drop-down's items leave itemIds_ before the menu that holds them is replaced. The
// menu opens below the anchor, with the anchor's bottom-left corner at the menu's top-left.
void MainWindow::popupMarkerMenu(int marker, Gtk::Widget& anchor) {
    if (!frame_) return;
    if (dropDownMenu_) forgetItems(*dropDownMenu_);
    dropDownMenu_ = std::make_unique<Gtk::Menu>();
    std::vector<MenuItem> items = frame_->submenuItems(marker);
    // The engine menu dropped down from a button breaks into columns like its own menu.
    if (marker == menu_marker::SearchEngines)
        splitMenuIntoColumns(items, -1, MenuColumnMetrics::fromScreen(frame_->platform().screen));
    fillMenu(*dropDownMenu_, items);
    dropDownMenu_->show_all();
    updateMenuStates(*dropDownMenu_);
    dropDownMenu_->popup_at_widget(&anchor, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST,
                                   nullptr);
}

// Returning true stops GTK from destroying the window, so whether it closes is left entirely to
// the frame.
bool MainWindow::onDeleteEvent(GdkEventAny*) {
    // The main frame decides: close to tray, ask, or run the exit sequence.
    if (frame_) frame_->onCloseBox();
    return true;
}

// The state before and after the event is compared, so each edge is reported once: onMinimized
// when iconified, and onRestored when no longer iconified while the window is visible. Returning
// false lets other handlers see the event.
bool MainWindow::onWindowStateEvent(GdkEventWindowState* event) {
    const bool wasMinimized = minimized();
    state_ = event->new_window_state;
    if (frame_ && !wasMinimized && minimized()) frame_->onMinimized();
    if (frame_ && wasMinimized && !minimized() && window_.get_visible()) frame_->onRestored();
    return false;
}

// Either the requested full-screen flag or the reported full-screen state counts. Only a visible
// window in normal state updates normalRect_, so the last normal position and size survive
// maximising, minimising and full screen.
bool MainWindow::onConfigureEvent(GdkEventConfigure*) {
    // A full-screen window's size is the screen's, not the one to come back to.
    const bool fullScreen = fullScreen_ || (state_ & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    if (!maximized() && !minimized() && !fullScreen && window_.get_visible()) {
        int x = 0, y = 0, w = 0, h = 0;
        window_.get_position(x, y);
        window_.get_size(w, h);
        normalRect_ = Rect{x, y, w, h};
    }
    return false;
}

// Only URIs that map to local file names are collected; filename_from_uri throws for others, and
// they are skipped. The drop is finished as a success without deleting the source, even when
// nothing was opened.
void MainWindow::onDragDataReceived(const Glib::RefPtr<Gdk::DragContext>& context, int, int,
                                    const Gtk::SelectionData& data, guint, guint time) {
    std::vector<std::string> files;
    for (const Glib::ustring& uri : data.get_uris()) {
        try {
            std::string path = Glib::filename_from_uri(uri);
            if (!path.empty()) files.push_back(path);
        } catch (const Glib::Error&) {
            // Not a local file: nothing to open from here.
        }
    }
    if (frame_ && !files.empty()) frame_->onFilesDropped(files);
    context->drag_finish(true, false, time);
}

// The widget is packed and registered before ownership moves into ownedBands_. Moving the
// unique_ptr keeps the same object, so the reference held by bands_ and bandWidgets_ stays valid.
void MainWindow::addBand(int id, std::unique_ptr<Gtk::Widget> band) {
    setBand(id, *band);
    ownedBands_.push_back(std::move(band));
}

}  // namespace velvane
