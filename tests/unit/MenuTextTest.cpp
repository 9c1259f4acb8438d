/*
 * Checks three menu helpers: byte-limited caption cutting with an appended ellipsis and '&'
 * doubling, the item indexes at which a tall menu breaks into a new column, and filler callbacks
 * that append items after a menu's fixed ones, registered for one marker or for a marker range.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/DynamicMenus.h"
#include "ui/MenuCaption.h"
#include "ui/MenuColumns.h"

namespace velvane {
namespace {

TEST(MenuCaptionTest, CutsLongCaptionsWithoutSplittingACharacter) {
    struct Case {
        const char* text;
        int maxBytes;
        const char* expected;
    };
    // Limits count bytes and the ellipsis comes after the limit, so "abcdef" at 4 becomes seven
    // bytes. A cut that would land inside a multi-byte character moves back to that character's
    // start.
    const Case cases[] = {
        {"short", 50, "short"},
        {"abcdef", 4, "abcd..."},
        {"abcd", 4, "abcd"},
        {"ab\xC3\xA9z", 3, "ab..."},  // would end inside "é"
        {"\xE6\x97\xA5\xE6\x9C\xAC", 4, "\xE6\x97\xA5..."},
        {"anything", 0, "anything"},  // no limit
    };
    for (const Case& c : cases) EXPECT_EQ(cutMenuCaption(c.text, c.maxBytes), c.expected) << c.text;
    EXPECT_EQ(literalMenuCaption("Tom & Jerry"), "Tom && Jerry");
}

TEST(MenuColumnsTest, StartsNewColumnsWhereTheScreenIsFull) {
    const MenuColumnMetrics metrics{.itemHeight = 20, .availableHeight = 200};
    struct Case {
        std::size_t items;
        int lead;
        std::vector<std::size_t> starts;
    };
    // With itemHeight 20 and availableHeight 200 the height gives 10 items, so a column holds 11
    // and 40 items break at 11, 22 and 33. A lead of 2 leaves 9 places in the first column. A lead
    // of -1 gives it 12, so 25 items break at 12 and then 11 later, at 23.
    const Case cases[] = {
        {11, 0, {}},  // a column holds one item more than the height gives
        {12, 0, {11}}, {40, 0, {11, 22, 33}},
        {12, 2, {9}},  // lead items take room in the first column
        {9, 2, {}},    {25, -1, {12, 23}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menuColumnStarts(c.items, c.lead, metrics), c.starts)
            << c.items << " items, lead " << c.lead;
    // A screen smaller than one item still ends.
    EXPECT_EQ(menuColumnStarts(3, 0, {.itemHeight = 20, .availableHeight = 5}),
              std::vector<std::size_t>{2});
}

TEST(DynamicMenusTest, FillsAfterTheFixedItemsAndSurvivesAFailingFiller) {
    DynamicMenus menus;
    menus.registerFillerRange(-200, -100, [](int marker, std::vector<MenuItem>& menu) {
        menu.push_back(MenuItem::command(-marker, "folder"));
    });
    // Marker -150 also lies in the range above. The result below shows that this single-marker
    // filler is used instead, that the item it pushed before throwing is taken back, and that the
    // exception does not leave fill.
    menus.registerFiller(-150, [](int, std::vector<MenuItem>& menu) {
        menu.push_back(MenuItem::command(1, "half"));
        throw std::runtime_error("broken");
    });
    std::vector<MenuItem> folder{MenuItem::command(7, "fixed")};
    menus.fill(-120, folder);
    ASSERT_EQ(folder.size(), 2u);
    // The range filler received marker -120 and pushed command id 120.
    EXPECT_EQ(folder[1].id, 120);

    std::vector<MenuItem> failing{MenuItem::command(7, "fixed")};
    menus.fill(-150, failing);
    EXPECT_EQ(failing.size(), 1u);
    // -200 counts as inside the range and -99 as outside.
    EXPECT_FALSE(menus.has(-99));
    EXPECT_TRUE(menus.has(-200));
}

}  // namespace
}  // namespace velvane
