// Navigation decisions of a page view: BeforeNavigate2, new windows, user input and failed loads.
#include <filesystem>
#include <optional>

#include "WindowManagerFixture.h"
#include "fake/FakePageEngine.h"
#include "navigation/AddressCategory.h"
#include "navigation/CAddressController.h"
#include "navigation/ErrorPage.h"
#include "navigation/ExternalHandOff.h"
#include "navigation/UserInputRecorder.h"
#include "ui/CommandIds.h"
#include "windows/PageEventHooks.h"

namespace velvane {
namespace {

// Casts the window's engine to the fake; this throws std::bad_cast if it is not one.
FakePageEngine& fakeEngine(CChildFrame* window) {
    return dynamic_cast<FakePageEngine&>(window->view().engine());
}

// The view's own decisions, without the features that fill the page hooks.
class NavigationEventsTest : public WindowManagerFixture {
  protected:
    void SetUp() override { isolate(); }
    // Replaces the frame's page hooks with default ones so that only the view's own logic decides,
    // and it is repeated whenever a test builds a fresh frame.
    void isolate() { frame().pageHooks() = PageEventHooks{}; }
    // A left click in the page a moment before the next navigation.
    void clickPage(CChildFrame* window, int x = 5, int y = 7) {
        PageInput input;
        input.kind = PageInput::Kind::ButtonPress;
        input.button = 1;
        input.x = x;
        input.y = y;
        fakeEngine(window).raisePageInput(input);
        input.kind = PageInput::Kind::ButtonRelease;
        fakeEngine(window).raisePageInput(input);
        fake_.clock.advanceMs(100);
    }
    // Raises BeforeNavigate2 with the address and the POST size. It returns the info as the view
    // left it, with cancel set when the view refused the navigation.
    NavigationInfo navigateFrom(CChildFrame* window, const std::string& address,
                                std::size_t postSize = 0) {
        NavigationInfo info;
        info.url = address;
        info.postDataSize = postSize;
        return fakeEngine(window).raiseBeforeNavigate(info);
    }
    // Counts every window the manager holds.
    std::size_t windowCount() { return wm().allWindows().size(); }
};

TEST_F(NavigationEventsTest, BeforeNavigateDecisions) {
    struct Case {
        const char* name;
        std::string address;
        bool locked = false;
        bool clicked = false;
        int ftpOpenType = 0;
        std::string ftpExePath;
        bool control = false;
        std::size_t post = 0;
        std::optional<int> answer;  // the spoofing question and its answer
        // Expected:
        bool cancel = false;
        int newWindows = 0;
        std::string opened;  // handed to the desktop's handler
        std::vector<std::string> spawned;
        bool closing = false;
    };
    const std::string folder = folder_.path() + "/pages";
    std::filesystem::create_directories(folder + "/sub");
    IniTestFolder::put(folder + "/README", "plain text");
    // Each case names only what differs from the defaults. The %01 followed by @ is what raises
    // the spoofing question: refusing cancels and starts closing the view, while accepting lets
    // the navigation go on. A locked tab diverts a clicked link into a new window, except without
    // a click, for a jump within the same page, for a script address in any letter case, or for a
    // POST.
    const std::vector<Case> cases = {
        {.name = "spoofing address refused",
         .address = "http://bank.test%01@evil.test/",
         .answer = MessageBox::IdNo,
         .cancel = true,
         .closing = true},
        {.name = "spoofing address accepted",
         .address = "http://bank.test%01@evil.test/",
         .answer = MessageBox::IdYes},
        {.name = "character 1 without @ asks nothing",
         .address = "http://bank.test\x01.evil.test/"},
        {.name = "link in a locked tab opens a new window",
         .address = "http://site.test/B",
         .locked = true,
         .clicked = true,
         .cancel = true,
         .newWindows = 1},
        {.name = "no click, no diversion", .address = "http://site.test/B", .locked = true},
        {.name = "jump inside the page stays",
         .address = "http://site.test/A#part",
         .locked = true,
         .clicked = true},
        {.name = "script link never diverts",
         .address = "javascript:void(0)",
         .locked = true,
         .clicked = true},
        {.name = "script link in capitals neither",
         .address = "JavaScript:go()",
         .locked = true,
         .clicked = true},
        {.name = "POST stays in the tab",
         .address = "http://site.test/form",
         .locked = true,
         .clicked = true,
         .post = 12},
        {.name = "ftp. with Ctrl opens in the page",
         .address = "ftp.files.test",
         .ftpOpenType = 1,
         .control = true},
        {.name = "file with an extension opens in the page", .address = folder + "/page.htm"},
        {.name = "existing file without extension opens in the page",
         .address = "file://" + folder + "/README"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new frame and default settings, and isolate runs again so the
        // current frame has empty hooks.
        frame_.reset();
        settings_ = AppSettings{};
        isolate();
        fake_.shell.clear();
        settings_.ftpOpenType = c.ftpOpenType;
        settings_.ftpExePath = c.ftpExePath;
        fake_.modifierKeys.setControl(c.control);
        CChildFrame* page = openPage("A");
        page->locked = c.locked;
        // The answer is queued before the navigation, and pendingAnswers being 0 afterwards shows
        // the question was asked.
        if (c.answer) fake_.dialogs.answerMessageBox(*c.answer, "Spoofing");
        if (c.clicked) clickPage(page);
        const std::size_t before = windowCount();

        const NavigationInfo decided = navigateFrom(page, c.address, c.post);

        EXPECT_EQ(decided.cancel, c.cancel);
        EXPECT_EQ(windowCount() - before, static_cast<std::size_t>(c.newWindows));
        if (c.newWindows > 0) {
            // The diverted window is the last one created; it must ask for the link's address and
            // have a tab.
            CChildFrame* opened = wm().allWindows().back().get();
            EXPECT_EQ(opened->view().nav.requestedAddress(), c.address);
            EXPECT_GE(wm().findTab(opened), 0);
        }
        EXPECT_EQ(fake_.shell.opened(),
                  c.opened.empty() ? std::vector<std::string>{} : std::vector{c.opened});
        if (c.spawned.empty()) {
            EXPECT_TRUE(fake_.shell.spawned().empty());
        } else {
            ASSERT_EQ(fake_.shell.spawned().size(), 1u);
            EXPECT_EQ(fake_.shell.spawned()[0].argv, c.spawned);
            EXPECT_EQ(fake_.shell.spawned()[0].workingDir, "/opt/ftp/");
        }
        EXPECT_EQ(page->view().nav.closing(), c.closing);
        EXPECT_EQ(fake_.dialogs.pendingAnswers(), 0u);
        // fake_ lives across cases, so Ctrl is released before the next one.
        fake_.modifierKeys.setControl(false);
    }
}

// A page must not start desktop programs by itself: only what the user typed, or the top page
// right after the user's click, goes outside; a page alone is asked about, a frame refused.
TEST_F(NavigationEventsTest, OnlyTheUsersOwnNavigationsReachDesktopPrograms) {
    // Typed sends the address through the view's navigate first. Clicked has a click 100 ms
    // before. Timer has no recent input. Frame has a click but a navigation that is not top level.
    enum class Start { Typed, Clicked, Timer, Frame };
    struct Case {
        const char* name;
        Start start;
        std::string address;
        std::optional<int> answer;  // to the question whether the page may
        bool cancel = false;
        bool spawned = false;  // the other browser got it
        std::string opened;    // the file manager got it
    };
    const std::string folder = folder_.path() + "/shelf";
    std::filesystem::create_directories(folder);
    const std::string ftp = "ftp://files.test/pub";
    const std::string shell = "shell:startup";
    // FTP that is typed or clicked goes to the other browser at once. From a timer the user is
    // asked and only a yes hands it on, while a frame is refused without asking. A folder opens in
    // the file manager only when typed, a clicked file: folder stays a page, and shell: is
    // cancelled from every start shown.
    const std::vector<Case> cases = {
        {.name = "typed ftp",
         .start = Start::Typed,
         .address = ftp,
         .cancel = true,
         .spawned = true},
        {.name = "clicked ftp",
         .start = Start::Clicked,
         .address = ftp,
         .cancel = true,
         .spawned = true},
        {.name = "timer ftp, allowed",
         .start = Start::Timer,
         .address = ftp,
         .answer = MessageBox::IdYes,
         .cancel = true,
         .spawned = true},
        {.name = "timer ftp, refused",
         .start = Start::Timer,
         .address = ftp,
         .answer = MessageBox::IdNo,
         .cancel = true},
        {.name = "frame ftp", .start = Start::Frame, .address = ftp, .cancel = true},
        {.name = "typed folder",
         .start = Start::Typed,
         .address = folder,
         .cancel = true,
         .opened = folder},
        {.name = "clicked file: folder stays a page",
         .start = Start::Clicked,
         .address = "file://" + folder,
         .cancel = false},
        {.name = "timer folder", .start = Start::Timer, .address = folder, .cancel = true},
        {.name = "clicked shell:", .start = Start::Clicked, .address = shell, .cancel = true},
        {.name = "timer shell:", .start = Start::Timer, .address = shell, .cancel = true},
        {.name = "frame shell:", .start = Start::Frame, .address = shell, .cancel = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame_.reset();
        settings_ = AppSettings{};
        isolate();
        settings_.ftpOpenType = 1;
        settings_.otherBrowser = "/usr/bin/other";
        fake_.shell.clear();
        CChildFrame* page = openPage("A");
        // The 5000 ms wait puts the opening of the page well in the past, so a Timer navigation
        // has no recent input; the clicks of Clicked and Frame come after it.
        fake_.clock.advanceMs(5000);
        NavigationInfo info;
        info.url = c.address;
        if (c.start == Start::Typed) {
            // With auto loading off, the typed navigate only records the request, and the
            // BeforeNavigate2 raised below stands for the engine reporting it.
            fakeEngine(page).setAutoLoad(false);
            page->view().navigate(c.address);
        }
        if (c.start == Start::Clicked || c.start == Start::Frame) clickPage(page);
        info.topLevel = c.start != Start::Frame;
        if (c.answer) fake_.dialogs.answerMessageBox(*c.answer, "files.test");

        EXPECT_EQ(fakeEngine(page).raiseBeforeNavigate(info).cancel, c.cancel);

        EXPECT_EQ(fake_.dialogs.pendingAnswers(), 0u);
        // No question was shown that the case had not answered.
        EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
        EXPECT_EQ(fake_.shell.spawned().size(), c.spawned ? 1u : 0u);
        EXPECT_EQ(fake_.shell.opened(),
                  c.opened.empty() ? std::vector<std::string>{} : std::vector{c.opened});
        if (c.answer == MessageBox::IdNo) {
            // Refused once, the page is not asked again.
            EXPECT_TRUE(fakeEngine(page).raiseBeforeNavigate(info).cancel);
            EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
            EXPECT_TRUE(fake_.shell.spawned().empty());
        }
    }
}

// The typed road and the page's road hand an FTP address to the same program, also for a type
// this program does not know.
TEST_F(NavigationEventsTest, FtpGoesTheSameWayTypedOrFromThePage) {
    settings_.otherBrowser = "/usr/bin/other";
    settings_.ftpExePath = "/opt/ftp/getftp";
    // Types 1 and 3 use otherBrowser and type 2 uses ftpExePath. The typed hand-off is taken
    // first, and its spawn call is compared with the one coming from the page.
    for (const int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        settings_.ftpOpenType = type;
        fake_.shell.clear();
        // The typed road is the address controller's hand-off, and it must accept the address.
        ASSERT_TRUE(frame().address().handOff().take("ftp.files.test"));
        const std::vector<SpawnCall> typed = fake_.shell.spawned();
        fake_.shell.clear();
        // A new page window each round; the click makes the navigation after it count as the
        // user's.
        CChildFrame* page = openPage("A");
        clickPage(page);
        EXPECT_TRUE(navigateFrom(page, "ftp.files.test").cancel);
        ASSERT_EQ(typed.size(), 1u);
        EXPECT_EQ(fake_.shell.spawned(), typed);
        EXPECT_EQ(typed[0].argv[0], type == 2 ? "/opt/ftp/getftp" : "/usr/bin/other");
    }
}

TEST_F(NavigationEventsTest, MiddleClickOnALinkOpensANewPageWindow) {
    // activeNew decides whether the window opened by the middle click becomes the active one.
    for (const bool activeNew : {false, true}) {
        SCOPED_TRACE(activeNew);
        frame_.reset();
        settings_ = AppSettings{};
        isolate();
        settings_.activeNew = activeNew;
        CChildFrame* page = openPage("A", true);
        const std::size_t before = windowCount();
        NavigationInfo info;
        info.url = "http://site.test/B";
        // A user gesture with mouse button 2 is a middle click on a link. It is cancelled in the
        // page and opened in a new window once the posted tasks run.
        info.userGesture = true;
        info.mouseButton = 2;
        EXPECT_TRUE(fakeEngine(page).raiseBeforeNavigate(info).cancel);
        run();
        ASSERT_EQ(windowCount(), before + 1);
        CChildFrame* opened = wm().allWindows().back().get();
        EXPECT_EQ(opened->view().nav.requestedAddress(), "http://site.test/B");
        EXPECT_GE(wm().findTab(opened), 0);
        EXPECT_EQ(wm().activeWindow() == opened, activeNew);
        EXPECT_EQ(fakeEngine(page).navigations().size(), 1u) << "the page itself stays";
        // A script link or a POST stays where it is.
        info.url = "javascript:go()";
        // userGesture and mouseButton are still set here, so the script address alone keeps the
        // navigation in the page.
        EXPECT_FALSE(fakeEngine(page).raiseBeforeNavigate(info).cancel);
        info.url = "http://site.test/form";
        info.postDataSize = 3;
        // The same holds for a POST, still with the middle button.
        EXPECT_FALSE(fakeEngine(page).raiseBeforeNavigate(info).cancel);
        EXPECT_EQ(windowCount(), before + 1);
    }
}

TEST_F(NavigationEventsTest, AcceptedSpoofingAddressIsReportedAsRequested) {
    CChildFrame* page = openPage("A");
    fake_.dialogs.answerMessageBox(MessageBox::IdYes);
    // The question is answered yes, so the navigation goes on to the spoofing address.
    navigateFrom(page, "http://bank.test%01@evil.test/");
    // The engine then reports the host it really reached, yet the view keeps reporting the address
    // that was requested.
    fakeEngine(page).setLocation("http://evil.test/", "");
    EXPECT_EQ(page->view().location(), "http://bank.test%01@evil.test/");
}

TEST_F(NavigationEventsTest, DivertedLinkAskedAgainWithinTheBoundIsCancelledSilently) {
    CChildFrame* page = openPage("A");
    page->locked = true;
    clickPage(page);
    // In a locked tab with a recent click, the link is diverted into a new window.
    ASSERT_TRUE(navigateFrom(page, "http://site.test/B").cancel);
    const std::size_t after = windowCount();
    // 200 ms later, still within the bound and with no new click, the same address is cancelled
    // again but opens no second window.
    fake_.clock.advanceMs(200);
    EXPECT_TRUE(navigateFrom(page, "http://site.test/B").cancel);
    EXPECT_EQ(windowCount(), after);
    // Once the bound has passed, a click makes it a new link again.
    fake_.clock.advanceMs(2000);
    clickPage(page);
    EXPECT_TRUE(navigateFrom(page, "http://site.test/B").cancel);
    EXPECT_EQ(windowCount(), after + 1);
    // With the duplicate popup filter, a link to a page already open goes to its tab.
    CChildFrame* showingB = wm().allWindows()[1].get();
    // duplicateTest returns the tab index of the page already showing B, or -1 for none.
    frame().pageHooks().duplicateTest = [&](const std::string& address, const CChildFrame*) {
        return address == "http://site.test/B" ? wm().findTab(showingB) : -1;
    };
    fake_.clock.advanceMs(2000);
    clickPage(page);
    EXPECT_TRUE(navigateFrom(page, "http://site.test/B").cancel);
    EXPECT_EQ(windowCount(), after + 1);
    // The diversion activates the existing tab instead of opening another window.
    EXPECT_EQ(wm().activeWindow(), showingB);
}

TEST_F(NavigationEventsTest, DivertedWindowTakesTheOpenRequestAndTheDownloadControl) {
    CChildFrame* page = openPage("A");
    // Both the download control and the open-in-new request are set on the opening page before the
    // click.
    page->view().nav.adjustDownloadControl(DownloadControl::Images);
    page->view().nav.requestOpenInNew(OpenInNew::Open | OpenInNew::Background);
    clickPage(page);
    // The tab is not locked; the open-in-new request is what diverts this link.
    navigateFrom(page, "http://site.test/B");
    CChildFrame* opened = wm().allWindows().back().get();
    ASSERT_NE(opened, page);
    EXPECT_EQ(opened->view().nav.downloadControl(), DownloadControl::Images);
    EXPECT_EQ(fakeEngine(opened).downloadControl(), DownloadControl::Images);
    EXPECT_FALSE(opened->view().nav.popup());
    // Background was requested, so A is still the active tab.
    EXPECT_EQ(activeTitle(), "A");
    // The diversion uses up the request.
    EXPECT_EQ(page->view().nav.openInNewRequest(), 0);
}

TEST_F(NavigationEventsTest, TargetNameReusesTheWindowOpenedUnderIt) {
    CChildFrame* named = openPage("A");
    NavigationInfo first;
    first.url = "http://site.test/A2";
    first.targetFrame = "results";
    // The first navigation into target results gives this window the frame name results.
    fakeEngine(named).raiseBeforeNavigate(first);
    ASSERT_EQ(named->view().nav.frameName(), "results");
    // A window the engine has just made for the same target gives way to it.
    CChildFrame* fresh = wm().open({.mode = OpenMode::Create});
    NavigationInfo second;
    second.url = "http://site.test/C";
    second.targetFrame = "results";
    // Instead of loading, the fresh window cancels, starts closing, and passes the address to the
    // named window.
    EXPECT_TRUE(fakeEngine(fresh).raiseBeforeNavigate(second).cancel);
    EXPECT_TRUE(fresh->view().nav.closing());
    EXPECT_EQ(fakeEngine(named).navigations().back().url, "http://site.test/C");
    run();
    // findTab gives -2 for a window that has no tab, as in the popup test below.
    EXPECT_EQ(wm().findTab(fresh), -2);
}

TEST_F(NavigationEventsTest, HiddenPopupWhoseFirstNavigationIsCancelledNeverGetsATab) {
    openPage("A");
    CChildFrame* page = tab("A");
    // The duplicate check refuses the popup's address; the engine then reports its cancelled
    // page, which closes the window.
    frame().pageHooks().duplicateCheck = [](CFixedHtmlView& view, const std::string& address) {
        view.nav.block(address, view.nav.loadProgress());
        return true;
    };
    FakePageEngine* popup = fakeEngine(page).simulateNewWindow("http://ads.test/pop", false, false);
    ASSERT_NE(popup, nullptr);
    CChildFrame* window = wm().windowOf(*popup);
    ASSERT_TRUE(window->view().nav.popup());
    // The pages the frame view has been given so far; a popup that never got a tab must add none.
    const std::size_t pagesShown = view_.pages.size();

    // The blocked address refuses the first load. The window has no tab yet, and it does not start
    // closing until the engine reports the cancelled navigation.
    EXPECT_FALSE(popup->beginLoad("http://ads.test/pop"));
    EXPECT_EQ(wm().findTab(window), -2);
    EXPECT_FALSE(window->view().nav.closing());
    popup->raiseNavigateComplete("about:NavigationCanceled");
    EXPECT_TRUE(window->view().nav.closing());
    // The close runs as a posted task, leaving only page A.
    run();
    EXPECT_EQ(wm().allWindows().size(), 1u);
    EXPECT_EQ(view_.pages.size(), pagesShown);
    EXPECT_EQ(order(), (std::vector<std::string>{"A"}));
}

TEST_F(NavigationEventsTest, AllowedPopupIsShownWithItsTabOnItsFirstNavigation) {
    CChildFrame* page = openPage("A");
    fake_.engines.setPageTitle("http://site.test/pop", "Pop");
    // This popup is allowed. On its first navigation it gets a tab and is shown at once, with
    // nothing left pending, and it keeps page A's tab as its opener.
    FakePageEngine* popup = fakeEngine(page).simulateNewWindow("http://site.test/pop", true);
    ASSERT_NE(popup, nullptr);
    CChildFrame* window = wm().windowOf(*popup);
    EXPECT_TRUE(window->view().nav.popup());
    EXPECT_GE(wm().findTab(window), 0);
    EXPECT_FALSE(window->view().nav.pendingShow());
    EXPECT_EQ(window->view().openerIndex, wm().findTab(page));
}

TEST_F(NavigationEventsTest, NavigateGoesThroughTheWebProxyRewrite) {
    struct Case {
        const char* name;
        bool rewrites;
        bool proxyOnly;
        const char* loaded;  // nullptr: nothing loaded
    };
    const Case cases[] = {
        {"no web proxy", false, false, "http://site.test/B"},
        {"no web proxy, proxy only", false, true, nullptr},
        {"rewritten", true, false, "http://proxy.test/?u=http://site.test/B"},
        {"rewritten, proxy only", true, true, "http://proxy.test/?u=http://site.test/B"},
    };
    CChildFrame* page = openPage("A");
    // With auto loading off, the engine only records navigations and the load stays Idle.
    fakeEngine(page).setAutoLoad(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook captures the current case and is replaced every round before navigate runs.
        frame().pageHooks().pending.webProxyRewrite = [&](CFixedHtmlView&,
                                                          const std::string& address) {
            return c.rewrites ? std::optional("http://proxy.test/?u=" + address) : std::nullopt;
        };
        fakeEngine(page).clearRecords();
        NavigateRequest request;
        request.url = "http://site.test/B";
        page->view().navigate(request, c.proxyOnly);
        // The requested address stays the one asked for, even when the engine loads the rewritten
        // one.
        EXPECT_EQ(page->view().nav.requestedAddress(), "http://site.test/B");
        EXPECT_TRUE(page->view().nav.programNavigation());
        EXPECT_EQ(page->view().nav.loadProgress(), Progress::Idle);
        // With proxyOnly set and no rewrite nothing is loaded. With a rewrite, the rewritten
        // address loads whether or not proxyOnly is set.
        if (c.loaded) {
            ASSERT_EQ(fakeEngine(page).navigations().size(), 1u);
            EXPECT_EQ(fakeEngine(page).navigations()[0].url, c.loaded);
        } else {
            EXPECT_TRUE(fakeEngine(page).navigations().empty());
        }
    }
}

TEST_F(NavigationEventsTest, ForbiddenNavigationIsCancelled) {
    CChildFrame* page = openPage("A");
    // One toggle after opening leaves navigation forbidden.
    page->view().nav.toggleForbidNavigation();
    EXPECT_TRUE(navigateFrom(page, "http://site.test/B").cancel);
}

TEST_F(NavigationEventsTest, PageInputIsRecordedForTheNewWindowDecisions) {
    CChildFrame* page = openPage("A");
    NavigationState& nav = page->view().nav;
    struct Case {
        const char* name;
        PageInput input;
        bool killAutoWin;
        bool consumed;
        int posted;  // command posted to the main frame
        bool userInput;
        int allowance;
        bool timeRecorded;
    };
    auto input = [](PageInput::Kind kind, int button = 0, bool inTextField = false) {
        PageInput each;
        each.kind = kind;
        each.button = button;
        each.x = 40;
        each.y = 30;
        each.inTextField = inTextField;
        return each;
    };
    using K = PageInput::Kind;
    // With killAutoWin on, Enter and a left press count as user input and use up the allowed
    // window. A middle press uses the window up without counting as input, and a right press keeps
    // it. With killAutoWin off, a left press counts nothing, while a left release counts and keeps
    // the window.
    const Case cases[] = {
        {"Enter", input(K::EnterDown), true, false, 0, true, 0, true},
        {"left press", input(K::ButtonPress, 1), true, false, 0, true, 0, true},
        {"left press, nothing asks for it", input(K::ButtonPress, 1), false, false, 0, false, 1,
         false},
        {"right press", input(K::ButtonPress, 3), true, false, 0, false, 1, false},
        {"middle press", input(K::ButtonPress, 2), true, false, 0, false, 0, false},
        {"left release", input(K::ButtonRelease, 1), false, false, 0, true, 1, true},
        {"Ctrl+Left", input(K::CtrlLeft), true, true, cmd::PreviousWindow, false, 1, false},
        {"Ctrl+Right", input(K::CtrlRight), true, true, cmd::NextWindow, false, 1, false},
        {"Ctrl+Right in a text field", input(K::CtrlRight, 0, true), true, false, 0, false, 1,
         false},
    };
    std::vector<int> posted;
    frame().commands().registerCommand(cmd::PreviousWindow,
                                       [&] { posted.push_back(cmd::PreviousWindow); });
    frame().commands().registerCommand(cmd::NextWindow, [&] { posted.push_back(cmd::NextWindow); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.killAutoWin = c.killAutoWin;
        // Before each input: a window allowed, no input counted.
        nav.recordRightPress(0);
        nav.expireUserInput();
        posted.clear();

        // Ctrl+Left and Ctrl+Right outside a text field are consumed and post the window commands
        // to the main frame, which run() delivers.
        EXPECT_EQ(fakeEngine(page).raisePageInput(c.input), c.consumed);
        run();
        EXPECT_EQ(posted, c.posted ? std::vector{c.posted} : std::vector<int>{});
        EXPECT_EQ(nav.userInput(), c.userInput);
        EXPECT_EQ(nav.newWindowAllowance(), c.allowance);
        EXPECT_EQ(nav.userInputTime() != 0, c.timeRecorded);
    }
    // The last input in the table was made at (40, 30); the view keeps its x and the frame's
    // chrome keeps its y.
    EXPECT_EQ(nav.clickX(), 40);
    EXPECT_EQ(frame().chrome().lastPageY(), 30);
    // A right press is what allows the window.
    settings_.killAutoWin = 1;
    // From an allowance of 0, a right press alone with killAutoWin on grants one window.
    nav.clearNewWindowAllowance();
    fakeEngine(page).raisePageInput(input(K::ButtonPress, 3));
    EXPECT_EQ(nav.newWindowAllowance(), 1);
}

TEST(UserInputRecorderTest, PopupBoundCountsFromTheLastInput) {
    NavigationState nav;
    // A bound of 120 spans 1,200,000 time units. After input at 5,000,000, 6,199,999 is inside the
    // bound, while 6,200,000, exactly at it, is outside, and so is the same instant. With 160,
    // 1,500,000 later is inside 1,600,000.
    EXPECT_FALSE(UserInputRecorder::withinBound(nav, 5'000'000, 120));  // never any input
    nav.recordUserInput(5'000'000);
    EXPECT_FALSE(UserInputRecorder::withinBound(nav, 5'000'000, 120));
    EXPECT_TRUE(UserInputRecorder::withinBound(nav, 6'199'999, 120));
    EXPECT_FALSE(UserInputRecorder::withinBound(nav, 6'200'000, 120));
    EXPECT_TRUE(UserInputRecorder::withinBound(nav, 6'500'000, 160));
}

TEST(AddressCategoryTest, CategoriesAndTheDownloadControlTheyCall) {
    struct Category {
        const char* address;
        int category;
    };
    // A web address is Internet only with a / after the host; localhost, a numeric loopback
    // address and a dotless name are Near. A script address that carries an embedded web address
    // after a character 1 counts as Internet, and a plain one as Near.
    const Category categories[] = {
        {"about:blank", AddressCategory::Blank},
        {"res://ieframe.dll/x.htm", AddressCategory::Blank},
        {"file:///home/a.htm", AddressCategory::LocalFile},
        {"C:\\pages\\a.htm", AddressCategory::LocalFile},
        {"/home/a.htm", AddressCategory::LocalFile},
        {"http://www.example.test/", AddressCategory::Internet},
        {"http://www.example.test", AddressCategory::Near},  // no "/" after the host
        {"http://localhost/x.htm", AddressCategory::Near},
        {"127.0.0.1/a.b/c", AddressCategory::Near},
        {"intranet", AddressCategory::Near},
        {"javascript:\x01xhttp://www.example.test/", AddressCategory::Internet},
        {"javascript:void(0)", AddressCategory::Near},
    };
    for (const Category& c : categories) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(AddressCategory::of(c.address), c.category);
    }

    using Change = AddressCategory::Change;
    struct Adjustment {
        int downAll;
        const char* requested;
        const char* address;
        Change change;
    };
    // With downAll 1, leaving a local file for the web restores the saved flags, but leaving
    // localhost for the web changes nothing; with downAll 2 that localhost case restores. Local
    // files get the full flags under both 1 and 2. Localhost gets them only under 2, and under 1 a
    // localhost page restores the saved flags.
    const Adjustment adjustments[] = {
        {1, "file:///a.htm", "http://www.example.test/", Change::RestoreSaved},
        {1, "http://localhost/a", "http://www.example.test/", Change::None},
        {2, "http://localhost/a", "http://www.example.test/", Change::RestoreSaved},
        {1, "file:///a.htm", "http://localhost/a", Change::RestoreSaved},
        {2, "file:///a.htm", "http://localhost/a", Change::None},
        {1, "http://www.example.test/", "C:\\a.htm", Change::FullLocal},
        {1, "C:\\a.htm", "C:\\a.htm", Change::FullLocal},
        {2, "http://localhost/a", "http://localhost/a", Change::FullLocal},
        {1, "http://localhost/a", "http://localhost/a", Change::RestoreSaved},
        {1, "about:blank", "about:blank", Change::RestoreSaved},
        // One address a prefix of the other counts as the same page.
        {1, "http://www.example.test/", "http://www.example.test/more", Change::RestoreSaved},
    };
    for (const Adjustment& a : adjustments) {
        SCOPED_TRACE(std::string(a.requested) + " -> " + a.address);
        // The fourth argument is the normalised address, so drive paths reach the check as file:
        // URLs.
        EXPECT_EQ(AddressCategory::downloadControlChange(a.downAll, a.requested, a.address,
                                                         AddressCategory::normalised(a.address)),
                  a.change);
    }
    EXPECT_EQ(AddressCategory::normalised("C:\\pages\\a.htm"), "file:///C:/pages/a.htm");
}

TEST_F(NavigationEventsTest, LocalPagesGetTheFullFlagsAndTheWebGetsTheSavedOnesBack) {
    settings_.downAll = 1;
    CChildFrame* page = openPage("A");
    NavigationState& nav = page->view().nav;
    // NoScripts is the saved flag set, and adoptAddress makes the local file the page's current
    // address before the navigations.
    nav.initDownloadControl(DownloadControl::NoScripts);
    nav.adoptAddress("file:///home/a.htm");
    navigateFrom(page, "file:///home/a.htm");
    // With downAll 1 and a local file, the full local flags replace the saved ones.
    EXPECT_EQ(nav.downloadControl(), AddressCategory::kFullLocalFlags);
    navigateFrom(page, "http://www.example.test/");
    EXPECT_EQ(nav.downloadControl(), DownloadControl::NoScripts);
    // Going to the web restores NoScripts in the view and passes it on to the engine.
    EXPECT_EQ(fakeEngine(page).downloadControl(), DownloadControl::NoScripts);
}

TEST(ErrorPageTest, ValuesAreEscapedAndNeverExpandedTwice) {
    // Each placeholder is replaced once with its escaped value. The {{reason}} inside the URL
    // value is not expanded again, and the unknown {{x}} is left as it is.
    const std::string page =
        ErrorPage::fill("<a href=\"{{failed_url}}\">{{failed_url}}</a>{{reason}}{{x}}",
                        "http://a.test/?q=\"><script>'{{reason}}", "Bad & <worse>");
    // Escaping turns a double quote into &quot;, > into &gt;, < into &lt;, ' into &#39; and & into
    // &amp;.
    EXPECT_EQ(page,
              "<a href=\"http://a.test/?q=&quot;&gt;&lt;script&gt;&#39;{{reason}}\">"
              "http://a.test/?q=&quot;&gt;&lt;script&gt;&#39;{{reason}}</a>"
              "Bad &amp; &lt;worse&gt;{{x}}");
}

TEST_F(NavigationEventsTest, FailedLoadShowsOurErrorPageAndKeepsTheAddress) {
    std::filesystem::create_directories(paths_.resourceFolder);
    // When a load fails, the view fills error.htm from the resource folder.
    IniTestFolder::put(paths_.resourceFolder + "error.htm",
                       "<p>{{failed_url}}</p><p>{{reason}}</p>");
    CChildFrame* page = openPage("A");
    // The failed address is escaped inside the error page, while the engine's location and the
    // view's requested address keep it unescaped.
    fakeEngine(page).simulateFailure("http://down.test/<x>", "Could not connect");
    EXPECT_EQ(fakeEngine(page).errorPageHtml(),
              "<p>http://down.test/&lt;x&gt;</p><p>Could not connect</p>");
    EXPECT_EQ(fakeEngine(page).locationUrl(), "http://down.test/<x>");
    EXPECT_EQ(page->view().nav.requestedAddress(), "http://down.test/<x>");
}

}  // namespace
}  // namespace velvane
