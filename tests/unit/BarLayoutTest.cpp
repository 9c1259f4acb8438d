/*
 * Tests how BarLayout stores the band bar as numbered bandN, sizeN and styleN keys, reads it back
 * up to the first zero or missing band, merges the stored order with the built-in band ids, and
 * saves band and status bar visibility.
 */
#include "app/BarLayout.h"

#include <gtest/gtest.h>

#include "IniTestFolder.h"
#include "app/settings/SettingsStore.h"

namespace velvane {
namespace {

TEST(BarLayoutTest, BandBarRoundTripEndsWithZeroAndDropsOldEntries) {
    IniTestFolder folder;
    const std::string path = folder.file("VelvaneBrowser.ini");
    IniTestFolder::put(path, "[BandBar]\nband0=1\nband1=2\nband2=3\nband3=4\n[Bands]\nbandb0=0\n");
    const SettingsStore store(path);
    const std::vector<BandBarEntry> bands = {{32792, 300, 1}, {59392, 200, 0}};
    // Two entries over four old ones: band2 becomes the 0 that ends the list and band3 is removed,
    // so no stale band follows.
    ASSERT_TRUE(BarLayout::writeBandBar(store, bands));

    EXPECT_EQ(BarLayout::readBandBar(store), bands);
    EXPECT_EQ(store.file().readInt("BandBar", "band2", -1), 0);
    EXPECT_FALSE(store.file().find("BandBar", "band3").has_value());
    EXPECT_EQ(store.readInt("Bands", "bandb0", 1), 0);  // other sections untouched
}

TEST(BarLayoutTest, BandBarReadingStopsAtZeroOrMissing) {
    struct Case {
        const char* file;
        std::vector<BandBarEntry> expected;
    };
    // A band with no sizeN or styleN reads as size 100, style 0. Reading stops at band2=0 even
    // though band3 follows, at the gap after band0, and at once when band0 is not a number.
    const Case cases[] = {
        {"[BandBar]\nband0=7\nband1=8\nsize1=50\nstyle1=4\nband2=0\nband3=9\n",
         {{7, 100, 0}, {8, 50, 4}}},
        {"[BandBar]\nband0=7\nband2=9\n", {{7, 100, 0}}},
        {"[BandBar]\nband0=junk\nband1=9\n", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        IniTestFolder folder;
        const std::string path = folder.file("VelvaneBrowser.ini");
        IniTestFolder::put(path, c.file);
        EXPECT_EQ(BarLayout::readBandBar(SettingsStore(path)), c.expected) << c.file;
    }
}

TEST(BarLayoutTest, UnlistedBandsFollowInBuiltInOrder) {
    // Stored entries keep their order; id 99, not built in, and the second entry for id 2 are
    // dropped, the first entry for an id winning. Built-in id 3, never stored, is appended with
    // size 100 and style 0.
    const std::vector<BandBarEntry> stored = {{2, 300, 1}, {99, 10, 0}, {1, 250, 0}, {2, 5, 5}};
    const std::vector<BandBarEntry> expected = {{2, 300, 1}, {1, 250, 0}, {3, 100, 0}};
    EXPECT_EQ(BarLayout::creationOrder(stored, {1, 2, 3}), expected);
    EXPECT_EQ(BarLayout::creationOrder({}, {1, 2}),
              (std::vector<BandBarEntry>{{1, 100, 0}, {2, 100, 0}}));
}

TEST(BarLayoutTest, BandsVisibilityAndStatusOnlyWhileVisible) {
    IniTestFolder folder;
    const std::string path = folder.file("VelvaneBrowser.ini");
    const SettingsStore store(path);
    BarLayout layout = BarLayout::read(store, 3);
    EXPECT_EQ(layout.bandVisible, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(layout.statusVisible, 1);

    layout.bandVisible = {0, 1, 0};
    layout.statusVisible = 0;
    layout.bands = {{32792, 120, 0}};
    // With the main frame hidden no Status key is written; the write with the frame visible below
    // stores it.
    ASSERT_TRUE(layout.write(store, /*mainFrameVisible=*/false));
    EXPECT_FALSE(store.file().find("Bands", "Status").has_value());

    ASSERT_TRUE(layout.write(store, /*mainFrameVisible=*/true));
    const BarLayout back = BarLayout::read(store, 3);
    EXPECT_EQ(back.bandVisible, layout.bandVisible);
    EXPECT_EQ(back.statusVisible, 0);
    EXPECT_EQ(back.bands, layout.bands);
}

}  // namespace
}  // namespace velvane
