// Closing page windows: the window activated afterwards, the bulk closes, the last page and
// closes that meet a load or many windows.
#include <algorithm>

#include "WindowManagerFixture.h"
#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "ui/CommandIds.h"
#include "ui/MenuLayouts.h"
#include "windows/SessionController.h"
#include "windows/WindowListMenu.h"

namespace velvane {
namespace {

class WindowManagerCloseTest : public WindowManagerFixture {};

// Closing the active tab out of A B C D must move both the active window and the tab bar's
// selection to the tab that the closeSequence setting chooses, and leave three windows.
TEST_F(WindowManagerCloseTest, ClosingTheActiveTabActivatesByTheCloseSequence) {
    struct Case {
        int closeSequence;
        const char* closed;
        const char* activated;
    };
    const Case cases[] = {
        {2, "C", "B"},  // Previous: the left neighbour
        {2, "A", "B"},  // ... or the new first tab
        {1, "B", "C"},  // Next: the right neighbour moved into its place
        {1, "D", "C"},  // ... and the last tab has none: the new last one
        {0, "B", "D"},  // Tail: the last tab
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("CloseSequence ") + std::to_string(c.closeSequence) + " closing " +
                     c.closed);
        // Resetting drops the main frame, so frame() builds a new one that reads the changed
        // settings_, and openPages starts again from no windows.
        frame_.reset();
        settings_.closeSequence = c.closeSequence;
        openPages({"A", "B", "C", "D"});
        activate(c.closed);
        command(cmd::Close);
        EXPECT_EQ(activeTitle(), c.activated);
        EXPECT_EQ(selectedTitle(), c.activated);
        EXPECT_EQ(wm().windowCount(), 3);
    }
}

// With activeNew 1, the closed page hands activation back to the tab at its openerIndex. With 0,
// the closeSequence rule applies instead. Trace: after B goes, the tabs are A C D, and A is still
// at index 0. Closing D then activates A, or its left neighbour C under sequence 2.
TEST_F(WindowManagerCloseTest, AClosedPageReturnsToItsOpenerWithActivateNew) {
    for (const int activeNew : {1, 0}) {
        SCOPED_TRACE("ActiveNew " + std::to_string(activeNew));
        frame_.reset();
        settings_.closeSequence = 2;
        openPages({"A", "B", "C", "D"});
        settings_.activeNew = activeNew;
        // D was opened by a link in A; B closes first, so A is still found where it is.
        tab("D")->view().openerIndex = 0;
        wm().closeWindow(tab("B"));
        run();
        activate("D");
        command(cmd::Close);
        EXPECT_EQ(activeTitle(), activeNew ? "A" : "C");
    }
}

TEST_F(WindowManagerCloseTest, ClosingABackgroundTabLeavesTheActiveOne) {
    openPages({"A", "B", "C"});
    activate("C");
    // closeWindow posts its work to the fake scheduler, so run() must execute it before the order
    // is checked.
    wm().closeWindow(tab("A"));
    run();
    EXPECT_EQ(activeTitle(), "C");
    EXPECT_EQ(order(), (std::vector<std::string>{"B", "C"}));
}

// Every bulk close command must spare the locked A and C, whatever else it removes.
TEST_F(WindowManagerCloseTest, LockedTabsSurviveEveryBulkClose) {
    struct Case {
        const char* name;
        int command;
        bool fromTabMenu;
        std::vector<std::string> remaining;
    };
    // Tabs A to E; A and C are locked, D is marked, C is active, the context tab is B.
    const Case cases[] = {
        {"close all", cmd::CloseAll, false, {"A", "C"}},
        {"keep current", cmd::CloseAllKeepCurrent, false, {"A", "C"}},
        {"keep context tab", cmd::CloseAllKeepCurrentTab, true, {"A", "B", "C"}},
        {"alike URL", cmd::CloseAlikeUrlTabs, false, {"A", "C"}},
        {"alike title", cmd::CloseAlikeTitleTabs, false, {"A", "B", "C", "D"}},
        {"left of active", cmd::CloseLeftTabs, false, {"A", "C", "D", "E"}},
        {"right of active", cmd::CloseRightTabs, false, {"A", "B", "C"}},
        {"right of context tab", cmd::CloseRightTabs, true, {"A", "B", "C"}},
        {"unmarked", cmd::CloseUnmarkedTabs, false, {"A", "C", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame_.reset();
        openPages({"A", "B", "C", "D", "E"});
        wm().toggleLock(tab("A"));
        wm().toggleLock(tab("C"));
        wm().states().toggleMark(tab("D"));
        activate("C");
        if (c.command == cmd::CloseAll || c.command == cmd::CloseAllKeepCurrent ||
            c.command == cmd::CloseAllKeepCurrentTab)
            fake_.dialogs.answerMessageBox(MessageBox::IdYes, str(ids::AskCloseAll));
        if (c.command == cmd::CloseAlikeUrlTabs)
            fake_.dialogs.answerInput(std::string("site.test"), str(ids::InputUrlPrompt));
        if (c.command == cmd::CloseAlikeTitleTabs)
            fake_.dialogs.answerInput(std::string("E"), str(ids::InputTitlePrompt));
        wm().setContext(1, c.fromTabMenu ? 1 : 0);
        command(c.command);
        EXPECT_EQ(order(), c.remaining);
        EXPECT_EQ(wm().contextFlag(), 0);
        EXPECT_EQ(fake_.dialogs.pendingAnswers(), 0u);
    }
}

// Two CloseAll commands before run() still post only 3 tasks for the 3 windows. A window already
// closing is not posted again.
TEST_F(WindowManagerCloseTest, AClosingWindowIsNotClosedTwiceAndEmptyAlikeTextClosesNothing) {
    openPages({"A", "B", "C"});
    fake_.dialogs.answerMessageBox(MessageBox::IdYes);
    fake_.dialogs.answerMessageBox(MessageBox::IdYes);
    frame().onCommand(cmd::CloseAll);
    frame().onCommand(cmd::CloseAll);
    EXPECT_EQ(fake_.scheduler.postedCount(), 3u);
    run();
    EXPECT_EQ(wm().windowCount(), 0);

    openPages({"A", "B"});
    // An empty answer to the alike-URL prompt closes no tab.
    fake_.dialogs.answerInput(std::string());
    command(cmd::CloseAlikeUrlTabs);
    EXPECT_EQ(wm().windowCount(), 2);
}

// Answering No to the locked-window question keeps the tab, and the refusal does not stop a later
// close.
TEST_F(WindowManagerCloseTest, ALockedWindowAsksBeforeItCloses) {
    openPages({"A", "B"});
    wm().toggleLock(tab("B"));
    activate("B");
    fake_.dialogs.answerMessageBox(MessageBox::IdNo, str(ids::AskCloseLocked));
    command(cmd::Close);
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "B"}));
    // Refused once, it can still be closed later.
    fake_.dialogs.answerMessageBox(MessageBox::IdYes, str(ids::AskCloseLocked));
    command(cmd::Close);
    EXPECT_EQ(order(), std::vector<std::string>{"A"});
}

