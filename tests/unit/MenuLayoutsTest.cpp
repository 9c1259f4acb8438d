/*
 * Checks the menu trees built by buildMainMenu, buildTrayMenu and buildTabMenu. Every command item
 * must match the command catalog, and no menu may repeat a command. Separators must be tidy,
 * placeholder submenus must sit where other code expects them and be found once, and
 * moveTabCloseItemsToTop must reorder the tab menu. The helpers walk and ids flatten the trees, so
 * each test compares plain vectors or counts.
 */
#include "ui/MenuLayouts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui/CommandIds.h"
#include "ui/CommandInfo.h"
#include "ui/CommandStrings.h"

namespace velvane {
namespace {

using Kind = MenuItem::Kind;

struct NamedMenu {
    const char* name;
    std::vector<MenuItem> items;
};

// Returned by value, so each test works on its own copies.
std::vector<NamedMenu> allMenus() {
    return {{"main", buildMainMenu()}, {"tray", buildTrayMenu()}, {"tab", buildTabMenu()}};
}

// Walks every item; path is the chain of captions for messages.
template <typename Visit>
void walk(const std::vector<MenuItem>& items, const std::string& path, Visit visit) {
    // A parent is visited before its children, and the path grows by " > caption" at each level.
    for (const MenuItem& item : items) {
        visit(item, items, path);
        if (item.kind == Kind::Submenu) walk(item.children, path + " > " + item.caption, visit);
    }
}

std::vector<int> ids(const std::vector<MenuItem>& items) {
    std::vector<int> out;
    for (const MenuItem& item : items) {
        // Separators become 0, so expected vectors write a separator as 0; a submenu gives its own
        // id.
        out.push_back(item.kind == Kind::Separator ? 0 : item.id);
    }
    return out;
}

TEST(MenuLayoutsTest, EveryCommandIsInTheCatalogWithItsCaptionAndString) {
    std::set<int> withString;
    for (const BuiltinString& entry : commandStrings()) withString.insert(entry.id);
    for (const auto& menu : allMenus()) {
        walk(menu.items, menu.name, [&](const MenuItem& item, const auto&, const auto& path) {
            // Submenus need a caption and an id of zero or less. Placeholders are found elsewhere
            // by a nonzero submenu id, so marker ids must be negative.
            if (item.kind == Kind::Submenu) {
                EXPECT_FALSE(item.caption.empty()) << path;
                EXPECT_LE(item.id, 0) << path << ": a submenu carries no command id";
            }
            if (item.kind != Kind::Command) return;
            const CommandInfo* info = findCommandInfo(item.id);
            ASSERT_NE(info, nullptr) << path << " > " << item.id;
            EXPECT_EQ(item.caption, info->caption) << path;
            // Ids from 61184 to 61377 inclusive are exempt from the string check; every other
            // command id needs a built-in string.
            const bool messageBlock = item.id >= 61184 && item.id <= 61377;
            if (!messageBlock) {
                EXPECT_TRUE(withString.count(item.id)) << path << " " << item.id;
            }
        });
    }
}

TEST(MenuLayoutsTest, EachMenuListsACommandOnceWithTidySeparators) {
    for (const auto& menu : allMenus()) {
        // Counts restart for each menu, so the same command may appear in the main, tray and tab
        // menus.
        std::map<int, int> seen;
        walk(menu.items, menu.name, [&](const MenuItem& item, const auto&, const auto& path) {
            if (item.kind == Kind::Command) {
                EXPECT_EQ(++seen[item.id], 1) << path << ": " << item.id << " twice";
            }
            if (item.kind != Kind::Submenu) return;
            const auto& children = item.children;
            // Empty only when the owner fills it; fixed items of a filled menu may end with the
            // separator that leads to the run-time items.
            if (item.id == 0) {
                EXPECT_FALSE(children.empty()) << path << " > " << item.caption;
            }
            // Separator rules apply only inside submenus: none first, never two in a row, and a
            // trailing one only in a placeholder with a nonzero id.
            for (std::size_t i = 0; i < children.size(); ++i) {
                if (children[i].kind != Kind::Separator) continue;
                EXPECT_NE(i, 0u) << path << " > " << item.caption << " starts with a separator";
                if (i + 1 < children.size()) {
                    EXPECT_NE(children[i + 1].kind, Kind::Separator) << item.caption;
                } else {
                    EXPECT_NE(item.id, 0) << item.caption << " ends with a separator";
                }
            }
        });
    }
}

// Other parts of the program rebuild these menus behind their fixed items, find them by
// position or store positions in settings.
TEST(MenuLayoutsTest, FixedItemsWhereTheirOwnersExpectThem) {
    const auto main = buildMainMenu();
    // Eight top-level items, with Favorites fourth and Groups fifth.
    ASSERT_EQ(main.size(), 8u);
    EXPECT_EQ(main[3].id, menu_marker::Favorites);
    EXPECT_EQ(main[3].caption, "F&avorites");
    EXPECT_EQ(main[4].id, menu_marker::Groups);

    const std::vector<int> favorites = ids(main[3].children);
    ASSERT_EQ(favorites.size(), 4u);
    EXPECT_EQ(favorites[0], cmd::AddToFavorites);
    EXPECT_EQ(favorites[1], cmd::OrganizeFavorites);
    // The third Favorites child is a submenu of its own, holding import and export, a separator,
    // then reset.
    EXPECT_EQ(ids(main[3].children[2].children),
              (std::vector<int>{cmd::ImportFavorites, cmd::ExportFavorites, 0,
                                cmd::ResetFavoritesOrder}));
    // The fixed Favorites items end with a separator, after which the run-time items follow.
    EXPECT_EQ(main[3].children[3].kind, Kind::Separator);
    EXPECT_EQ(ids(main[4].children), (std::vector<int>{cmd::SetGroups, cmd::SaveWindowsAsGroup,
                                                       menu_marker::AddToGroup, 0}));

    const MenuItem& tools = main[5];
    // The search placeholder is the sixteenth Tools item, at index 15.
    ASSERT_GT(tools.children.size(), 15u);
    const MenuItem& search = tools.children[15];
    EXPECT_EQ(search.id, menu_marker::SearchEngines);
    EXPECT_EQ(search.caption, "Searc&h");
    ASSERT_EQ(search.children.size(), 3u);
    EXPECT_EQ(search.children[0].id, cmd::SetSearchEngine);
    EXPECT_EQ(search.children[1].caption, "&More Tools");
    EXPECT_EQ(search.children[2].kind, Kind::Separator);

    // The window list has nine fixed entries, the last of them a separator.
    const std::vector<int> window = ids(findPlaceholder(main, menu_marker::WindowList)->children);
    EXPECT_EQ(window.size(), 9u);
    EXPECT_EQ(window.front(), cmd::Cascade);
    EXPECT_EQ(window[7], cmd::CurrentVisitingPages);
    EXPECT_EQ(window[8], 0);

    EXPECT_EQ(ids(findPlaceholder(main, menu_marker::UndoCloseList)->children),
              (std::vector<int>{cmd::SetUndoClose, cmd::UndoClose, 0}));
    EXPECT_EQ(ids(findPlaceholder(main, menu_marker::Skins)->children),
              (std::vector<int>{cmd::DisableBackground, cmd::UseDefaultSkin, 0}));

    // Positions of the New submenu are the values of the NewWindow setting; 1, 4, 7 separators.
    const MenuItem& newMenu = main[0].children[0];
    EXPECT_EQ(newMenu.caption, "&New\tCtrl+N");
    EXPECT_EQ(ids(newMenu.children),
              (std::vector<int>{cmd::BlankPage, 0, cmd::HomePage, cmd::FromClipboard, 0,
                                cmd::SelectedText, cmd::SelectedLinks, 0, cmd::CurrentPage,
                                cmd::CurrentUpPage, cmd::CurrentRootPage}));
}

TEST(MenuLayoutsTest, EveryPlaceholderIsFoundOnce) {
    const auto main = buildMainMenu();
    const int markers[] = {
        menu_marker::WindowList,   menu_marker::Favorites,       menu_marker::Groups,
        menu_marker::AddToGroup,   menu_marker::UndoCloseList,   menu_marker::SearchEngines,
        menu_marker::ProxyServers, menu_marker::WebProxies,      menu_marker::ExternalTools,
        menu_marker::Skins,        menu_marker::SortSaveFolders,
    };
    std::map<int, int> counts;
    walk(main, "main", [&](const MenuItem& item, const auto&, const auto&) {
        if (item.kind == Kind::Submenu && item.id != 0) ++counts[item.id];
    });
    // Each of the eleven markers occurs once, and the size check rules out any other submenu with
    // a nonzero id.
    for (int marker : markers) EXPECT_EQ(counts[marker], 1) << marker;
    EXPECT_EQ(counts.size(), std::size(markers));

    auto tab = buildTabMenu();
    // Returns a pointer into the tab list, or nullptr when the marker is absent, as the WindowList
    // check below expects.
    MenuItem* addToGroup = findPlaceholder(tab, menu_marker::AddToGroup);
    ASSERT_NE(addToGroup, nullptr);
    EXPECT_EQ(addToGroup->caption, "Add to &Group");
    EXPECT_EQ(findPlaceholder(tab, menu_marker::WindowList), nullptr);
}

TEST(MenuLayoutsTest, TrayMenuTogglesFillsAndExits) {
    EXPECT_EQ(ids(buildTrayMenu()),
              (std::vector<int>{cmd::HideShow, 0, cmd::FillForm, cmd::SaveForm, 0, cmd::Monitor, 0,
                                cmd::Exit}));
}

TEST(MenuLayoutsTest, CloseItemsMoveToTheTopOfTheTabMenu) {
    // By default the two close items end the tab menu.
    const auto bottom = buildTabMenu();
    ASSERT_GE(bottom.size(), 3u);
    EXPECT_EQ(bottom[bottom.size() - 2].id, cmd::CloseTab);
    EXPECT_EQ(bottom.back().id, cmd::CloseAllKeepCurrentTab);

    auto top = bottom;
    // Works in place: the close items lead, then a separator, then the old first item. The length
    // stays the same, and no separator is left at the end.
    moveTabCloseItemsToTop(top);
    ASSERT_EQ(top.size(), bottom.size());
    EXPECT_EQ(top[0].id, cmd::CloseTab);
    EXPECT_EQ(top[1].id, cmd::CloseAllKeepCurrentTab);
    EXPECT_EQ(top[2].kind, Kind::Separator);
    EXPECT_NE(top.back().kind, Kind::Separator);
    EXPECT_EQ(top.back().id, cmd::CloseUnmarkedTabs);
    EXPECT_EQ(top[3].id, bottom[0].id);
}

}  // namespace
}  // namespace velvane
