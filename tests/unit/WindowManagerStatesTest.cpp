// Activation with protected windows, the tab states and the page area's arrangement.
#include "WindowManagerFixture.h"
#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "pagedata/JsonStrings.h"
#include "ui/CommandIds.h"
#include "windows/WindowCommands.h"

namespace velvane {
namespace {

using PageState = IFrameView::PageState;
using PageArrangement = IFrameView::PageArrangement;

// Adds a helper that protects a tab by password.
class WindowManagerStatesTest : public WindowManagerFixture {
  protected:
    void protect(const std::string& title, const std::string& password) {
        CChildFrame* window = tab(title);
        window->isProtected = true;
        window->protectPassword = password;
        // The fields are set directly, so the manager is told of one more protected window to keep
        // its count in step.
        wm().onProtectedChanged(+1);
    }
};

TEST_F(WindowManagerStatesTest, AProtectedTabAsksItsPasswordWithThePageHidden) {
    openPages({"A", "B", "C"});
    protect("B", "pw");
    IPageEngine* engineB = &tab("B")->view().engine();
    bool hiddenWhileAsked = false;
    // The callback runs while a dialog is open. It records whether B's content was hidden while
    // the password was asked.
    fake_.dialogs.setWhileOpen([&](const DialogQuestion& question) {
        if (question.kind == DialogKind::Password)
            hiddenWhileAsked = view_.hiddenContent.count(engineB) == 1;
    });
    fake_.dialogs.answerPassword(std::string("pw"));
    activate("B");
    EXPECT_TRUE(hiddenWhileAsked);
    // Once the right password is given, no page content stays hidden.
    EXPECT_TRUE(view_.hiddenContent.empty());
    EXPECT_EQ(activeTitle(), "B");
    EXPECT_EQ(selectedTitle(), "B");
}

// A wrong password also shows the PasswordIncorrect message, while a cancel shows nothing. In both
// cases activation moves past B to C, and B asks again when it is chosen next.
TEST_F(WindowManagerStatesTest, AWrongOrCancelledPasswordActivatesTheNextTab) {
    struct Case {
        std::optional<std::string> answer;
        bool message;
    };
    for (const Case& c : {Case{std::string("wrong"), true}, Case{std::nullopt, false}}) {
        SCOPED_TRACE(c.answer ? "wrong" : "cancelled");
        frame_.reset();
        openPages({"A", "B", "C"});
        protect("B", "pw");
        fake_.dialogs.answerPassword(c.answer);
        if (c.message)
            fake_.dialogs.answerMessageBox(MessageBox::IdOk, str(ids::PasswordIncorrect));
        activate("B");
        EXPECT_EQ(activeTitle(), "C");
        EXPECT_EQ(selectedTitle(), "C");
        EXPECT_TRUE(view_.hiddenContent.empty());
        // Asked again the next time it is chosen.
        fake_.dialogs.answerPassword(std::string("pw"));
        activate("B");
        EXPECT_EQ(activeTitle(), "B");
    }
}

// When every tab is protected and the password is refused, there is no tab to fall back to. A
// blank page is opened and activated, and the address bar gets focus once.
TEST_F(WindowManagerStatesTest, WhenEveryTabIsProtectedARefusalOpensABlankPage) {
    openPages({"A", "B"});
    protect("A", "one");
    protect("B", "two");
    fake_.dialogs.answerPassword(std::nullopt);
    activate("B");
    ASSERT_EQ(wm().windowCount(), 3);
    EXPECT_EQ(activeTitle(), "about:blank");
    EXPECT_EQ(selectedTitle(), "about:blank");
    EXPECT_EQ(view_.addressFocusCount, 1);
    EXPECT_EQ(settings_.activeNew, 0);
}

TEST_F(WindowManagerStatesTest, ProtectingRemembersThePasswordOnlyWhenAsked) {
    openPages({"A", "B"});
    activate("A");
    fake_.dialogs.answerPassword(std::string("secret"));
    // Ticking remember keeps the password for the next protect dialog.
    fake_.dialogs.answerRemember(true);
    command(cmd::ProtectTab);
    EXPECT_TRUE(tab("A")->isProtected);
    EXPECT_EQ(wm().protectedCount(), 1);
    EXPECT_EQ(tab("A")->view().tabIcon, TabIcon::Protected);
    EXPECT_TRUE(frame().commands().isChecked(cmd::ProtectTab));

    // The tab menu's command on B starts with the remembered password.
    fake_.dialogs.answerPassword(std::string("secret"));
    fake_.dialogs.answerRemember(false);
    wm().setContext(1, 1);
    command(cmd::ProtectTabContext);
    // The second dialog starts with the remembered password, and its remember box is ticked.
    EXPECT_EQ(fake_.dialogs.questions().back().initial, "secret");
    EXPECT_TRUE(fake_.dialogs.questions().back().remember);
    EXPECT_EQ(wm().protectedCount(), 2);

    // Unchecked, the next dialog starts empty; a wrong password leaves the protection.
    fake_.dialogs.answerPassword(std::string("guess"));
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, str(ids::PasswordIncorrect));
    command(cmd::ProtectTab);
    // The third dialog starts empty because remember was unticked in the second. A wrong password
    // shows a message and leaves A protected.
    EXPECT_EQ(fake_.dialogs.questions()[2].initial, "");
    EXPECT_TRUE(tab("A")->isProtected);

