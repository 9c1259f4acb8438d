/*
 * Tests the pure arithmetic behind the page tools, with no window or page involved. It checks how
 * a seed and a speed give a timer interval, and how a tick counter builds up to a page step. It
 * also checks how a pointer in the scrollbar strip sets the interval and how zoom steps move from
 * a zoom style text. The remaining tests map text-size indexes to zoom levels and check that the
 * Encode menu and the encoding table agree.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "navigation/EncodingTable.h"
#include "navigation/PageZoom.h"
#include "navigation/ScrollSpeed.h"
#include "ui/CommandIds.h"
#include "ui/MenuLayouts.h"

namespace velvane {
namespace {

// The cases fit the seed divided by the speed squared, truncated: 250 at speed 3 gives 27, and 50
// at speed 2 gives 12. A seed of 0 is read as 100, and the result never drops below 1.
TEST(ScrollSpeedTest, TickIntervalFollowsSeedAndSpeed) {
    struct Case {
        int seed;
        int speed;
        int interval;
    };
    const Case cases[] = {
        {100, 1, 100},
        {100, 2, 25},
        {100, 3, 11},
        // 0 counts as 100.
        {0, 1, 100},
        {0, 2, 25},
        {0, 3, 11},
        {50, 1, 50},
        {50, 2, 12},
        {250, 3, 27},
        // Seeds that would stop the timer still give one that runs.
        {1, 3, 1},
        {-40, 1, 1},
    };
    // The seed first goes through speedFactor, and the result feeds tickInterval together with the
    // speed.
    for (const Case& c : cases)
        EXPECT_EQ(ScrollSpeed::tickInterval(ScrollSpeed::speedFactor(c.seed), c.speed), c.interval)
            << "seed " << c.seed << " speed " << c.speed;
}

// Ticks until the first movement, and how far it goes.
std::pair<int, int> firstMove(int autoScrollPage, int height) {
    // The counter returned by each step is passed into the next one; if nothing moves within the
    // loop's bound, the result is {0, 0}.
    int counter = 0;
    for (int tick = 1; tick < 100000; ++tick) {
        const ScrollSpeed::Step step = ScrollSpeed::tick(counter, autoScrollPage, height);
        counter = step.counter;
        if (step.pixels > 0) return {tick, step.pixels};
    }
    return {0, 0};
}

// Page divisor 2 at height 600 moves 300 pixels on tick 300. A quarter of 604 is reached on tick
// 151 but moves 152. Divisor 3 has no step and falls back to one pixel per tick. A zero height
// still moves 2 pixels on the first tick.
TEST(ScrollSpeedTest, StepSizes) {
    struct Case {
        int page;
        int height;
        int tick;
        int pixels;
    };
    const Case cases[] = {
        {0, 600, 1, 1},      // one pixel on every tick
        {1, 600, 600, 600},  // a whole page every 600 ticks
        {2, 600, 300, 300}, {4, 600, 150, 150},
        {4, 604, 151, 152},  // an odd count ends with a whole 2-pixel move
        {3, 600, 1, 1},      // no such step: one pixel
        {1, 0, 1, 2},        // a page without height still moves
    };
    for (const Case& c : cases) {
        const auto [tick, pixels] = firstMove(c.page, c.height);
        EXPECT_EQ(tick, c.tick) << "page " << c.page << " height " << c.height;
        EXPECT_EQ(pixels, c.pixels) << "page " << c.page << " height " << c.height;
    }
    // After a page step the count starts again.
    EXPECT_EQ(ScrollSpeed::tick(599, 1, 600).counter, 0);
}

TEST(ScrollSpeedTest, PointerInTheStripSetsTheInterval) {
    // The strip is the rightmost 16 pixels of 800, x from 784, with rows from 1 to 600 above a
    // 16-pixel arrow at the bottom of 616.
    const ScrollSpeed::Strip strip{
        .width = 800, .height = 616, .scrollBarWidth = 16, .arrowHeight = 16};
    struct Case {
        int x;
        int y;
        int interval;
    };
    // The interval falls from 101 at y 1 to 1 at y 600, passing 51 at y 300. Anything outside the
    // strip, on row 0 or on the arrow gives kPausedMs.
    const Case cases[] = {
        {790, 1, 101},  // top: slowest
        {790, 300, 51},
        {790, 600, 1},   // just above the arrow: fastest
        {784, 300, 51},  // the strip's left edge
        {783, 300, ScrollSpeed::kPausedMs},
        {790, 0, ScrollSpeed::kPausedMs},
        {790, 601, ScrollSpeed::kPausedMs},  // on the arrow
        {801, 300, ScrollSpeed::kPausedMs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollSpeed::pointerInterval(strip, c.x, c.y), c.interval) << c.x << "," << c.y;
    // A restart pays only when the new interval differs by more than 5: 55 and 45 are ignored
    // against 50, while 56 and 44 are not.
    EXPECT_FALSE(ScrollSpeed::worthRestart(50, 55));
    EXPECT_FALSE(ScrollSpeed::worthRestart(50, 45));
    EXPECT_TRUE(ScrollSpeed::worthRestart(50, 56));
    EXPECT_TRUE(ScrollSpeed::worthRestart(50, 44));
}

// percentOf treats empty and "normal" as 100%, and More and Less step by 10. Near the bottom the
// results fall on 8, 18 and 28: 18% and 19% both rise to 28, 12% and 18% both fall to 8, and 8%
// stays at 8. An overlong number is capped before stepping.
TEST(PageZoomTest, MoreAndLess) {
    using Step = PageZoom::Step;
    struct Case {
        const char* zoom;
        Step step;
        int result;
    };
    const Case cases[] = {
        {"", Step::More, 110},  // no zoom style: 100%
        {"19%", Step::More, 28},
        {"18%", Step::More, 28},
        {"-30%", Step::More, 10},
        {"150%", Step::More, 160},
        {" 80% ", Step::More, 90},
        {"1.5", Step::More, 11},
        {"normal", Step::Less, 90},
        {"12%", Step::Less, 8},
        {"8%", Step::Less, 8},
        {"18%", Step::Less, 8},
        {"28%", Step::Less, 18},
        {"+40%", Step::Less, 30},
        {"99999999999%", Step::Less, 1073741813},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageZoom::next(PageZoom::percentOf(c.zoom), c.step), c.result)
            << '"' << c.zoom << '"' << (c.step == Step::More ? " more" : " less");
}

// The medium index is the unzoomed 1.0, and each index from kLargest to kSmallest gives a strictly
// smaller level than the one before it.
TEST(PageZoomTest, TextSizeIndexesGiveShrinkingZoomLevels) {
    EXPECT_DOUBLE_EQ(PageZoom::textZoomLevel(PageZoom::kMedium), 1.0);
    for (int index = PageZoom::kLargest; index < PageZoom::kSmallest; ++index)
        EXPECT_GT(PageZoom::textZoomLevel(index), PageZoom::textZoomLevel(index + 1)) << index;
    // A hand-edited DefFontSize outside 0..4 keeps to the nearest size.
    EXPECT_EQ(PageZoom::clampedTextSize(-3), PageZoom::kLargest);
    // Out-of-range indexes are clamped, and textZoomLevel clamps its own input as well, so index 9
    // behaves as kSmallest.
    EXPECT_EQ(PageZoom::clampedTextSize(9), PageZoom::kSmallest);
    EXPECT_DOUBLE_EQ(PageZoom::textZoomLevel(9), PageZoom::textZoomLevel(PageZoom::kSmallest));
}

// Depth-first walk that collects the id of every command item, including those in nested submenus.
void collectCommands(const std::vector<MenuItem>& items, std::vector<int>& ids) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command) ids.push_back(item.id);
        collectCommands(item.children, ids);
    }
}

// Finds the "Enco&de" entry among the children of the top-level menus, then checks that every
// encoding command below it resolves to a non-empty charset.
TEST(EncodingTableTest, EveryEncodingItemOfTheMenuResolves) {
    const std::vector<MenuItem> menu = buildMainMenu();
    const MenuItem* encode = nullptr;
    for (const MenuItem& top : menu)
        for (const MenuItem& item : top.children)
            if (item.caption == "Enco&de") encode = &item;
    ASSERT_NE(encode, nullptr);
    std::vector<int> ids;
    collectCommands(encode->children, ids);
    std::set<int> seen;
    for (const int id : ids) {
        // Auto-select has no table entry, as the last test also asserts.
        if (id == cmd::EncodingAutoSelect) continue;
        const auto encoding = EncodingTable::find(id);
        ASSERT_TRUE(encoding) << id;
        EXPECT_FALSE(encoding->charset.empty()) << id;
        seen.insert(id);
    }
    // The distinct menu ids number as many as the table's entries, 36 here, so the menu and the
    // table are the same size.
    EXPECT_EQ(seen.size(), EncodingTable::all().size());
    EXPECT_EQ(seen.size(), 36u);
}

TEST(EncodingTableTest, Lookups) {
    struct Case {
        int id;
        const char* charset;
        bool automatic;
    };
    // Automatic entries are the ones with the _autodetect charsets; fixed ones name a concrete
    // charset.
    const Case cases[] = {
        {cmd::EncodingCyrillicWindows, "windows-1251", false},
        {cmd::EncodingJapaneseShiftJis, "shift_jis", false},
        {cmd::EncodingUnicodeBigEndian, "utf-16be", false},
        {cmd::EncodingJapaneseAuto, "_autodetect", true},
        {cmd::EncodingKoreanAuto, "_autodetect_kr", true},
    };
    for (const Case& c : cases) {
        const auto encoding = EncodingTable::find(c.id);
        ASSERT_TRUE(encoding) << c.id;
        EXPECT_EQ(encoding->charset, c.charset);
        EXPECT_EQ(encoding->automatic, c.automatic);
    }
    EXPECT_FALSE(EncodingTable::find(cmd::EncodingAutoSelect));
    // An id of 0 resolves to nothing.
    EXPECT_FALSE(EncodingTable::find(0));
}

}  // namespace
}  // namespace velvane
