#pragma once
#include <vector>

#include "ui/MenuItem.h"

namespace velvane {

// Markers of the submenus whose owners fill them at run time. The owner finds its submenu with
// findPlaceholder, keeps the fixed items the layout put there and replaces everything after them.
namespace menu_marker {
inline constexpr int WindowList = -1;        // "&Window": 9 fixed items, then one item per tab
inline constexpr int Favorites = -2;         // "F&avorites": 4 fixed items, then the favorites
inline constexpr int Groups = -3;            // "&Groups": 4 fixed items, then the groups
inline constexpr int AddToGroup = -4;        // "&Add To Group" / "Add to &Group": the groups
inline constexpr int UndoCloseList = -5;     // "&Undo Close": 3 fixed items, then the entries
inline constexpr int SearchEngines = -6;     // "Searc&h": 3 fixed items, then the engines
inline constexpr int ProxyServers = -7;      // the proxy server menu, wholly built by its owner
inline constexpr int WebProxies = -8;        // the web proxy menu, wholly built by its owner
inline constexpr int ExternalTools = -9;     // "E&xternal Toolbar": fixed items, then the tools
inline constexpr int Skins = -10;            // "S&kin": 3 fixed items, then the skin folders
inline constexpr int SortSaveFolders = -11;  // "&Save": fixed items, then the sort folders
inline constexpr int AllSearch = -16;        // "All &Search" of the text drag menu: the engines
inline constexpr int MailPrograms = -40;     // drop-down of "E-Mail": the desktop's mail programs
inline constexpr int HtmlEditors = -41;      // drop-down of "E&dit": the desktop's HTML editors
}  // namespace menu_marker

// The built-in menus, with the captions of the command catalog. Language files translate them
// by command id and by submenu position, so positions only ever change with a new layout.
std::vector<MenuItem> buildMainMenu();  // menu bar and main menu: language section MenuMain
std::vector<MenuItem> buildTrayMenu();  // tray icon and monitor window: section MenuTray
std::vector<MenuItem> buildTabMenu();   // right click on a tab: section MenuTab

// With the tab bar at the top the tab menu opens downwards: "&Close" and "Close All &Keep
// Current" move from its end to its top. Translate the menu before moving them, since submenu
// captions are translated by position.
void moveTabCloseItemsToTop(std::vector<MenuItem>& tabMenu);

// The submenu carrying the marker, searched through every level; nullptr when there is none.
MenuItem* findPlaceholder(std::vector<MenuItem>& menu, int marker);
const MenuItem* findPlaceholder(const std::vector<MenuItem>& menu, int marker);

}  // namespace velvane