    fake_.dialogs.answerPassword(std::string("secret"));
    command(cmd::ProtectTab);
    // Protecting an already protected tab with the right password removes the protection, the icon
    // and one from the count.
    EXPECT_FALSE(tab("A")->isProtected);
    EXPECT_EQ(wm().protectedCount(), 1);
    EXPECT_EQ(tab("A")->view().tabIcon, TabIcon::None);
}

TEST_F(WindowManagerStatesTest, LockAndMarkShowTheirIconsAndGiveTheOldOneBack) {
    openPages({"A", "B"});
    CTabBar::TextOptions options = wm().tabs().textOptions();
    options.showRead = true;
    wm().tabs().setTextOptions(options);
    // With showRead on, leaving A and coming back gives it the Read icon, which the lock and mark
    // icons replace and then give back.
    activate("B");
    activate("A");
    CChildFrame* a = tab("A");
    ASSERT_EQ(a->view().tabIcon, TabIcon::Read);

    command(cmd::LockTab);
    EXPECT_TRUE(a->locked);
    EXPECT_EQ(wm().tabs().icon(0), TabIcon::Locked);
    command(cmd::LockTab);
    EXPECT_EQ(wm().tabs().icon(0), TabIcon::Read);

    command(cmd::MarkTab);
    EXPECT_EQ(a->view().tabIcon, TabIcon::Marked);
    EXPECT_TRUE(frame().commands().isChecked(cmd::MarkTab));
    // A navigation that replaced the icon took the mark: the next toggle marks again.
    wm().setTabIcon(*a, TabIcon::Started);
    EXPECT_FALSE(frame().commands().isChecked(cmd::MarkTab));
    command(cmd::MarkTab);
    EXPECT_TRUE(a->marked);
    EXPECT_EQ(a->view().tabIcon, TabIcon::Marked);
    command(cmd::MarkTab);
    EXPECT_EQ(a->view().tabIcon, TabIcon::Started);

    // A protected window cannot be locked.
    protect("B", "pw");
    // A protected window cannot be locked.
    wm().toggleLock(tab("B"));
    EXPECT_FALSE(tab("B")->locked);
}

TEST_F(WindowManagerStatesTest, MarkAlikeFixedTitleAndForbidAutoNavigate) {
    openPages({"A", "B", "C"});
    activate("A");
    // The URL prompt starts with the active page's address, and "/B" matches only B's address.
    fake_.dialogs.answerInput(std::string("/B"), str(ids::InputUrlPrompt));
    command(cmd::MarkAlikeUrlTabs);
    EXPECT_EQ(fake_.dialogs.questions().back().initial, url("A"));
    EXPECT_TRUE(tab("B")->marked);
    EXPECT_FALSE(tab("A")->marked);

    fake_.dialogs.answerInput(std::string("Mine"), str(ids::InputTitlePrompt));
    // Tab 2 is the context tab and the command comes from the tab menu, so only C gets the fixed
    // title.
    wm().setContext(2, 1);
    command(cmd::FixedTitle);
    EXPECT_EQ(wm().tabWindow(2)->fixedTitle, "Mine");
    EXPECT_EQ(wm().tabs().item(2).text, "Mine");
    EXPECT_EQ(wm().tabWindow(0)->fixedTitle, "");

    // With Shift held, the fixed title goes to every tab, and the frame title shows it for the
    // active one.
    fake_.modifierKeys.setShift(true);
    fake_.dialogs.answerInput(std::string("All"));
    command(cmd::FixedTitle);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(wm().tabWindow(i)->fixedTitle, "All");
    EXPECT_EQ(view_.title, "All - VelvaneBrowser");

    command(cmd::ForbidAutoNavigate);
    EXPECT_TRUE(tab("A")->view().nav.forbidNavigation());
    EXPECT_TRUE(frame().commands().isChecked(cmd::ForbidAutoNavigate));
}

// Cascade leaves the windows as restored frames, and windows opened afterwards are frames too.
// Minimising one gives the mixed state. A maximise request from one page maximises all of them,
// and later windows as well.
TEST_F(WindowManagerStatesTest, ArrangingSetsTheMaximiseStateAndIsRefusedWhileProtected) {
    openPages({"A", "B", "C"});
    EXPECT_EQ(wm().maximizeState(), CWindowManager::Maximized);
    command(cmd::Cascade);
    EXPECT_EQ(view_.arrangements, std::vector<PageArrangement>{PageArrangement::Cascade});
    EXPECT_EQ(wm().maximizeState(), CWindowManager::Arranged);
    EXPECT_EQ(view_.pageStates[&tab("A")->view().engine()], PageState::Restored);

    // A window opened now is a frame like the others.
    openPage("D");
    EXPECT_EQ(view_.pageStates[&tab("D")->view().engine()], PageState::Restored);
    EXPECT_EQ(wm().maximizeState(), CWindowManager::NotMaximized);

    command(cmd::MinimizeWindow);
    EXPECT_EQ(view_.pageStates[&wm().activeWindow()->view().engine()], PageState::Minimized);
    EXPECT_EQ(wm().maximizeState(), CWindowManager::RestoredOrMinimized);

    // The frame's maximise button maximises them all, and new windows with them.
    wm().onPageStateRequested(tab("B")->view().engine(), PageState::Maximized);
    EXPECT_EQ(wm().maximizeState(), CWindowManager::Maximized);
    openPage("E");
    EXPECT_EQ(view_.pageStates[&tab("E")->view().engine()], PageState::Maximized);

    protect("B", "pw");
    // While any window is protected, each arrangement command is refused with a message. Only the
    // first Cascade is recorded, and the state stays maximised.
    for (int id : {cmd::Cascade, cmd::TileHorizontally, cmd::TileVertically, cmd::RestoreWindow,
                   cmd::MinimizeWindow}) {
        fake_.dialogs.answerMessageBox(MessageBox::IdOk, str(ids::ProtectedWindowsBlockArrange));
        command(id);
    }
    EXPECT_EQ(view_.arrangements.size(), 1u);
    EXPECT_EQ(wm().maximizeState(), CWindowManager::Maximized);
}

TEST_F(WindowManagerStatesTest, TheStoredStateOpensFramesWhenItIsZero) {
    settings_.pageMax = 0;
    openPages({"A"});
    EXPECT_EQ(view_.pageStates[&tab("A")->view().engine()], PageState::Restored);
    frame_.reset();
    settings_.pageMax = 3;  // anything above 0 counts as maximised
    openPages({"A"});
    EXPECT_EQ(view_.pageStates[&tab("A")->view().engine()], PageState::Maximized);
}

TEST_F(WindowManagerStatesTest, SwitchingAndTheNewCommands) {
    openPages({"A", "B", "C"});
    command(cmd::PreviousWindow);
    // PreviousWindow from the first tab wraps to the last, and NextWindow from the last wraps to
    // the first.
    EXPECT_EQ(activeTitle(), "C");  // wraps to the last
    command(cmd::NextWindow);
    EXPECT_EQ(activeTitle(), "A");
    command(cmd::ActivateTab2);
    EXPECT_EQ(activeTitle(), "B");

    // Ctrl+N runs the New submenu's entry at the NewWindow position: 8 is "Current Page".
    settings_.newWindow = 8;
    CChildFrame* original = tab("B");
    fake_.engines.setPageTitle(url("B"), "B");
    command(cmd::NewWindow);
    EXPECT_EQ(wm().windowCount(), 4);
    EXPECT_EQ(activeTitle(), "B");
    EXPECT_NE(wm().activeWindow(), original);
    settings_.newWindow = 1;  // a separator does nothing
    command(cmd::NewWindow);
    EXPECT_EQ(wm().windowCount(), 4);
    // newSubmenuCommand maps a New submenu position to its command. It returns 0 past the last
    // entry, at 11, and for separators, which is why newWindow 1 opened nothing.
    EXPECT_EQ(WindowCommands::newSubmenuCommand(0), cmd::BlankPage);
    EXPECT_EQ(WindowCommands::newSubmenuCommand(10), cmd::CurrentRootPage);
    EXPECT_EQ(WindowCommands::newSubmenuCommand(11), 0);

    // Selected Text opens the page's selection as an address.
    dynamic_cast<FakePageEngine&>(wm().activeWindow()->view().engine())
        .setScriptResult("getSelection", true, "\"http://site.test/\\u0053el\"");
    command(cmd::SelectedText);
    EXPECT_EQ(activeTitle(), "http://site.test/Sel");
}

// Script results as the window commands read them: the string, or "" for anything else.
std::string jsonText(const std::string& json) {
    // parseString gives no value for a result that is not a well-formed JSON string, and this maps
    // it to "".
    return json_strings::parseString(json).value_or("");
}

TEST(WindowCommandsTest, ScriptResultsAreReadAsJsonStrings) {
    EXPECT_EQ(jsonText("\"a\\\"b\\\\c\\n\""), "a\"b\\c\n");
    EXPECT_EQ(jsonText("\"\\u00e9\\ud83d\\ude00\""), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(jsonText("null"), "");
    EXPECT_EQ(jsonText("\"broken\\\""), "");
    EXPECT_EQ(jsonText("\"\\u12\""), "");
}

}  // namespace
}  // namespace velvane