// With keepOnePage set, closing a blank last tab does nothing, and the window is not left marked
// as closing. Closing a last tab that shows a page replaces it with a new window, with a different
// serial, on about:blank.
TEST_F(WindowManagerCloseTest, KeepOnePageKeepsABlankLastTabAndReplacesAPageByOne) {
    settings_.keepOnePage = 1;
    CChildFrame* blank =
        wm().open({.mode = OpenMode::AlwaysNew, .target = OpenTarget::Blank, .activate = true});
    run();
    command(cmd::Close);
    EXPECT_EQ(wm().windowCount(), 1);
    EXPECT_EQ(wm().tabWindow(0), blank);
    EXPECT_FALSE(blank->view().nav.closing());

    blank->view().navigate(url("A"));
    run();
    const auto closedSerial = blank->serial;
    command(cmd::Close);
    ASSERT_EQ(wm().windowCount(), 1);
    EXPECT_NE(wm().tabWindow(0)->serial, closedSerial);
    EXPECT_EQ(wm().tabWindow(0)->view().nav.requestedAddress(), "about:blank");
    EXPECT_EQ(activeTitle(), "about:blank");
}

TEST_F(WindowManagerCloseTest, ClosedPagesGoToTheUndoListWithTheirTitles) {
    std::vector<std::pair<std::string, std::string>> closed;
    // The hook records each page sent to the undo list. The blank window is not recorded, so the
    // list holds only A.
    wm().hooks.undoClose = [&](const std::string& address, const std::string& title) {
        closed.emplace_back(address, title);
    };
    openPages({"A"});
    wm().open({.mode = OpenMode::AlwaysNew, .target = OpenTarget::Blank});
    run();
    ASSERT_EQ(wm().windowCount(), 2);
    fake_.dialogs.answerMessageBox(MessageBox::IdYes);
    command(cmd::CloseAll);
    EXPECT_EQ(closed, (std::vector<std::pair<std::string, std::string>>{{url("A"), "A"}}));
    // With no window left, the frame title falls back to the program name and the address bar
    // empties.
    EXPECT_EQ(view_.title, "VelvaneBrowser");
    EXPECT_EQ(view_.address, "");
}

