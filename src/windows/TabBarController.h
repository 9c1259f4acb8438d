#pragma once
#include <functional>
#include <string>

#include "windows/TabDrop.h"
#include "windows/TabMouse.h"

namespace velvane {

class CMainFrame;
class CTabBar;
class CWindowManager;

// Carries out what the mouse does on the tab bar and what is dropped on it: activation, closing,
// moving, the tab menu and the tab actions go to the window manager and the frame's commands.
class TabBarController {
  public:
    explicit TabBarController(CMainFrame& frame);

    // Takes the tab settings into the bar (texts and layout) and into the mouse rules. Changed
    // texts are numbered again and a changed look is laid out again.
    void applySettings();

    void handle(const TabMouseEvent& event);
    // Text dropped at x, y: on a tab its page goes there, elsewhere a new page window opens.
    void drop(const std::string& text, int x, int y);
    // The tab menu was closed, with or without a command: commands act on the active page again.
    void contextMenuClosed();

    // What the view shows: the tab menu for tab index at x, y, and the drag cursor.
    std::function<void(int index, int x, int y)> showContextMenu;
    std::function<void(bool drag)> showDragCursor;
    // Address of a URL alias, from the address bar's alias table; used while aliases are on.
    TabDrop::AliasLookup aliasLookup;

  private:
    void run(const TabMouseAction& action);
    void runTabAction(int value, int index);
    // Runs a command for the page of tab index, as the tab menu would.
    void commandOnTab(int id, int index);
    CWindowManager& windows();
    CTabBar& bar();
    // Protected and not the active window: the mouse leaves it alone.
    bool guarded(int index);

    CMainFrame& frame_;
    TabMouse mouse_;
};

}  // namespace velvane
