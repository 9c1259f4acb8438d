/*
 * Tests of the side bar, which registers a command for each side panel and shows at most one panel
 * at a time on the frame view. A command is enabled only when the view reports that panel.
 * rememberState and openStored carry the open panel's name and width across runs through the
 * settings.
 */
#include <gtest/gtest.h>

#include "app/settings/AppSettings.h"
#include "fake/FakeFrameView.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/SideBar.h"

namespace velvane {
namespace {

using Panel = IFrameView::SidePanel;

class SideBarTest : public ::testing::Test {
  protected:
    // Commands are registered at construction, so every test can execute them.
    SideBarTest() { bar_.registerCommands(commands_); }

    FakeFrameView view_;
    AppSettings settings_;
    CommandTable commands_;
    SideBar bar_{view_, settings_};
};

TEST_F(SideBarTest, CommandsToggleTheirPanelOnlyOnceTheToolkitHasIt) {
    // The view lists no side panels yet, so the command is disabled.
    EXPECT_FALSE(commands_.isEnabled(cmd::SideBarHistory));
    view_.sidePanels = {Panel::History, Panel::Favorites};
    int fills = 0;
    // The callback runs each time the History panel is shown: once below.
    bar_.whenShown(Panel::History, [&] { ++fills; });

    commands_.execute(cmd::SideBarHistory);
    EXPECT_EQ(view_.shownSidePanel, Panel::History);
    EXPECT_TRUE(commands_.isChecked(cmd::SideBarHistory));
    EXPECT_EQ(fills, 1);
    commands_.execute(cmd::SideBarFavorites);  // one panel at a time
    EXPECT_EQ(view_.shownSidePanel, Panel::Favorites);
    EXPECT_FALSE(commands_.isChecked(cmd::SideBarHistory));
    // Running the shown panel's command again closes it, and no panel name is stored.
    commands_.execute(cmd::SideBarFavorites);
    EXPECT_FALSE(view_.shownSidePanel.has_value());
    EXPECT_EQ(settings_.expBar, "");
}

TEST_F(SideBarTest, ThePanelOpenAtExitOpensAgainWithItsWidth) {
    view_.sidePanels = {Panel::History};
    bar_.show(Panel::History);
    view_.sideWidth = 260;  // dragged by the user
    // Stores the shown panel's name and the view's current width, not the width it was opened
    // with.
    bar_.rememberState();
    EXPECT_EQ(settings_.expBar, "History");
    EXPECT_EQ(settings_.expWidth, 260);

    FakeFrameView nextView;
    nextView.sidePanels = {Panel::History};
    // A new side bar on the same settings reopens History at the stored width.
    SideBar next(nextView, settings_);
    next.openStored();
    EXPECT_EQ(nextView.shownSidePanel, Panel::History);
    EXPECT_EQ(nextView.sideWidth, 260);

    settings_.expBar = "Folder";  // a panel this program does not have
    FakeFrameView otherView;
    // The view lists no panels and "Folder" is no known panel, so nothing opens.
    SideBar other(otherView, settings_);
    other.openStored();
    EXPECT_FALSE(otherView.shownSidePanel.has_value());
}

}  // namespace
}  // namespace velvane