TEST_F(WindowManagerCloseTest, APageClosedWhileLoadingTakesItsLoadWithIt) {
    openPages({"A"});
    // With automatic loading off, the load stays in progress until the test drives it. Closing
    // then must also remove that window's engine, leaving only A's.
    fake_.engines.setAutoLoad(false);
    CChildFrame* loading =
        wm().open({.mode = OpenMode::AlwaysNew, .url = url("slow"), .activate = true});
    auto* engine = dynamic_cast<FakePageEngine*>(&loading->view().engine());
    ASSERT_TRUE(engine->beginLoad(url("slow")));
    ASSERT_EQ(wm().windowCount(), 2);
    // The page asks to close itself in the middle of its load.
    engine->raiseCloseRequested();
    run();
    EXPECT_EQ(wm().windowCount(), 1);
    EXPECT_EQ(fake_.engines.engines().size(), 1u);
    EXPECT_EQ(activeTitle(), "A");
}

TEST_F(WindowManagerCloseTest, AWindowClosedBeforeItsFirstNavigationHasNoTabToLose) {
    openPages({"A", "B"});
    activate("B");
    fake_.engines.setAutoLoad(false);
    // A window made with Create and not yet navigated has no tab. Closing it must leave the tab
    // order and B's activation as they were.
    CChildFrame* popup =
        wm().open({.mode = OpenMode::Create, .source = &tab("B")->view(), .activate = true});
    ASSERT_EQ(wm().activeWindow(), popup);
    wm().closeWindow(popup);
    run();
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(activeTitle(), "B");
}

TEST_F(WindowManagerCloseTest, FiveHundredWindowsListTwoHundredFiftyAndAllClose) {
    // newSequence 0 opens each window in order at the end, so tab i holds page "p"+i.
    settings_.newSequence = 0;
    for (int i = 0; i < 500; ++i)
        wm().open({.mode = OpenMode::AlwaysNew, .url = url("p" + std::to_string(i))});
    run();
    ASSERT_EQ(wm().windowCount(), 500);
    wm().activateTab(3, false);

    const std::vector<MenuItem> list = frame().submenuItems(menu_marker::WindowList);
    // The window list shows the fixed items plus only the first 250 windows. Entry ids run from
    // WindowListBase, so the last entry is WindowListBase + 249.
    ASSERT_EQ(list.size(), WindowListMenu::kFixedItems + 250);
    const MenuItem& last = list.back();
    EXPECT_EQ(last.id, cmd::WindowListBase + 249);
    // Only the active tab, index 3 after activateTab, is shown in bold.
    EXPECT_EQ(list[WindowListMenu::kFixedItems + 3].bold, true);
    EXPECT_EQ(
        std::count_if(list.begin(), list.end(), [](const MenuItem& item) { return item.bold; }), 1);
    // 259 items do not fit on the fake's 1080-pixel screen.
    EXPECT_TRUE(std::any_of(list.begin(), list.end(),
                            [](const MenuItem& item) { return item.columnBreak; }));
    EXPECT_TRUE(frame().submenuItems(menu_marker::WindowList)[0].kind == MenuItem::Kind::Command);
    command(cmd::WindowListBase + 249);
    // Choosing a list entry selects the tab at that entry's offset from WindowListBase.
    EXPECT_EQ(wm().tabs().selected(), 249);

    fake_.dialogs.answerMessageBox(MessageBox::IdYes);
    command(cmd::CloseAll);
    // CloseAll must empty the manager's window list and the view's pages, and leave no active
    // window.
    EXPECT_EQ(wm().windowCount(), 0);
    EXPECT_TRUE(wm().allWindows().empty());
    EXPECT_EQ(wm().activeWindow(), nullptr);
    EXPECT_TRUE(view_.pages.empty());
}

