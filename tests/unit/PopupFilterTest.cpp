/*
 * Tests the popup decisions of PopupFilter through AdFilterFixture. Each test opens a page and
 * stages clicks, load progress, links and settings_ on its NavigationState and the fake engine. It
 * then calls newWindow, deferredCheck, listCheck, duplicateCheck or duplicateTest. The checks
 * cover the cancel flag, the adopted engine and its window's state, filteredCount, sounds and the
 * output collector. run() processes queued work before closes or output lines are checked.
 * PopupTiming's clock arithmetic and address test are covered at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "AdFilterFixture.h"
#include "filters/FilterLists.h"

namespace velvane {
namespace {

class PopupFilterTest : public AdFilterFixture {};

// Marks a case that stages no click at all.
constexpr int kNever = -1;

TEST_F(PopupFilterTest, NewWindowDecisions) {
    // One row per new-window request; fields left out keep the defaults, so each row names only
    // what sets it apart from an ordinary fresh click.
    const struct {
        const char* name;
        int inputMsAgo;  // kNever: no left click or Enter since the page loaded
        // -1 stands for a page whose load has not started; such a page lets an older click through
        // unless the engine is busy.
        int loadProgress = 100;
        bool busy = false;
        const char* linkAtClick = "";
        // 1 stages a right press before the request; the allowance it gives stays at 1 after the
        // window opens (allowanceAfter).
        int allowance = 0;
        bool programScript = false;
        bool gesture = false;  // the engine's user-gesture flag of the new window
        // With a right-press allowance, filterRefresh = 1 opens the window only when the last page
        // press at (300, 40) lies on a link, and a script link is enough.
        int filterRefresh = 0;
        const char* linkAtLastPoint = "";
        int killPop = 1;
        int killAutoWin = 1;
        bool opened;
        int allowanceAfter = 0;
    } cases[] = {
        {.name = "click within the bound", .inputMsAgo = 500, .opened = true},
        {.name = "click right at the bound", .inputMsAgo = 1200, .opened = true},
        {.name = "click beyond the bound", .inputMsAgo = 2000, .opened = false},
        {.name = "link under an older click",
         .inputMsAgo = 2000,
         .linkAtClick = "http://site.test/next",
         .opened = true},
        {.name = "javascript link under an older click",
         .inputMsAgo = 2000,
         .linkAtClick = "javascript:open()",
         .opened = false},
        {.name = "link under a click four seconds ago",
         .inputMsAgo = 4000,
         .linkAtClick = "http://site.test/next",
         .opened = false},
        {.name = "older click on a page not started",
         .inputMsAgo = 2000,
         .loadProgress = -1,
         .opened = true},
        {.name = "older click on a busy page not started",
         .inputMsAgo = 2000,
         .loadProgress = -1,
         .busy = true,
         .opened = false},
        {.name = "load script", .inputMsAgo = kNever, .opened = false},
        {.name = "load script of a page not started",
         .inputMsAgo = kNever,
         .loadProgress = -1,
         .opened = false},
        {.name = "program script running",
         .inputMsAgo = kNever,
         .programScript = true,
         .gesture = true,
         .opened = true},
        {.name = "page timer while a program script is on its way",
         .inputMsAgo = kNever,
         .programScript = true,
         .opened = false},
        {.name = "gesture without a program script",
         .inputMsAgo = kNever,
         .gesture = true,
         .opened = false},
        {.name = "after a right click",
         .inputMsAgo = kNever,
         .allowance = 1,
         .opened = true,
         .allowanceAfter = 1},
        {.name = "refresh filter after a right click on the page",
         .inputMsAgo = kNever,
         .allowance = 1,
         .filterRefresh = 1,
         .opened = false,
         .allowanceAfter = 1},
        {.name = "refresh filter after a right click on a link",
         .inputMsAgo = kNever,
         .allowance = 1,
         .filterRefresh = 1,
         .linkAtLastPoint = "http://site.test/link",
         .opened = true,
         .allowanceAfter = 1},
        {.name = "refresh filter after a right click on a script link",
         .inputMsAgo = kNever,
         .allowance = 1,
         .filterRefresh = 1,
         .linkAtLastPoint = "javascript:void(0)",
         .opened = true,
         .allowanceAfter = 1},
        {.name = "popup filter off", .inputMsAgo = kNever, .killPop = 0, .opened = true},
        {.name = "automatic popups not filtered",
         .inputMsAgo = kNever,
         .killAutoWin = 0,
         .opened = true},
    };
    // Decisions are taken at once here; with outputSaveFilter on, an automatic popup opens hidden
    // instead (see OutputSaveFilterDefersTheDecisionToTheFirstNavigation).
    settings_.outputSaveFilter = 0;
    CChildFrame* source = openPage("source", true);
    ASSERT_NE(source, nullptr);
    CFixedHtmlView& view = source->view();
    FakePageEngine& engine = engineOf(view);
    // Holds script results back until deliverScriptResults, so a run() started below is still on
    // its way when newWindow is called.
    engine.setDeferScripts(true);
    // Sets the last page press whose link linkAtLastPoint puts in place.
    frame().chrome().recordPagePress(300, 40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.killPop = c.killPop;
        settings_.killAutoWin = c.killAutoWin;
        settings_.filterRefresh = c.filterRefresh;
        // A fresh state for every case, so that an allowance or a used click from the row before
        // does not leak in.
        view.nav = NavigationState{};
        view.nav.adoptAddress(url("source"));
        view.nav.setLoadProgress(c.loadProgress);
        // The last left press was at 10, 20; no input counts unless the case gives one.
        view.nav.recordLeftPress(0, 10, 20);
        // Forgetting and expiring the input together make sure that no click counts unless
        // inputAgo gives one.
        view.nav.forgetUserInput();
        view.nav.expireUserInput();
        if (c.allowance == 1) view.nav.recordRightPress(0);
        if (c.inputMsAgo != kNever) inputAgo(view, c.inputMsAgo);
        engine.setBusy(c.busy);
        // The link under the click decides the rows with an older click: a plain link stretches
        // 2000 ms into the allowed range, but not 4000 ms, and a javascript: link does not count
        // at all.
        engine.setLinkAt(10, 20, c.linkAtClick);
        engine.setLinkAt(300, 40, c.linkAtLastPoint);
        // A program script alone does not open a window: the row with no gesture flag is
        // cancelled, and so is a gesture with no program script.
        if (c.programScript)
            frame().collectors().scriptRunner().execute("run()", "javascript", &engine);
        const int countBefore = filteredCount();

        NewWindowInfo info;
        info.url = "http://ads.test/pop";
        info.userGesture = c.gesture;
        popup().newWindow(view, info);

        // An opened window means no cancel, an adopted engine and no filtered count; a cancel adds
        // exactly one to the count.
        EXPECT_EQ(!info.cancel, c.opened);
        EXPECT_EQ(info.adopt != nullptr, c.opened);
        EXPECT_EQ(filteredCount() - countBefore, c.opened ? 0 : 1);
        EXPECT_EQ(view.nav.newWindowAllowance(), c.allowanceAfter);
        if (c.opened) {
            // The adopted engine is the fake that the fixture created, related back to the source
            // page's engine.
            auto* opened = static_cast<FakePageEngine*>(info.adopt);
            EXPECT_EQ(opened->relatedTo(), &engine);
            // The click that explained this window explains no other.
            EXPECT_FALSE(view.nav.userInput());
        }
        // Flushes the held script and moves the clock 5000 ms, past the 4000 ms row, so that
        // nothing from this case counts as recent in the next one.
        engine.deliverScriptResults();
        fake_.clock.advanceMs(5000);
    }
}

// With a recent click, the new window is created as a popup that is not blocked or closing, with
// one duplicate check pending and load progress 0.
TEST_F(PopupFilterTest, OpenedWindowIsAHiddenPopupAwaitingItsChecks) {
    CChildFrame* source = openPage("source", true);
    CFixedHtmlView& view = source->view();
    // The download control value of the source page must be copied unchanged to the popup.
    view.nav.initDownloadControl(0x90);
    // The open-in-new request goes to the new window's openFlags and is cleared on the source
    // (checked below).
    view.nav.requestOpenInNew(OpenInNew::Open | OpenInNew::Foreground);
    inputAgo(view, 100);
    const int tabs = wm().windowCount();

    NewWindowInfo info;
    popup().newWindow(view, info);

    ASSERT_FALSE(info.cancel);
    CChildFrame* opened = wm().windowOf(*info.adopt);
    ASSERT_NE(opened, nullptr);
    const NavigationState& nav = opened->view().nav;
    EXPECT_TRUE(nav.popup());
    EXPECT_FALSE(nav.blocked());
    EXPECT_FALSE(nav.closing());
    EXPECT_EQ(nav.duplicateCheckCount(), 1);
    EXPECT_EQ(nav.loadProgress(), 0);
    EXPECT_FALSE(nav.deferredPopupCheck());
    EXPECT_EQ(nav.downloadControl(), 0x90u);
    EXPECT_EQ(opened->openFlags, OpenInNew::Open | OpenInNew::Foreground);
    EXPECT_TRUE(opened->activateOnOpen);
    EXPECT_TRUE(nav.activePage());
    EXPECT_EQ(view.nav.openInNewRequest(), 0);
    EXPECT_EQ(wm().windowCount(), tabs);  // no tab until its first navigation is allowed
    // The filter remembers the new window as the source's last child, matched by serial.
    const PopupFilter::LastChild* child = popup().lastChild(*source);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->serial, opened->serial);
}

TEST_F(PopupFilterTest, BackgroundRequestLeavesTheNewWindowInactive) {
    CChildFrame* source = openPage("source", true);
    CFixedHtmlView& view = source->view();
    view.nav.requestOpenInNew(OpenInNew::Open | OpenInNew::Background);
    // Turned on to show that a Background request wins over the setting.
    settings_.activeNew = 1;
    inputAgo(view, 100);
    NewWindowInfo info;
    popup().newWindow(view, info);
    CChildFrame* opened = wm().windowOf(*info.adopt);
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->view().nav.activePage());
    EXPECT_FALSE(opened->activateOnOpen);
}

// With no click at all, the default settings kill the window automatically.
TEST_F(PopupFilterTest, KilledAutomaticPopupPlaysTheSoundAndCountsWithoutALine) {
    settings_.outputSaveFilter = 0;
    CFixedHtmlView& view = openPage("source", true)->view();
    NewWindowInfo info;
    popup().newWindow(view, info);
    EXPECT_TRUE(info.cancel);
    EXPECT_EQ(filteredCount(), 1);
    ASSERT_EQ(fake_.sound.played().size(), 1u);
    EXPECT_EQ(fake_.sound.played()[0], paths_.resourceFolder + "PopFilter.wav");
    // With outputSaveFilter off, the kill is counted but no line reaches the output collector.
    EXPECT_EQ(outputCollector(), "");

    // With the sound off, the second kill plays nothing more.
    settings_.playPopupFilterSound = 0;
    popup().newWindow(view, info);
    EXPECT_EQ(fake_.sound.played().size(), 1u);
}

// A page that is closing is refused even with a recent click, and the refusal is not counted.
TEST_F(PopupFilterTest, ClosingPageGetsNoWindowAndNoCount) {
    CFixedHtmlView& view = openPage("source", true)->view();
    view.nav.markClosing();
    inputAgo(view, 100);
    NewWindowInfo info;
    popup().newWindow(view, info);
    EXPECT_TRUE(info.cancel);
    EXPECT_EQ(filteredCount(), 0);
}

TEST_F(PopupFilterTest, FailedWindowCreationStaysCancelled) {
    CFixedHtmlView& view = openPage("source", true)->view();
    inputAgo(view, 100);
    // When the engine cannot create the window, the request stays cancelled with nothing adopted.
    fake_.engines.failNextCreate();
    NewWindowInfo info;
    popup().newWindow(view, info);
    EXPECT_TRUE(info.cancel);
    EXPECT_EQ(info.adopt, nullptr);
}

// The engine runs a script link aimed at a new window in an empty window of its own: a click
// explains the link, not a page window for it.
TEST_F(PopupFilterTest, ScriptAddressGetsNoNewWindowEvenOnAClick) {
    // Addresses in mixed case and with a leading space are all refused, whether or not the popup
    // filter is on.
    CFixedHtmlView& view = openPage("source", true)->view();
    const int windows = wm().windowCount();
    for (int killPop : {1, 0})
        for (const char* url : {"javascript:void(0)", "JavaScript:alert(1)", " vbscript:x"}) {
            SCOPED_TRACE(std::string(url) + (killPop ? " filtered" : " unfiltered"));
            settings_.killPop = killPop;
            // A fresh click each time, so that the refusal comes from the address and not from a
            // used or expired click.
            inputAgo(view, 100);
            NewWindowInfo info;
            info.url = url;
            info.userGesture = true;
            popup().newWindow(view, info);
            EXPECT_TRUE(info.cancel);
            EXPECT_EQ(info.adopt, nullptr);
            EXPECT_EQ(wm().windowCount(), windows);
        }
    // An ordinary address under the same click still opens.
    inputAgo(view, 100);
    NewWindowInfo info;
    info.url = "http://site.test/next";
    popup().newWindow(view, info);
    EXPECT_FALSE(info.cancel);
}

// With OutputSaveFilter on, the automatic popup opens hidden and is judged at its first
// navigation, so that its address reaches the output collector.
TEST_F(PopupFilterTest, OutputSaveFilterDefersTheDecisionToTheFirstNavigation) {
    settings_.outputSaveFilter = 1;
    // The first list, of addresses to filter, is empty; the second is the popup unfilter list.
    filters().lists().setPopupLists({}, {"http://good.test/*"});
    CFixedHtmlView& view = openPage("source", true)->view();

    for (const char* address : {"http://ads.test/pop", "http://good.test/pop"}) {
        SCOPED_TRACE(address);
        const int countBefore = filteredCount();
        NewWindowInfo info;
        // There is no click, yet the window opens because the decision waits for its address.
        popup().newWindow(view, info);
        ASSERT_FALSE(info.cancel);
        EXPECT_FALSE(popup().pendingDeferredCheck());
        CChildFrame* opened = wm().windowOf(*info.adopt);
        ASSERT_NE(opened, nullptr);
        CFixedHtmlView& popupView = opened->view();
        EXPECT_TRUE(popupView.nav.deferredPopupCheck());
        EXPECT_EQ(filteredCount(), countBefore);

        // Returns whether the popup was killed; a killed popup is marked closing and counted only
        // now.
        const bool killed = popup().deferredCheck(popupView, address);
        EXPECT_FALSE(popupView.nav.deferredPopupCheck());
        // An address in the popup unfilter list survives.
        EXPECT_EQ(killed, std::string(address) == "http://ads.test/pop");
        EXPECT_EQ(popupView.nav.closing(), killed);
    }
    // Lets the queued closes and output run before the count and the collector are read.
    run();
    EXPECT_EQ(filteredCount(), 1);
    EXPECT_NE(outputCollector().find("Auto Popup Filter => http://ads.test/pop"),
              std::string::npos);
    EXPECT_EQ(outputCollector().find("good.test"), std::string::npos);
}

TEST_F(PopupFilterTest, DeferredCheckAsksWhenConfirmationsAreOn) {
    settings_.notConfirmPopupFilter = 0;
    CFixedHtmlView& view = openPage("source", true)->view();
    view.nav.setDeferredPopupCheck(true);
    // The confirm dialog answers no, so the popup is kept: no kill and no block.
    dialogs().answerConfirm([](PopupConfirmModel&) { return false; });
    EXPECT_FALSE(popup().deferredCheck(view, "http://ads.test/pop"));
    EXPECT_FALSE(view.nav.blocked());
    ASSERT_EQ(dialogs().confirmsShown().size(), 1u);
    EXPECT_EQ(dialogs().confirmsShown()[0].address, "http://ads.test/pop");
    // The check runs once per window.
    EXPECT_FALSE(popup().deferredCheck(view, "http://ads.test/pop"));
}

// Table of listCheck results for one address on a fresh page whose load progress starts at 55.
TEST_F(PopupFilterTest, ListCheck) {
    const struct {
        const char* name;
        const char* address;
        bool inBeforeNavigate = true;
        int killPop = 1;
        int killListWin = 1;
        bool alreadyBlocked = false;
        bool blocked;
        // -1 when blocked in BeforeNavigate, -10 when blocked at document complete, 0 when checked
        // and let through, and 55 (untouched) when the check is skipped.
        int loadProgressAfter;
    } cases[] = {
        {.name = "listed",
         .address = "http://ads.test/pop",
         .blocked = true,
         .loadProgressAfter = -1},
        {.name = "listed at document complete",
         .address = "http://ads.test/pop",
         .inBeforeNavigate = false,
         .blocked = true,
         .loadProgressAfter = -10},
        {.name = "unfiltered",
         .address = "http://ads.test/good",
         .blocked = false,
         .loadProgressAfter = 0},
        {.name = "not listed",
         .address = "http://site.test/x",
         .blocked = false,
         .loadProgressAfter = 0},
        {.name = "list filter off",
         .address = "http://ads.test/pop",
         .killListWin = 0,
         .blocked = false,
         .loadProgressAfter = 55},
        {.name = "popup filter off",
         .address = "http://ads.test/pop",
         .killPop = 0,
         .blocked = false,
         .loadProgressAfter = 55},
        {.name = "blank", .address = "about:blank", .blocked = false, .loadProgressAfter = 55},
        {.name = "blocked already",
         .address = "http://ads.test/pop",
         .alreadyBlocked = true,
         .blocked = true,
         .loadProgressAfter = 55},
    };
    filters().lists().setPopupLists({"http://ads.test/*"}, {"*/good"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.killPop = c.killPop;
        settings_.killListWin = c.killListWin;
        CFixedHtmlView& view = openPage(c.name)->view();
        view.nav.setLoadProgress(55);
        // An earlier block leaves the page blocked, but listCheck returns false and does not count
        // or close it again.
        if (c.alreadyBlocked) view.nav.block({}, 55);
        const int countBefore = filteredCount();
        const bool result = popup().listCheck(view, c.address, c.inBeforeNavigate);
        // True only for a new block, which also marks the page closing and adds one to the count.
        EXPECT_EQ(result, c.blocked && !c.alreadyBlocked);
        EXPECT_EQ(view.nav.blocked(), c.blocked);
        EXPECT_EQ(view.nav.closing(), c.blocked && !c.alreadyBlocked);
        EXPECT_EQ(view.nav.loadProgress(), c.loadProgressAfter);
        EXPECT_EQ(filteredCount() - countBefore, result ? 1 : 0);
        if (result) {
            EXPECT_EQ(view.nav.blockedAddress(), c.address);
        }
    }
    // The output line text is exact, two spaces included.
    run();
    EXPECT_NE(outputCollector().find("User List  Filter => http://ads.test/pop"),
              std::string::npos);
    // The close that was queued for the blocked "listed" page has removed its tab.
    EXPECT_EQ(tab("listed"), nullptr);  // its close went through
}

