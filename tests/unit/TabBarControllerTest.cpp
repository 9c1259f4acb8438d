// The tab bar's mouse and drops carried out on a real main frame and window manager, on the fake
// platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IniTestFolder.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePlatform.h"
#include "navigation/CAddressController.h"
#include "platform/Dialogs.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CTabBar.h"
#include "windows/CWindowManager.h"
#include "windows/TabBarController.h"

namespace velvane {
namespace {

using Event = TabMouseEvent;

// Five tabs of 100 px on a 605 px bar (see TabBarMouseTest).
int middleOf(int tab) {
    // Centre x of a 100 px tab: the 2 px left margin, 100 px for each earlier tab, then half a
    // tab, so tab 1 gives 152.
    return 2 + 100 * tab + 50;
}
constexpr int Y = 10;
// Five tabs of 100 px end at x = 501, so 560 falls on the blank bar to their right.
constexpr int BlankX = 560;

class TabBarControllerTest : public ::testing::Test {
  protected:
    TabBarControllerTest() {
        // The program and user folders both sit in the temporary test folder, and the user folder
        // must exist before settings are read or written there.
        paths_ = AppPaths::forProgramFolder(folder_.path() + "/", folder_.path() + "/");
        std::filesystem::create_directories(paths_.userFolder);
        // Built from fake_ and frameView_, which is why both are declared before services_.
        services_ = std::make_unique<PlatformServices>(fake_.services(frameView_));
    }

    // Pages "A", "B", ... loaded in tabs 0, 1, ...; the first is the active one.
    void openPages(int count) {
        settings_.newSequence = 0;  // new tabs at the end
        // The frame is built here, not in the constructor, so tests can set allowMc or write the
        // alias section first.
        frame_ = std::make_unique<CMainFrame>(*services_, paths_, settings_);
        for (int i = 0; i < count; ++i) {
            const std::string title(1, static_cast<char>('A' + i));
            CChildFrame* window =
                frame_->windows().open({.mode = OpenMode::AlwaysNew, .target = OpenTarget::Blank});
            ASSERT_NE(window, nullptr);
            engine(*window).simulateLoad("http://site.test/" + title, title);
            // Runs the work the load posted; tab labels then read position, dash, title, as in
            // "1-A".
            fake_.scheduler.runPosted();
        }
        // The alias lookup asks the frame's address controller, so dropped names resolve against
        // the aliases loaded from the settings file.
        controller_ = std::make_unique<TabBarController>(
            frame_->windows(), *frame_, services_->dialogs, settings_,
            [this](const std::string& text) { return frame_->address().aliases().find(text); });
        // The menu hook only records the tab index, so tests see which tab asked for a menu.
        controller_->showContextMenu = [this](int index, int, int) { menus_.push_back(index); };
        settle();
    }

    void settle() {
        // Lays the bar out at 605 px with parameter 1, which recomputes the automatic width, so
        // middleOf matches the current tabs.
        fake_.scheduler.runPosted();
        tabs().relayout(605, 1);
    }

    void mouse(const std::vector<Event>& events) {
        // There is one settle after all the events, so the layout is not refreshed between the
        // events of one gesture.
        for (const Event& event : events) controller_->handle(event);
        settle();
    }

    static FakePageEngine& engine(CChildFrame& window) {
        // Throws std::bad_cast if the view's engine is not the fake one.
        return dynamic_cast<FakePageEngine&>(window.view().engine());
    }
    CTabBar& tabs() { return frame_->windows().tabs(); }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (int i = 0; i < tabs().count(); ++i) out.push_back(tabs().item(i).text);
        return out;
    }