// A window whose load was handed to the downloads closes only if it never showed a page, is not
// locked and is not the only page window. In every case nothing goes to the undo list. A window
// that stays keeps its last shown address, or about:blank.
TEST_F(WindowManagerCloseTest, AWindowWhoseLoadBecameADownloadGoesOnlyWhenItNeverShowedAPage) {
    const struct {
        const char* name;
        bool showedAPage;
        bool locked;
        bool onlyWindow;
        bool goes;
        const char* addressAfter;  // of a window that stays
    } cases[] = {
        {"opened for the address", false, false, false, true, ""},
        {"showed a page before", true, false, false, false, "http://site.test/shown"},
        {"locked", false, true, false, false, "about:blank"},
        {"the only page window", false, false, true, false, "about:blank"},
        {"the only one, showed a page", true, false, true, false, "http://site.test/shown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame_.reset();
        fake_.engines.setAutoLoad(true);
        if (!c.onlyWindow) openPage("other", true);
        const int undoBefore = frame().sessions().closedPages().size();
        CChildFrame* window = c.showedAPage
                                  ? openPage("shown", true)
                                  : wm().open({.mode = OpenMode::Create, .activate = true});
        window->locked = c.locked;
        auto* engine = dynamic_cast<FakePageEngine*>(&window->view().engine());
        engine->setAutoLoad(false);
        // The address is asked for, and the engine hands its answer to the downloads.
        window->view().navigate(url("file.bin"));
        // Automatic loading is off for this engine, so beginLoad starts the load by hand, and the
        // progress events below drive the frame title.
        ASSERT_TRUE(engine->beginLoad(url("file.bin")));
        engine->raiseProgress(30, 100);
        // While a load runs, the frame title starts with its percentage, here 30 of 100.
        ASSERT_EQ(view_.title, "30%-VelvaneBrowser");
        wm().pageBecameDownload(window);
        // Progress 0 of 0 ends the load after the handover to the downloads.
        engine->raiseProgress(0, 0);
        run();

        EXPECT_EQ(frame().sessions().closedPages().size(), undoBefore);
        if (c.goes) {
            EXPECT_EQ(wm().windowCount(), 1);
            EXPECT_EQ(wm().allWindows().size(), 1u);
            EXPECT_EQ(activeTitle(), "other");
            EXPECT_EQ(view_.title, "other - VelvaneBrowser");
            continue;
        }
        EXPECT_GE(wm().findTab(window), 0);
        EXPECT_EQ(window->view().nav.requestedAddress(), c.addressAfter);
        // A window that stays must have no load in progress, and the percentage must be gone from
        // the frame title.
        EXPECT_LT(window->view().nav.loadProgress(), 0);
        EXPECT_EQ(view_.title.find('%'), std::string::npos) << view_.title;
        EXPECT_EQ(view_.address, c.showedAPage ? c.addressAfter : "");
        // An empty window that stays is a blank one, which the next address reuses.
        if (!c.showedAPage && !c.locked) {
            // Opening an address with no mode reuses the window that stayed blank instead of
            // making a new one.
            EXPECT_EQ(wm().open({.url = url("next")}), window);
        }
    }
}

}  // namespace
}  // namespace velvane
