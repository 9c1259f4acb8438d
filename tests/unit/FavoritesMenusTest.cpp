/*
 * Checks FavoritesMenus, which builds the favorites menu, the links bar and the favorites bar from
 * a folder tree, placing entries by stored menu order. rebuild builds the top level, where each
 * folder submenu stays empty and carries a marker id. folderItems fills a submenu once, handing
 * out item numbers that continue from the rebuild. A later rebuild drops filled folders and
 * restarts the numbering.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "IniTestFolder.h"
#include "fake/FakePlatformValues.h"
#include "favorites/FavoritesMenus.h"
#include "favorites/MenuOrderStore.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {
namespace fs = std::filesystem;

// The fixture builds a tree with two top-level shortcuts, a News folder holding two more, an Empty
// folder, and a Links folder holding one shortcut and a Tools subfolder.
class FavoritesMenusTest : public ::testing::Test {
  protected:
    FavoritesMenusTest() {
        fs::create_directories(favorites_ + "Links/Tools");
        fs::create_directories(favorites_ + "News");
        fs::create_directories(favorites_ + "Empty");
        write("b.url", "http://b.test/");
        write("a.url", "http://a.test/");
        write("News/daily.url", "http://daily.test/");
        write("News/weekly.url", "http://weekly.test/");
        write("Links/bar.url", "http://bar.test/");
        options_.favoritesFolder = favorites_;
        options_.linksFolder = favorites_ + "Links/";
    }
    void write(const std::string& name, const std::string& url) {
        IniTestFolder::put(favorites_ + name, "[InternetShortcut]\r\nURL=" + url + "\r\n");
    }
    static std::vector<std::string> captions(const std::vector<MenuItem>& items) {
        std::vector<std::string> out;
        for (const MenuItem& item : items)
            out.push_back(item.kind == MenuItem::Kind::Separator ? "-" : item.caption);
        return out;
    }
    // Returns the id of the top-level item with that caption, or 0 when none matches.
    int markerOf(const std::string& caption) {
        for (const MenuItem& item : menus_.topItems())
            if (item.caption == caption) return item.id;
        return 0;
    }

    IniTestFolder folder_;
    std::string favorites_ = folder_.path() + "/Favorites/";
    FakePlatformValues values_;
    // Members are built in declaration order, and order_ needs values_ while menus_ needs order_,
    // so this order must be kept.
    MenuOrderStore order_{values_};
    FavoritesMenus menus_{order_};
    FavoritesMenuOptions options_;
};

TEST_F(FavoritesMenusTest, TopLevelHasFolderActionsThenFoldersThenItems) {
    // The hook receives the display name without the .url extension, for folders and items alike.
    options_.caption = [](const std::string& name) { return "[" + name + "]"; };
    menus_.rebuild(options_);
    EXPECT_EQ(captions(menus_.topItems()),
              (std::vector<std::string>{"Add URL Here...", "Open All URL", "-", "[Empty]",
                                        "[Links]", "[News]", "[a]", "[b]"}));
    EXPECT_EQ(menus_.topItems()[0].id, cmd::FavoritesAddHereBase);
    EXPECT_EQ(menus_.topItems()[1].id, cmd::FavoritesOpenAllBase);
    // Folder index 0 is the favorites root.
    EXPECT_EQ(menus_.folderPath(0), favorites_);
    // Folder submenus carry their own marker and stay empty until opened.
    const MenuItem& news = menus_.topItems()[5];
    EXPECT_LE(news.id, FavoritesMenus::kFolderMarkerHighest);
    EXPECT_TRUE(news.children.empty());
    // markerFolder maps a submenu's marker back to its folder path.
    EXPECT_EQ(menus_.markerFolder(news.id), favorites_ + "News/");
}

TEST_F(FavoritesMenusTest, FoldersFillOnceWhenOpenedAndNumbersKeepCounting) {
    menus_.rebuild(options_);
    const int before = menus_.itemCount();
    const auto& news = menus_.folderItems(markerOf("News"));
    EXPECT_EQ(captions(news), (std::vector<std::string>{"Add URL Here...", "Open All URL", "-",
                                                        "daily", "weekly"}));
    // Filling News adds two numbered items for its two shortcuts. The action entries use
    // per-folder base numbers and do not count as items.
    EXPECT_EQ(menus_.itemCount(), before + 2);
    // The root took AddHereBase, so the first folder filled afterwards gets AddHereBase + 1.
    EXPECT_EQ(news[0].id, cmd::FavoritesAddHereBase + 1);
    // An item id is FavoriteItemBase plus the item number that itemPath takes.
    EXPECT_EQ(menus_.itemPath(news[3].id - cmd::FavoriteItemBase), favorites_ + "News/daily.url");
    // Opened again: the same items, no new numbers.
    menus_.folderItems(markerOf("News"));
    EXPECT_EQ(menus_.itemCount(), before + 2);
    // An empty folder offers Add URL Here but no Open All URL.
    EXPECT_EQ(captions(menus_.folderItems(markerOf("Empty"))),
              (std::vector<std::string>{"Add URL Here...", "-"}));
    // A rebuild starts the numbers and the folder list again.
    menus_.rebuild(options_);
    EXPECT_EQ(menus_.itemCount(), before);
    // After the rebuild, only the root remains in the folder list.
    EXPECT_EQ(menus_.folderCount(), 1);
}

TEST_F(FavoritesMenusTest, SettingsDecideTheFolderActions) {
    struct Case {
        bool openAll, addHere;
        std::vector<std::string> top;
    } cases[] = {
        {false, false, {"Empty", "Links", "News", "a", "b"}},
        {true, false, {"Open All URL", "-", "Empty", "Links", "News", "a", "b"}},
        {false, true, {"Add URL Here...", "-", "Empty", "Links", "News", "a", "b"}},
    };
    // The options are reused across cases. The separator appears only when at least one action is
    // shown.
    for (const Case& test : cases) {
        options_.displayOpenAll = test.openAll;
        options_.displayAddFav = test.addHere;
        menus_.rebuild(options_);
        EXPECT_EQ(captions(menus_.topItems()), test.top);
    }
}

TEST_F(FavoritesMenusTest, BarsShowTheLinksFolderAndTheTopLevel) {
    menus_.rebuild(options_);
    // The links bar lists subfolders first as folder buttons with a marker, then shortcuts with
    // their address as the tooltip.
    const auto& links = menus_.linksBar();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].kind, FavoriteButton::Kind::Folder);
    EXPECT_EQ(links[0].id, cmd::LinksBarFolder);
    EXPECT_EQ(menus_.markerFolder(links[0].marker), favorites_ + "Links/Tools/");
    EXPECT_EQ(links[1].caption, "bar");
    EXPECT_EQ(links[1].tooltip, "http://bar.test/");
    EXPECT_EQ(menus_.itemPath(links[1].id - cmd::FavoriteItemBase), favorites_ + "Links/bar.url");

    std::vector<std::string> bar;
    for (const FavoriteButton& button : menus_.favoritesBar()) bar.push_back(button.caption);
    EXPECT_EQ(bar, (std::vector<std::string>{"Empty", "Links", "News", "a", "b"}));
    options_.favShowUrl = false;
    menus_.rebuild(options_);
    // Turning favShowUrl off removes two of the five buttons shown above.
    EXPECT_EQ(menus_.favoritesBar().size(), 3u);
}

TEST_F(FavoritesMenusTest, StoredOrderComesFirst) {
    MenuOrderEntry first;
    first.position = 0;
    first.name = "B.URL";
    MenuOrderEntry second;
    second.position = 1;
    second.name = "News";
    second.attributes = 16;
    // The entries are written in reverse, and placement sorts them by position. "B.URL" matches
    // b.url regardless of case, and "News" with attributes 16 matches the folder.
    order_.write("", {second, first});
    menus_.rebuild(options_);
    EXPECT_EQ(captions(menus_.topItems()),
              (std::vector<std::string>{"Add URL Here...", "Open All URL", "-", "b", "News",
                                        "Empty", "Links", "a"}));
}

}  // namespace
}  // namespace velvane
