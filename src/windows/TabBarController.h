#pragma once
#include <functional>
#include <string>

#include "windows/TabDrop.h"
#include "windows/TabMouse.h"

namespace velvane {

class CTabBar;
class CWindowManager;
class CommandSink;
class IDialogs;
struct AppSettings;

// Carries out what the mouse does on the tab bar and what is dropped on it: activation, closing,
// moving, the tab menu and the tab actions go to the window manager and the frame's commands.
class TabBarController {
  public:
    // aliasLookup: the address of a URL alias, used while aliases are on.
    TabBarController(CWindowManager& windows, CommandSink& commands, IDialogs& dialogs,
                     const AppSettings& settings, TabDrop::AliasLookup aliasLookup);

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

  private:
    void run(const TabMouseAction& action);
    void runTabAction(int value, int index);
    // Runs a command for the page of tab index, as the tab menu would.
    void commandOnTab(int id, int index);
    CWindowManager& windows() { return windows_; }
    CTabBar& bar();
    // Protected and not the active window: the mouse leaves it alone.
    bool guarded(int index);

    CWindowManager& windows_;
    CommandSink& commands_;
    IDialogs& dialogs_;
    const AppSettings& settings_;
    TabDrop::AliasLookup aliasLookup_;
    TabMouse mouse_;
};

}  // namespace velvane