// An active page that passes the list check shows the first loading image on its tab.
TEST_F(PopupFilterTest, NotListedActivePageStartsItsProgressImage) {
    CChildFrame* page = openPage("page", true);
    popup().listCheck(page->view(), url("page"), true);
    EXPECT_EQ(page->view().tabIcon, TabIcon::Loading1);
}

// A popup heading for the address of an open tab is cancelled and that tab is brought forward;
// this is not counted as filtered and plays no sound.
TEST_F(PopupFilterTest, DuplicatePopupIsCancelledAndTheOtherTabActivated) {
    openPages({"a", "b"});
    activate("b");
    CChildFrame* a = tab("a");
    a->view().nav.adoptAddress(url("a"));
    CFixedHtmlView& popupView = tab("b")->view();
    popupView.nav.startAsPopup();
    popupView.nav.markDocumentComplete();

    EXPECT_TRUE(popup().duplicateCheck(popupView, url("a")));
    run();
    EXPECT_TRUE(popupView.nav.blocked());
    EXPECT_EQ(popupView.nav.blockedAddress(), url("a"));
    // The pending check is used up and the load progress set to -1.
    EXPECT_EQ(popupView.nav.duplicateCheckCount(), 0);
    EXPECT_EQ(popupView.nav.loadProgress(), -1);
    EXPECT_FALSE(popupView.nav.closing());  // its cancelled navigation closes it
    EXPECT_EQ(activeTitle(), "a");
    EXPECT_EQ(filteredCount(), 0);
    EXPECT_TRUE(fake_.sound.played().empty());
}

