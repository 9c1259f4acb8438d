#pragma once
#include <gtkmm.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "gtk/AddressBar.h"
#include "gtk/FavoritesBars.h"
#include "gtk/GestureTrail.h"
#include "gtk/ItemContextMenu.h"
#include "gtk/MenuImages.h"
#include "gtk/MonitorWindowView.h"
#include "gtk/NavigationButtons.h"
#include "gtk/PageArea.h"
#include "gtk/SearchBar.h"
#include "gtk/SideBarArea.h"
#include "gtk/StatusBarView.h"
#include "gtk/TabBarWidget.h"
#include "gtk/ToolBarView.h"
#include "platform/FrameView.h"
#include "ui/MenuItem.h"

namespace velvane {

class CMainFrame;

// The main frame's toolkit window: menu bar, address bar, tab row, page area and status bar. It
// shows what the main frame holds and reports what the user does; it decides nothing itself.
class MainWindow : public IFrameView {
  public:
    MainWindow();
    ~MainWindow() override;

    void attach(CMainFrame& frame);
    // Lets go of the parts of the frame the views point into, before the frame goes away.
    void detach();
    // Called when the frame is destroyed by the exit sequence.
    std::function<void()> onDestroyed;
    Gtk::Window& window() { return window_; }
    PageArea& pageArea() { return pageArea_; }
    AddressBar& addressBar() { return addressBar_; }
    SearchBar& searchBar() { return searchBar_; }
    NavigationButtons& navigationButtons() { return navigationButtons_; }

    // The popup menu of the tray icon, built from the main frame's tray menu.
    void popupTrayMenu();
    // A submenu built at run time (its marker's filler), dropped down below a button.
    void popupMarkerMenu(int marker, Gtk::Widget& anchor);
    TabBarWidget& tabBar() { return tabBar_; }
    // Where the favorites and history panels go.
    SideBarArea& sideBarArea() { return sideBarArea_; }
    // The right-click menu of favourite and group items in the menus.
    ItemContextMenu& itemContextMenu() { return itemContextMenu_; }
    FavoritesBars& favoritesBars() { return favoritesBars_; }
    // setBand for a band the main window keeps from now on (the external tool bar).
    void addBand(int id, std::unique_ptr<Gtk::Widget> band);
    // A drag menu of the pages, at the pointer.
    void popupDragMenu(const std::vector<MenuItem>& items);
    // The drag menu up now, if any (tests choose from it).
    Gtk::Menu* dragMenu() { return dragMenu_.get(); }
    GestureTrail& gestureTrail() { return gestureTrail_; }
    StatusBarView& statusBar() { return statusBar_; }
    ToolBarView& toolBar() { return toolBar_; }
    Gtk::Box& systemBar() { return systemBar_; }
    MonitorWindowView& monitorWindow() { return monitor_; }
    // Puts a band built elsewhere (the search bar, the external tool bar) into the band
    // container under its command id; it takes its place in the stored band order.
    void setBand(int id, Gtk::Widget& widget);

    // IFrameView
    bool create() override;
    void show(ShowState state) override;
    bool visible() const override;
    bool minimized() const override;
    bool maximized() const override;
    void bringToForeground() override;
    void setRect(const Rect& rect) override;
    Rect normalRect() const override;
    void setTitle(const std::string& title) override;
    void setOpacity(double opacity) override;
    void setStatusText(const std::string& text) override;
    // The lock in the status bar: the active page came over a trusted secure connection.
    void showSecureIcon(bool secure);
    void setProgress(int percent) override;
    void setStatusBarVisible(bool visible) override;
    bool statusBarVisible() const override;
    void setStatusInfo(const std::string& text) override;
    void setFullScreen(bool on) override;
    void setBarsHidden(unsigned bars) override;
    void watchTopEdge(bool on) override;
    bool hasSidePanel(SidePanel panel) const override;
    void showSidePanel(SidePanel panel, int width) override;
    void hideSidePanel() override;
    int sidePanelWidth() const override;
    void setAddressText(const std::string& text) override;
    void focusAddressBar() override;
    void addPage(IPageEngine& engine) override;
    void showPage(IPageEngine& engine) override;
    void removePage(IPageEngine& engine) override;
    void setPageState(IPageEngine& engine, PageState state) override;
    void arrangePages(PageArrangement arrangement) override;
    void setPageCaption(IPageEngine& engine, const std::string& caption) override;
    void setPageContentVisible(IPageEngine& engine, bool visible) override;
    void focusPage(IPageEngine& engine) override;
    void refreshTabs() override;
    void rebuildMenus() override;
    void destroy() override;
    void showBusyFrame(int frame) override;

