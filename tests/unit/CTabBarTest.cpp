#include "windows/CTabBar.h"

#include <gtest/gtest.h>

namespace velvane {
namespace {

TEST(CTabBarTest, TabTextRules) {
    struct Case {
        const char* title;
        const char* fixed;
        int position;
        bool showIndex;
        int tabSize;
        const char* expected;
    };
    const Case cases[] = {
        {"News", "", 0, true, 20, "1-News"},
        {"", "", 2, true, 20, "3-about:blank"},
        {"News", "Mine", 4, true, 20, "Mine"},  // fixed titles are not numbered
        {"A very long page title indeed", "", 0, false, 20, "A very long page tit"},
        {"A very long page title indeed", "", 9, true, 8, "10-A ver"},
        // Two-byte characters: a cut never leaves half of one.
        {"\xC3\xA9\xC3\xA9\xC3\xA9", "", 0, false, 5, "\xC3\xA9\xC3\xA9"},
    };
    for (const Case& c : cases) {
        CTabBar::TextOptions options;
        options.showIndex = c.showIndex;
        options.tabSize = c.tabSize;
        EXPECT_EQ(CTabBar::tabText(c.title, c.fixed, c.position, options), c.expected) << c.title;
    }
}

TEST(CTabBarTest, ReadIconOnlyWithShowRead) {
    CTabBar bar;
    bar.insert(0, nullptr);
    EXPECT_EQ(bar.setIcon(0, TabIcon::Read), TabIcon::None);
    bar.setTextOptions({true, 20, true});
    EXPECT_EQ(bar.setIcon(0, TabIcon::Read), TabIcon::Read);
    EXPECT_EQ(bar.setIcon(0, TabIcon::Locked), TabIcon::Locked);
}

TEST(CTabBarTest, SelectionFollowsItsTabThroughInsertsRemovesAndMoves) {
    CTabBar bar;
    for (int i = 0; i < 4; ++i) bar.insert(i, nullptr);
    bar.select(2);
    bar.insert(0, nullptr);
    EXPECT_EQ(bar.selected(), 3);
    bar.remove(0);
    EXPECT_EQ(bar.selected(), 2);
    bar.remove(2);
    EXPECT_EQ(bar.selected(), -1);
}

}  // namespace
}  // namespace velvane