// With killDupWin off, the check is skipped without using up its pending count, so it can still
// run once the setting is on.
TEST_F(PopupFilterTest, DuplicateCheckRunsOnceAndOnlyWhenSwitchedOn) {
    openPages({"a", "b"});
    tab("a")->view().nav.adoptAddress(url("a"));
    CFixedHtmlView& popupView = tab("b")->view();
    popupView.nav.startAsPopup();
    popupView.nav.markDocumentComplete();

    settings_.killDupWin = 0;
    EXPECT_FALSE(popup().duplicateCheck(popupView, url("a")));
    EXPECT_EQ(popupView.nav.duplicateCheckCount(), 1);

    settings_.killDupWin = 1;
    // A check that finds no duplicate still uses up the count and sets load progress to 0, so the
    // later check for a's address finds nothing.
    EXPECT_FALSE(popup().duplicateCheck(popupView, url("elsewhere")));
    EXPECT_EQ(popupView.nav.duplicateCheckCount(), 0);
    EXPECT_EQ(popupView.nav.loadProgress(), 0);
    EXPECT_FALSE(popup().duplicateCheck(popupView, url("a")));
}

// Returns the position of another tab that shows the address, in opening order (a is 0, b is 1),
// or -1 when none does.
TEST_F(PopupFilterTest, DuplicateTest) {
    openPages({"a", "b"});
    tab("a")->view().nav.adoptAddress("file:///C:/web/page.htm");
    tab("b")->view().nav.adoptAddress(url("b"));
    // A Windows path matches tab a, whose file: URL names the same file.
    EXPECT_EQ(popup().duplicateTest("C:\\web\\page.htm", tab("b")), 0);
    EXPECT_EQ(popup().duplicateTest(url("b"), tab("a")), 1);
    EXPECT_EQ(popup().duplicateTest(url("b"), tab("b")), -1);  // the window itself
    // The comparison is case-sensitive, so url("B") finds no tab.
    EXPECT_EQ(popup().duplicateTest(url("B"), tab("a")), -1);
    settings_.killDupWin = 0;
    EXPECT_EQ(popup().duplicateTest(url("b"), tab("a")), -1);
}

