/*
 * Tests CTabBar with no pages behind its tabs: how a caption is built and cut, which icons a tab
 * takes, how the selection and the close icon follow tab indexes, and how layout requests merge.
 */
#include "windows/CTabBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velvane {
namespace {

// Positions are zero-based, so 0 shows as "1-". An empty title becomes "about:blank". tabSize
// limits bytes including the number: "10-A ver" is 8. For three two-byte characters and a limit of
// 5, a cut at byte 5 would split the third, so only 4 bytes remain.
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
    // setIcon returns the icon the tab actually took: Read is refused until the third text option
    // is on.
    EXPECT_EQ(bar.setIcon(0, TabIcon::Read), TabIcon::None);
    bar.setTextOptions({true, 20, true});
    EXPECT_EQ(bar.setIcon(0, TabIcon::Read), TabIcon::Read);
    EXPECT_EQ(bar.setIcon(0, TabIcon::Locked), TabIcon::Locked);
}

TEST(CTabBarTest, SelectionFollowsItsTabThroughInsertsRemovesAndMoves) {
    CTabBar bar;
    // Inserting before the selected tab moves it from 2 to 3, removing tab 0 brings it back to 2,
    // and removing the selected tab leaves none selected.
    for (int i = 0; i < 4; ++i) bar.insert(i, nullptr);
    bar.select(2);
    bar.insert(0, nullptr);
    EXPECT_EQ(bar.selected(), 3);
    bar.remove(0);
    EXPECT_EQ(bar.selected(), 2);
    bar.remove(2);
    EXPECT_EQ(bar.selected(), -1);
}

TEST(CTabBarTest, ClosingTabTwoOfFiveRenumbersTheFollowingTabs) {
    CTabBar bar;
    for (int i = 0; i < 5; ++i) bar.insert(i, nullptr);
    bar.remove(1);
    // Default options show the number; after the removal the four remaining tabs carry consecutive
    // numbers again.
    bar.renumberFrom(1);
    std::vector<std::string> texts;
    for (int i = 0; i < bar.count(); ++i) texts.push_back(bar.item(i).text);
    EXPECT_EQ(texts, (std::vector<std::string>{"1-about:blank", "2-about:blank", "3-about:blank",
                                               "4-about:blank"}));
}

TEST(CTabBarTest, LayoutRequestsMergeKeepingTheStrongest) {
    CTabBar bar;
    int changes = 0;
    bar.changed = [&] { ++changes; };
    bar.requestLayout(TabRelayout::KeepWidth);
    bar.requestLayout(TabRelayout::NewWidthAndHeight);
    bar.requestLayout(TabRelayout::NewWidth);
    // The pending level is the strongest request so far, NewWidthAndHeight as 2, while changed
    // fires once for each of the three requests.
    EXPECT_EQ(bar.pendingLayout(), 2);
    EXPECT_EQ(changes, 3);
    bar.relayout(605, bar.pendingLayout());
    EXPECT_FALSE(bar.layoutPending());
    // A tab added or removed always asks for new widths.
    bar.insert(0, nullptr);
    EXPECT_EQ(bar.pendingLayout(), 1);
    // Until the layout catches up, hit testing finds no tab that is not there.
    bar.relayout(605, 1);
    bar.remove(0);
    EXPECT_EQ(bar.hitTest(5, 5), -1);
}

TEST(CTabBarTest, CloseIconShowsOverTheTabsOwnIconAndFollowsItsTab) {
    CTabBar bar;
    for (int i = 0; i < 3; ++i) bar.insert(i, nullptr);
    bar.setIcon(1, TabIcon::Locked);
    bar.showCloseIcon(1);
    EXPECT_EQ(bar.shownIcon(1), TabIcon::Close);
    EXPECT_EQ(bar.icon(1), TabIcon::Locked);  // the tab's own icon is kept
    bar.remove(0);
    // The close icon moves with its tab to index 0 and clears when that tab is removed.
    EXPECT_EQ(bar.closeIconTab(), 0);
    bar.remove(0);
    EXPECT_EQ(bar.closeIconTab(), -1);
    EXPECT_EQ(bar.shownIcon(0), TabIcon::None);
}

}  // namespace
}  // namespace velvane