    IniTestFolder folder_;
    FakePlatform fake_;
    FakeFrameView frameView_;
    AppPaths paths_;
    AppSettings settings_;
    std::unique_ptr<PlatformServices> services_;
    std::unique_ptr<CMainFrame> frame_;
    // Declared after frame_, so it is destroyed first, while the frame and window manager it was
    // given still exist.
    std::unique_ptr<TabBarController> controller_;
    std::vector<int> menus_;
};

TEST_F(TabBarControllerTest, MiddleClickCloseOfTabTwoOfFiveRenumbersTheRest) {
    settings_.allowMc = 1;  // "Close Window"
    openPages(5);
    ASSERT_EQ(texts(), (std::vector<std::string>{"1-A", "2-B", "3-C", "4-D", "5-E"}));
    // Button 2 is the middle button. The press alone closes "2-B", and the later tabs move down a
    // place and are renumbered.
    mouse({Event::press(2, middleOf(1), Y)});
    EXPECT_EQ(texts(), (std::vector<std::string>{"1-A", "2-C", "3-D", "4-E"}));
}

TEST_F(TabBarControllerTest, DraggedTabsMoveBothWaysAndTheSelectedOneStaysSelected) {
    openPages(4);
    CChildFrame* first = tabs().window(0);
    ASSERT_EQ(tabs().selected(), 0);
    // Dragging right lands the tab after the target, so A moves from index 0 to index 2.
    mouse({Event::press(1, middleOf(0), Y), Event::move(middleOf(2), Y),
           Event::release(1, middleOf(2), Y)});
    EXPECT_EQ(texts(), (std::vector<std::string>{"1-B", "2-C", "3-A", "4-D"}));
    EXPECT_EQ(tabs().window(2), first);
    EXPECT_EQ(tabs().selected(), 2);
    EXPECT_EQ(tabs().item(2).tooltip, "A");

    // With no move events the drag still counts. Moving leftward it lands before the target, so D
    // goes from index 3 to index 0.
    mouse({Event::press(1, middleOf(3), Y), Event::release(1, middleOf(0), Y)});
    EXPECT_EQ(texts(), (std::vector<std::string>{"1-D", "2-B", "3-C", "4-A"}));
}

TEST_F(TabBarControllerTest, RightClickOnAProtectedBackgroundTabShowsTheMessageAndNoMenu) {
    openPages(3);
    // Tab 0 stays active, so tab 2 is a protected background tab.
    tabs().window(2)->isProtected = true;
    // Queues an OK answer for a box with this text; the count below checks that exactly one box
    // was shown.
    fake_.dialogs.answerMessageBox(MessageBox::IdOk,
                                   "Can't do this, this page have been protected !");
    mouse({Event::press(3, middleOf(2), Y), Event::release(3, middleOf(2), Y)});
    EXPECT_TRUE(menus_.empty());
    EXPECT_EQ(fake_.dialogs.messages().size(), 1u);

    // An unprotected tab gets the menu, whose commands act on that tab until it closes.
    mouse({Event::press(3, middleOf(1), Y), Event::release(3, middleOf(1), Y)});
    EXPECT_EQ(menus_, std::vector<int>{1});
    // While the menu is up, the clicked tab is the context tab and the context flag is raised;
    // closing the menu clears the flag.
    EXPECT_EQ(frame_->windows().contextTab(), 1);
    EXPECT_EQ(frame_->windows().contextFlag(), 1);
    controller_->contextMenuClosed();
    EXPECT_EQ(frame_->windows().contextFlag(), 0);
}

TEST_F(TabBarControllerTest, DroppedTextNavigatesATabOrOpensAWindowButNeverRunsScript) {
    IniTestFolder::put(paths_.settingsFile, "[Alias]\r\nA0=news\r\nU0=http://news.test/\r\n");
    openPages(2);
    FakePageEngine& second = engine(*tabs().window(1));
    const std::size_t before = second.navigations().size();
    const int engines = fake_.engines.createdCount();

    controller_->drop("javascript:alert(1)", middleOf(1), Y);
    controller_->drop("JavaScript:alert(1)", BlankX, Y);
    settle();
    EXPECT_EQ(second.navigations().size(), before);
    EXPECT_EQ(fake_.engines.createdCount(), engines);

    // Spaces and the trailing CR LF are trimmed, and a drop on a tab navigates it at once without
    // a settle.
    controller_->drop(" http://dropped.test/\r\n", middleOf(1), Y);
    ASSERT_EQ(second.navigations().size(), before + 1);
    EXPECT_EQ(second.navigations().back().url, "http://dropped.test/");

    controller_->drop("http://new.test/", BlankX, Y);
    // A drop on the blank bar opens a new window, whose engine shows in the count once posted work
    // runs.
    settle();
    EXPECT_EQ(fake_.engines.createdCount(), engines + 1);

    // An alias name dropped on a tab takes that tab to the alias's address.
    controller_->drop("news", middleOf(1), Y);
    EXPECT_EQ(second.navigations().back().url, "http://news.test/");
}

TEST_F(TabBarControllerTest, FiveHundredTabsLayOutAndCloseOneByOne) {
    settings_.allowMc = 1;
    openPages(0);
    for (int i = 0; i < 500; ++i) {
        CChildFrame* window =
            frame_->windows().open({.mode = OpenMode::AlwaysNew, .target = OpenTarget::Blank});
        ASSERT_NE(window, nullptr);
        engine(*window).simulateLoad("http://site.test/" + std::to_string(i), "Page");
    }
    fake_.scheduler.runPosted();
    ASSERT_EQ(tabs().count(), 500);
    tabs().relayout(1280, 1);  // 25 tabs of 50 px to a row
    EXPECT_EQ(tabs().rowCount(), 20);
    const TabRect& last = tabs().layout().rect(499);
    EXPECT_EQ(tabs().hitTest(last.x + 5, last.y + 5), 499);
    EXPECT_EQ(tabs().item(499).text, "500-Page");

    // Middle clicks on the first tab close them all, the layout following each close.
    while (tabs().count() > 0) {
        const int before = tabs().count();
        // x = 10 stays inside the first tab as the widths change, and each close relays out. The
        // ASSERT ends the loop on a click that fails to close, so the loop cannot spin.
        mouse({Event::press(2, 10, Y)});
        ASSERT_EQ(tabs().count(), before - 1);
    }
}

}  // namespace
}  // namespace velvane
