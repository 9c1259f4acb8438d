// The "Mouse Button Action and Gesture" option page's model: the fixed rows, the stroke
// buttons, insert, delete and moves, and what OK stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings/AppSettings.h"
#include "mouse/GestureOptionsPage.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

std::vector<MenuItem> mainMenu() {
    return {MenuItem::submenu("&File", {MenuItem::command(cmd::Close, "&Close\tCtrl+W")}),
            MenuItem::submenu(
                "&View",
                {MenuItem::submenu("&Go", {MenuItem::command(cmd::Back, "&Back\tAlt+Left")})})};
}

TEST(GestureOptionsPageTest, RowsButtonsAndWhatOkStores) {
    AppSettings settings;
    settings.mButtonDown = cmd::OpenLinkBackground;
    GestureOptionsPage page(settings, GestureTable({{"L", cmd::Back}, {"DR", cmd::Close}}),
                            mainMenu());
    ASSERT_EQ(page.rows().size(), 8u);
    EXPECT_EQ(page.rows()[0].name, "Left Click");
    EXPECT_EQ(page.rows()[2].command, cmd::OpenLinkBackground);
    // The picker offers menu paths.
    EXPECT_EQ(page.commands()[0].caption, "None");
    EXPECT_EQ(page.commands()[1].caption, "File \\ Close");
    EXPECT_EQ(page.commands()[2].caption, "View \\ Go \\ Back");

    // The stroke buttons: no repeat, at most eight, nothing on a fixed row.
    page.startNew();
    for (char letter : std::string("UUDUDUDUDU")) page.appendStroke(letter);
    EXPECT_EQ(page.field(), "UDUDUDUD");
    page.removeStroke();
    EXPECT_EQ(page.field(), "UDUDUDU");
    page.select(1);
    page.appendStroke('U');
    EXPECT_EQ(page.field(), "Left Double Click");

    // Insert needs a field and a command; a known gesture is updated, a new one appended.
    page.startNew();
    page.appendStroke('D');
    page.appendStroke('R');
    EXPECT_FALSE(page.insert());
    page.pickCommand(cmd::Back);
    ASSERT_TRUE(page.insert());
    EXPECT_EQ(page.rows().size(), 8u);
    EXPECT_EQ(page.rows()[7], (GestureOptionsPage::Row{"DR", cmd::Back}));
    EXPECT_EQ(page.selected(), std::optional<std::size_t>(7));
    page.startNew();
    page.appendStroke('U');
    page.pickCommand(cmd::Close);
    ASSERT_TRUE(page.insert());
    EXPECT_EQ(page.rows().back(), (GestureOptionsPage::Row{"U", cmd::Close}));

    // Moves stay below the fixed rows.
    page.select(6);
    page.moveSelected(-1);
    EXPECT_EQ(page.selected(), std::optional<std::size_t>(6));
    page.moveSelected(2);
    EXPECT_EQ(page.rows()[8].name, "L");

    // Delete: a fixed row goes back to none, a gesture row goes.
    page.select(2);
    page.remove();
    EXPECT_EQ(page.rows()[2].command, 0);
    page.select(7);
    page.remove();
    EXPECT_EQ(page.rows().size(), 8u);
    EXPECT_FALSE(page.selected().has_value());

    page.setShowGesture(false);
    AppSettings edited = settings;
    page.store(edited);
    EXPECT_EQ(edited.mButtonDown, 0);
    EXPECT_EQ(edited.showGesture, 0);
    EXPECT_EQ(page.table().entries(),
              (std::vector<GestureEntry>{{"U", cmd::Close}, {"L", cmd::Back}}));
}

}  // namespace
}  // namespace velvane