  private:
    Gtk::Widget* pageWidget(IPageEngine& engine);
    void buildMenuBar();
    void fillMenu(Gtk::MenuShell& shell, const std::vector<MenuItem>& items);
    Gtk::MenuItem* makeItem(const MenuItem& item);
    void updateMenuStates(Gtk::MenuShell& shell);
    // Refills a submenu built each time it opens.
    void refreshDynamicMenu(Gtk::Menu& menu, int marker);
    // Drops the command ids of a menu's items (and its submenus') before they are destroyed.
    void forgetItems(Gtk::MenuShell& shell);
    bool editFocusedEntry(int id);
    void installAccelerators();
    // Keys the accelerator group cannot carry (Ctrl+Tab and the like), caught before GTK would
    // move the focus with them.
    bool onWindowKeyPress(GdkEventKey* event);
    bool onDeleteEvent(GdkEventAny* event);
    bool onWindowStateEvent(GdkEventWindowState* event);
    bool onConfigureEvent(GdkEventConfigure* event);
    void onDragDataReceived(const Glib::RefPtr<Gdk::DragContext>& context, int x, int y,
                            const Gtk::SelectionData& data, guint info, guint time);
    // The tab bar goes above the page area with TabPos 1, below it otherwise.
    void placeTabBar();
    void showTabMenu();
    // Shows each bar unless a screen mode hides it (the status bar also by the user's choice).
    void updateBars();
    // Auto hide: where the pointer is, every few moments.
    bool onTopEdgeTick();
    bool barsInUse();
    // Builds the tool bar from the stored order and look; reloadImages takes the strips again.
    void rebuildToolBar(bool reloadImages);
    bool fillToolDropDown(Gtk::Menu& menu, int command);
    // Every bar takes its images from the current skin again.
    void applySkin();
    // The skin's images of the menus, the address bar, the search bar and the favourites bars.
    void applySkinImages();
    // BackGround.bmp of the current skin behind the bands, unless DisableBackground.
    void applyBackground();
    // Orders the bands after the stored band order and shows the visible ones.
    void applyBands();
    void rebuildSystemBar();

    CMainFrame* frame_ = nullptr;
    Gtk::Window window_;
    Gtk::Box layout_{Gtk::ORIENTATION_VERTICAL};
    Gtk::MenuBar menuBar_;
    // The band container: the tool bar, the address row and the favorites bars.
    Gtk::Box bands_{Gtk::ORIENTATION_VERTICAL};
    ToolBarView toolBar_;
    bool toolBarHasHistory_ = false;
    Glib::RefPtr<Gtk::CssProvider> background_;
    SkinImages busyFrames_;
    MenuImages menuImages_;
    Gtk::Box systemBar_{Gtk::ORIENTATION_HORIZONTAL, 0};
    MonitorWindowView monitor_;
    // The widget of each band by its command id.
    std::map<int, Gtk::Widget*> bandWidgets_;
    Gtk::Box addressRow_{Gtk::ORIENTATION_HORIZONTAL, 4};
    NavigationButtons navigationButtons_;
    AddressBar addressBar_;
    // The search bar's slot in the address row (a band of its own once bands exist).
    SearchBar searchBar_;
    FavoritesBars favoritesBars_;
    // Bands built elsewhere and handed over (the external tool bar).
    std::vector<std::unique_ptr<Gtk::Widget>> ownedBands_;
    TabBarWidget tabBar_;
    std::unique_ptr<Gtk::Menu> tabMenu_;
    std::unique_ptr<Gtk::Menu> dragMenu_;
    // The side bar and the page area side by side.
    Gtk::Paned pageRow_{Gtk::ORIENTATION_HORIZONTAL};
    SideBarArea sideBarArea_;
    PageArea pageArea_;
    // The gesture trail lies over the page area.
    Gtk::Overlay pageOverlay_;
    GestureTrail gestureTrail_;
    StatusBarView statusBar_;
    bool statusWanted_ = true;
    unsigned hiddenBars_ = 0;
    bool fullScreen_ = false;
    sigc::connection topEdgeWatch_;
    Glib::RefPtr<Gtk::AccelGroup> accelerators_;
    struct WindowKey {
        guint key;
        Gdk::ModifierType modifiers;
        int id;
    };
    std::vector<WindowKey> windowKeys_;
    std::unique_ptr<Gtk::Menu> trayMenu_;
    ItemContextMenu itemContextMenu_{[this] { return frame_; }};
    std::unique_ptr<Gtk::Menu> dropDownMenu_;
    std::map<Gtk::MenuItem*, int> itemIds_;
    bool updatingMenus_ = false;
    GdkWindowState state_ = GdkWindowState(0);
    Rect normalRect_{50, 50, 700, 500};
};

}  // namespace velvane