// The page hook route gives the same automatic kill and count as a direct newWindow call.
TEST_F(PopupFilterTest, PageHooksReachTheFilter) {
    filters();
    CFixedHtmlView& view = openPage("source", true)->view();
    NewWindowInfo info;
    settings_.outputSaveFilter = 0;
    frame().pageHooks().newWindow(view, info);
    EXPECT_TRUE(info.cancel);
    EXPECT_EQ(filteredCount(), 1);
}

// The elapsed time is taken from full 64-bit microsecond readings, not from their low 32 bits.
TEST(PopupTimingTest, ElapsedTimeUsesTheWholeCounter) {
    FakeClock clock;
    clock.setMonotonicMicros((std::int64_t{1} << 32) + 500'000);
    // Taken just before the low 32 bits wrapped.
    const std::uint64_t before = (std::uint64_t{1} << 32) - 700'000;
    // Now is 2^32 + 500,000 µs and before is 2^32 − 700,000 µs, so 1,200,000 µs = 1.2 s. The low
    // 32 bits alone would give 500,000 − 4,294,267,296.
    EXPECT_DOUBLE_EQ(PopupTiming::elapsedSeconds(clock, before), 1.2);
    // A stamp of 0 means no input was ever recorded.
    EXPECT_EQ(PopupTiming::elapsedSeconds(clock, 0), PopupTiming::kNever);
    // A click one full turn of the low 32 bits ago (71.6 minutes) plus a moment is old.
    const std::uint64_t turnAgo = 300'000;
    // (2^32 + 500,000 − 300,000) µs is about 4295 s, while the low 32 bits alone would give 0.2 s.
    EXPECT_GT(PopupTiming::elapsedSeconds(clock, turnAgo), 4000.0);
    AppSettings settings;
    EXPECT_FALSE(PopupTiming::withinBound(clock, settings, turnAgo));
}

// The prefixes are case-sensitive, about:blank must match exactly, and a drive letter must stand
// alone or be followed by a slash or backslash.
TEST(PopupTimingTest, UrlLikeText) {
    for (const char* text : {"http://a", "https://a", "file://x", "www.a", "ftp://a", "ftp.a",
                             "res://x", "about:blank", "C:", "c:\\x", "D:/x"})
        EXPECT_TRUE(PopupTiming::urlLike(text)) << text;
    for (const char* text : {"", "HTTP://a", "about:blank#x", "javascript:x", "C:x", "mailto:a"})
        EXPECT_FALSE(PopupTiming::urlLike(text)) << text;
}

}  // namespace
}  // namespace velvane
