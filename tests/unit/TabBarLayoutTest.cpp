/*
 * Checks TabBarLayout, which places tabs on a bar of a given width. The tests cover the automatic
 * tab width as a clamped share of the bar, the rows and bar height each style yields, and tab
 * rectangles with hit tests on tabs and icons. They also cover contents widths when automatic
 * width is off, and a single scrolling row with arrows. Each test computes a layout from a tab
 * count, a bar width and a parameter, then reads the results.
 */
#include "windows/TabBarLayout.h"

#include <gtest/gtest.h>

namespace velvane {
namespace {

TEST(TabBarLayoutTest, AutomaticWidthIsTheShareClampedWithTheMaximumWinning) {
    struct Case {
        int barWidth;
        int count;
        int style;
        int minWidth;
        int maxWidth;
        int expected;
    };
    // The share is the bar width over the count in whole pixels, held between the minimum and the
    // maximum. For example, 605 / 10 = 60 stays, 605 / 2 = 302 drops to 100, and 605 / 40 = 15
    // rises to 50. FlatButton takes 11 off, so 605 / 10 - 11 = 49 rises to 50.
    const Case cases[] = {
        {605, 10, TabStyle::Flat, 50, 100, 60},
        {605, 2, TabStyle::Flat, 50, 100, 100},
        {605, 40, TabStyle::Flat, 50, 100, 50},
        {605, 0, TabStyle::Flat, 50, 100, 100},  // no tabs: the maximum
        {605, 10, TabStyle::Normal, 50, 100, 60},
        {710, 10, TabStyle::FlatButton, 50, 100, 60},  // 710 / 10 - 11
        {605, 10, TabStyle::FlatButton, 50, 100, 50},
        {605, 40, TabStyle::Flat, 120, 100, 100},  // min above max: max wins
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TabBarLayout::autoTabWidth(c.barWidth, c.count, c.style, c.minWidth, c.maxWidth),
                  c.expected)
            << c.count << " tabs on " << c.barWidth << " px, style " << c.style;
    }
}

TEST(TabBarLayoutTest, RowsAndBarHeightFollowTheTabCountAndStyle) {
    struct Case {
        int style;
        int count;
        int rows;
        int height;
    };
    // 605 px: ten tabs of 60 fill one row exactly; forty tabs of 50 go twelve to a row.
    const Case cases[] = {
        {TabStyle::Flat, 10, 1, 19 + 4},
        {TabStyle::Flat, 40, 4, 4 * 19 + 4},
        {TabStyle::Normal, 40, 4, 4 * 19 + 5},
        {TabStyle::FlatButton, 1, 1, 19},
        {TabStyle::FlatButton, 40, 5, 5 * 19 + 3},  // nine buttons of 58 + 3 to a row
        {TabStyle::Flat, 0, 1, 19 + 4},
    };
    // With forty tabs of 50 px, 2 + 12 × 50 = 602 fits and a thirteenth tab would not, so rows of
    // 12, 12, 12 and 4 make four rows.
    for (const Case& c : cases) {
        TabBarLayout layout;
        TabBarLayout::Options options;
        options.style = c.style;
        layout.setOptions(options);
        layout.compute(c.count, 605, 1);
        EXPECT_EQ(layout.rows(), c.rows) << c.count << " tabs, style " << c.style;
        EXPECT_EQ(layout.height(), c.height) << c.count << " tabs, style " << c.style;
    }
}

TEST(TabBarLayoutTest, TabsSitSideBySideAndHitTestingFindsThem) {
    TabBarLayout layout;
    layout.compute(40, 605, 1);
    EXPECT_EQ(layout.rect(0), (TabRect{2, 2, 50, 19}));
    EXPECT_EQ(layout.rect(11), (TabRect{2 + 11 * 50, 2, 50, 19}));
    EXPECT_EQ(layout.rect(12), (TabRect{2, 2 + 19, 50, 19}));  // second row
    EXPECT_EQ(layout.hitTest(3, 3), 0);
    EXPECT_EQ(layout.hitTest(2 + 50, 3), 1);
    // The point (60, 25) lies in the second row, which spans y 21 to 39, and (60 - 2) / 50 = 1 tab
    // in, so the index is 12 + 1 = 13.
    EXPECT_EQ(layout.hitTest(60, 25), 13);
    EXPECT_EQ(layout.hitTest(1, 3), -1);     // the margin
    EXPECT_EQ(layout.hitTest(300, 75), -1);  // below the last, short row
    // Tab 1 starts at x = 52 and its icon takes the first IconAreaWidth px, so 52 + IconAreaWidth
    // is just outside the icon.
    EXPECT_TRUE(layout.onIcon(1, 52 + 5, 10));
    EXPECT_FALSE(layout.onIcon(1, 52 + TabBarLayout::IconAreaWidth, 10));
    EXPECT_FALSE(layout.onIcon(2, 52 + 5, 10));  // a point on another tab
}

TEST(TabBarLayoutTest, ParameterZeroKeepsTheAutomaticWidth) {
    TabBarLayout layout;
    layout.compute(10, 605, 1);
    EXPECT_EQ(layout.autoWidth(), 60);
    // Parameter 0 keeps the last automatic width, so two tabs still get 60. A later compute with 1
    // gives 605 / 2 clamped to 100.
    layout.compute(2, 605, 0);
    EXPECT_EQ(layout.autoWidth(), 60);
    layout.compute(2, 605, 1);
    EXPECT_EQ(layout.autoWidth(), 100);
}

TEST(TabBarLayoutTest, WithoutAutomaticWidthsTabsTakeTheirContentsWidth) {
    TabBarLayout layout;
    TabBarLayout::Options options;
    options.autoTab = false;
    layout.setOptions(options);
    layout.compute(3, 605, 1, [](int index) { return 40 + 10 * index; });
    EXPECT_EQ(layout.rect(0).width, 40);
    // Tabs sit without gaps, so tab 2 starts right after the widths 40 and 50.
    EXPECT_EQ(layout.rect(2).x, 2 + 40 + 50);
    EXPECT_EQ(layout.rect(2).width, 60);
}

TEST(TabBarLayoutTest, OneRowScrollsWhenTheTabsDoNotFit) {
    TabBarLayout layout;
    TabBarLayout::Options options;
    options.multiLine = false;
    layout.setOptions(options);
    layout.compute(40, 605, 1);  // 40 x 50 px
    ASSERT_TRUE(layout.scrolls());
    EXPECT_EQ(layout.rows(), 1);
    EXPECT_EQ(layout.height(), 23);
    // The two arrows take the rightmost 2 × ArrowWidth px; arrowAt gives -1 for the left arrow and
    // 1 for the right.
    const int arrows = 605 - 2 * TabBarLayout::ArrowWidth;
    EXPECT_EQ(layout.arrowAt(arrows + 1, 5), -1);
    EXPECT_EQ(layout.arrowAt(605 - 1, 5), 1);
    EXPECT_EQ(layout.hitTest(arrows + 1, 5), -1);  // tabs under the arrows are not hit

    // scrollBy reports whether the first visible tab changed.
    EXPECT_FALSE(layout.scrollBy(-1));  // already at the start
    EXPECT_TRUE(layout.scrollBy(2));
    EXPECT_EQ(layout.firstVisible(), 2);
    EXPECT_EQ(layout.hitTest(3, 5), 2);
    EXPECT_EQ(layout.rect(0).width, 0);  // scrolled out

    // The end: the last tab stays wholly before the arrows.
    layout.scrollBy(100);
    const TabRect& last = layout.rect(39);
    EXPECT_LE(last.x + last.width, layout.clipRight());
    EXPECT_FALSE(layout.scrollBy(1));

    EXPECT_TRUE(layout.ensureVisible(0));
    EXPECT_EQ(layout.firstVisible(), 0);
    EXPECT_TRUE(layout.ensureVisible(20));
    EXPECT_LE(layout.rect(20).x + layout.rect(20).width, layout.clipRight());
    EXPECT_GE(layout.rect(20).x, 2);
}

TEST(TabBarLayoutTest, ABarWithoutWidthYetKeepsOneRow) {
    TabBarLayout layout;
    layout.compute(30, 0, 1);
    EXPECT_EQ(layout.rows(), 1);
}

}  // namespace
}  // namespace velvane
