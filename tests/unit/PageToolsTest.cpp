/*
 * Drives the page tools through the window-manager fixture, issuing commands by their menu ids.
 * Time moves on through a fake scheduler, and run() processes whatever became due. Each page's
 * FakePageEngine records operations, scripts, styles, zoom, charset and scroll position. Tests
 * check those records together with settings_, the check marks and the status text. They cover
 * auto scroll and auto refresh, refresh and form resubmission, background colour, text size and
 * zoom, encodings, the animation setting, the scroll commands and selected links.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "WindowManagerFixture.h"
#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "fake/FakePageEngine.h"
#include "navigation/AutoRefresh.h"
#include "navigation/AutoScroll.h"
#include "navigation/PageTools.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

class PageToolsTest : public WindowManagerFixture {
  protected:
    // The fixture's pages all use FakePageEngine, so the static_cast holds.
    static FakePageEngine& engine(CChildFrame* window) {
        return static_cast<FakePageEngine&>(window->view().engine());
    }
    // rfind from position 0 is a prefix test, so "refresh" also counts "refresh 0" and "refresh
    // 3".
    static int count(const FakePageEngine& engine, const std::string& operation) {
        const auto& all = engine.operations();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const std::string& op) {
            return op.rfind(operation, 0) == 0;
        }));
    }
    AutoScroll& scroll() { return frame().pageTools().autoScroll(); }
    bool checked(int id) { return frame().commands().isChecked(id); }
    // Advancing the scheduler only makes timers due; run() then processes the queued work.
    void tick(int ms) {
        fake_.scheduler.advance(ms);
        run();
    }
};

// ---- auto scroll

TEST_F(PageToolsTest, AutoScrollTicksAtTheSpeedsInterval) {
    // Speeds give 100, 25 and 11 ms, as in ScrollSpeedTest with a seed of 100. Ten intervals must
    // scroll exactly 10 pixels, one per tick, and the last choice leaves srSpeed at 3.
    openPages({"a"});
    CChildFrame* a = tab("a");
    command(cmd::AutoScroll);
    EXPECT_TRUE(checked(cmd::AutoScroll));
    EXPECT_EQ(settings_.useAutoScroll, 1);
    struct Case {
        int command;
        int interval;
    };
    for (const Case c : {Case{cmd::ScrollSpeedSlow, 100}, Case{cmd::ScrollSpeedMedium, 25},
                         Case{cmd::ScrollSpeedFast, 11}}) {
        command(c.command);
        EXPECT_TRUE(checked(c.command));
        EXPECT_EQ(a->view().tools.scrollInterval, c.interval);
        const int before = engine(a).scrollY();
        tick(c.interval * 10);
        EXPECT_EQ(engine(a).scrollY() - before, 10) << c.command;
    }
    EXPECT_EQ(settings_.srSpeed, 3);
    command(cmd::AutoScroll);
    EXPECT_FALSE(scroll().running(a->view()));
}

TEST_F(PageToolsTest, AfterDownloadFlagHoldsScrollingUntilTheDocumentCompletes) {
    openPages({"a"});
    CChildFrame* a = tab("a");
    command(cmd::AutoScrollAfterDownload);
    EXPECT_EQ(settings_.autoScrollAfterDL, 1);
    command(cmd::AutoScroll);
    EXPECT_TRUE(scroll().running(a->view()));

    FakePageEngine& page = engine(a);
    // Automatic loading is off, so the test raises each progress event by hand.
    fake_.engines.setAutoLoad(false);
    page.setProgressSteps({});
    page.beginLoad(url("b"));
    // The first progress of a new page stops the timer, and it restarts only once the load has
    // finished.
    page.raiseProgress(10, 100);  // a new page starts loading: the timer stops
    EXPECT_FALSE(scroll().running(a->view()));
    page.raiseProgress(50, 100);  // loading with the flag set: no scrolling
    EXPECT_FALSE(scroll().running(a->view()));
    page.commitLoad("b");
    page.finishLoad();
    EXPECT_TRUE(scroll().running(a->view()));

    // With the flag clear a page scrolls while it loads.
    command(cmd::AutoScrollAfterDownload);
    page.beginLoad(url("c"));
    page.raiseProgress(10, 100);
    page.raiseProgress(50, 100);
    EXPECT_TRUE(scroll().running(a->view()));
}

// The timer follows the active tab: a stops once b is active and runs again when a returns.
TEST_F(PageToolsTest, OnlyTheActivePageScrolls) {
    openPages({"a", "b"});
    activate("a");
    command(cmd::AutoScroll);
    CChildFrame* a = tab("a");
    CChildFrame* b = tab("b");
    activate("b");
    EXPECT_FALSE(scroll().running(a->view()));
    EXPECT_FALSE(scroll().running(b->view()));
    activate("a");
    EXPECT_TRUE(scroll().running(a->view()));

    command(cmd::AutoScrollAll);
    EXPECT_TRUE(checked(cmd::AutoScrollAll));
    activate("b");
    EXPECT_TRUE(scroll().running(b->view()));
    EXPECT_FALSE(scroll().running(a->view()));
    // Turning AutoScrollAll off stops b, because b's own auto-scroll switch was never set.
    command(cmd::AutoScrollAll);  // b's own switch is off
    EXPECT_FALSE(scroll().running(b->view()));
}

// A quarter of 600 is 150, so the step comes on tick 150 at 100 ms: nothing after 149 ticks, then
// 150 pixels at once.
TEST_F(PageToolsTest, PageStepsMoveAWholeStepAtOnce) {
    openPages({"a"});
    CChildFrame* a = tab("a");
    engine(a).setSize(800, 600);
    command(cmd::AutoScrollQuarterPage);
    EXPECT_TRUE(checked(cmd::AutoScrollQuarterPage));
    EXPECT_EQ(settings_.autoScrollPage, 4);
    command(cmd::AutoScroll);
    tick(100 * 149);
    EXPECT_EQ(engine(a).scrollY(), 0);
    tick(100);
    EXPECT_EQ(engine(a).scrollY(), 150);
}

// Mouse control greys out the speed commands, and the interval starts at the paused 950. It then
// follows ScrollSpeed::pointerInterval on the 800 by 616 strip. Only one more pixel moves in three
// paused periods, and switching control off restores the 100 ms speed interval.
TEST_F(PageToolsTest, MouseControlFollowsThePointerInTheStrip) {
    openPages({"a"});
    CChildFrame* a = tab("a");
    FakePageEngine& page = engine(a);
    page.setSize(800, 616);
    command(cmd::MouseControlSpeed);
    EXPECT_FALSE(frame().commands().isEnabled(cmd::ScrollSpeedSlow));
    command(cmd::AutoScroll);
    CFixedHtmlView& view = a->view();
    EXPECT_EQ(view.tools.scrollInterval, 950);  // paused until the pointer says otherwise

    page.setPointer(PagePoint{790, 300});
    tick(950);
    EXPECT_EQ(view.tools.scrollInterval, 51);
    // This row would give 50, only 1 away from 51, so worthRestart keeps the old interval.
    page.setPointer(PagePoint{790, 306});  // 50: too small a change
    tick(51);
    EXPECT_EQ(view.tools.scrollInterval, 51);
    page.setPointer(PagePoint{790, 600});
    tick(51);
    EXPECT_EQ(view.tools.scrollInterval, 1);
    const int moved = page.scrollY();
    page.setPointer(PagePoint{100, 300});  // outside the strip: paused
    tick(10);                              // the timer's shortest period
    EXPECT_EQ(view.tools.scrollInterval, 950);
    tick(950 * 3);
    EXPECT_EQ(page.scrollY(), moved + 1);

    command(cmd::MouseControlSpeed);  // off: back to the page's speed
    EXPECT_EQ(view.tools.scrollInterval, 100);
}

// ---- auto refresh

TEST_F(PageToolsTest, AutoRefreshOfTheActivePageFollowsAutoRefreshActive) {
    // Runs twice with a fresh set of pages, closed at the end of each pass. At 2 s, 4000 ms gives
    // two refreshes of the active page only when autoRefreshActive is set.
    for (const int refreshActive : {0, 1}) {
        SCOPED_TRACE(refreshActive);
        settings_.autoRefreshActive = refreshActive;
        settings_.autoRefresh = 2;
        openPages({"a", "b"});
        activate("a");
        CChildFrame* a = tab("a");
        command(cmd::AutoRefresh);
        EXPECT_TRUE(checked(cmd::AutoRefresh));
        tick(4000);
        EXPECT_EQ(count(engine(a), "refresh"), refreshActive ? 2 : 0);
        activate("b");  // in the background it is refreshed either way
        engine(a).clearRecords();
        tick(2000);
        EXPECT_EQ(count(engine(a), "refresh"), 1);

        wm().closeAllNow();
    }
}

TEST_F(PageToolsTest, AutoRefreshStopsWhenSwitchedOffAndWithItsPage) {
    settings_.autoRefresh = 5;
    openPages({"a", "b"});
    activate("b");
    CChildFrame* a = tab("a");
    // Points the tab command at a through its context before each use, for both the check mark and
    // the toggle.
    wm().setContext(wm().findTab(a), 1);
    command(cmd::AutoRefreshTab);
    ASSERT_TRUE(frame().pageTools().autoRefresh().running(a->view()));
    wm().setContext(wm().findTab(a), 1);
    EXPECT_TRUE(checked(cmd::AutoRefreshTab));
    command(cmd::AutoRefreshTab);
    tick(10000);
    EXPECT_EQ(count(engine(a), "refresh"), 0);

    wm().setContext(wm().findTab(a), 1);
    command(cmd::AutoRefreshTab);
    wm().closeWindow(a);
    run();
    // Ticking after the close must not reach the closed page; only b remains.
    tick(10000);  // the closed page's timer went with it
    EXPECT_EQ(wm().windowCount(), 1);
}

TEST_F(PageToolsTest, RefreshFrequencyDialogRefusesValuesOutOfRange) {
    openPages({"a"});
    CChildFrame* a = tab("a");
    command(cmd::AutoRefresh);
    // The answers are queued in order: 0 and 10001 are out of range, x7 is not an integer, and
    // each gets its message box. So the single command prompts until 3 is accepted, and 3 is
    // stored in both the view and settings.
    fake_.dialogs.answerInput("0", "Refresh Frequency (S) :");
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "between 1 and 10000");
    fake_.dialogs.answerInput("10001");
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "between 1 and 10000");
    fake_.dialogs.answerInput("x7");
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "Please enter an integer.");
    fake_.dialogs.answerInput("3");
    command(cmd::SetRefreshFrequency);
    EXPECT_EQ(a->view().tools.refreshInterval, 3);
    EXPECT_EQ(settings_.autoRefresh, 3);
    // Turning on refresh of the active page lets the 3000 ms tick refresh a once.
    settings_.autoRefreshActive = 1;
    tick(3000);
    EXPECT_EQ(count(engine(a), "refresh"), 1);

    fake_.dialogs.answerInput(std::nullopt);  // Cancel changes nothing
    command(cmd::SetRefreshFrequency);
    EXPECT_EQ(a->view().tools.refreshInterval, 3);
}

// ---- the refresh operation

TEST_F(PageToolsTest, RefreshLeavesABlankPageAloneButCompletelyRefreshReloadsIt) {
    // A blank page ignores Refresh but gets "refresh 3" from CompletelyRefresh, while a normal
    // page gets "refresh 0".
    command(cmd::BlankPage);
    CChildFrame* blank = wm().activeWindow();
    ASSERT_NE(blank, nullptr);
    command(cmd::Refresh);
    EXPECT_EQ(count(engine(blank), "refresh"), 0);
    command(cmd::CompletelyRefresh);
    EXPECT_EQ(count(engine(blank), "refresh 3"), 1);

    openPages({"a"});
    activate("a");
    CChildFrame* a = tab("a");
    command(cmd::Refresh);
    EXPECT_EQ(count(engine(a), "refresh 0"), 1);
    EXPECT_EQ(a->view().tabIcon, 1);  // a refresh starts with the first loading image
}

TEST_F(PageToolsTest, FormDataIsSentAgainOnlyWhenTheUserSaysSo) {
    settings_.autoRefresh = 1;
    openPages({"a"});
    CChildFrame* a = tab("a");
    NavigationInfo resubmit;
    resubmit.url = url("a");
    resubmit.postDataSize = 1;
    resubmit.formResubmission = true;

    // A resubmission asks the user: No cancels the navigation and Yes lets it go on.
    fake_.dialogs.answerMessageBox(MessageBox::IdNo, "form data");
    EXPECT_TRUE(engine(a).raiseBeforeNavigate(resubmit).cancel);
    fake_.dialogs.answerMessageBox(MessageBox::IdYes, "form data");
    EXPECT_FALSE(engine(a).raiseBeforeNavigate(resubmit).cancel);

    // Nobody is asked when the refresh timer reloads: the form data stays unsent.
    command(cmd::AutoRefresh);
    // The timer-driven reload cancels without a dialog and puts FormNotResent in the status bar.
    tick(1000);
    EXPECT_TRUE(engine(a).raiseBeforeNavigate(resubmit).cancel);
    EXPECT_EQ(view_.statusText, str(ids::FormNotResent));
}

// ---- background colour

TEST_F(PageToolsTest, ChosenColourGoesOnTheActivePageAtOnce) {
    openPages({"a", "b"});
    activate("a");
    fake_.dialogs.answerColor(0x0080FF);  // red 255, green 128, blue 0
    command(cmd::SetBackgroundColor);
    // The setting is stored as lowercase #rrggbb text, and only the active page gets the style at
    // first.
    EXPECT_EQ(settings_.bgColor, "#ff8000");
    EXPECT_NE(engine(tab("a")).userStyle(UserStyle::Background).find("#ff8000 !important"),
              std::string::npos);
    EXPECT_EQ(engine(tab("b")).userStyle(UserStyle::Background), "");
    command(cmd::BackgroundColorAll);
    EXPECT_NE(engine(tab("b")).userStyle(UserStyle::Background), "");

    // A new page in the window goes without it, unless AutoSetBG puts it on every page.
    fake_.engines.setPageTitle(url("c"), "c");
    fake_.engines.setPageTitle(url("d"), "d");
    // Navigating a page leaves it without the colour until AutoBackgroundColor is on; d gets it
    // only after that toggle.
    tab("a")->view().navigate(url("c"));
    run();
    EXPECT_EQ(engine(tab("c")).userStyle(UserStyle::Background), "");
    command(cmd::AutoBackgroundColor);
    tab("c")->view().navigate(url("d"));
    run();
    EXPECT_NE(engine(tab("d")).userStyle(UserStyle::Background), "");
}

TEST_F(PageToolsTest, BackgroundTakesOnlyColourTexts) {
    // Text with braces, an empty string and a bare "#" give no style; hex and named colours give
    // one.
    EXPECT_EQ(PageTools::backgroundStyle("red}body{display:none"), "");
    EXPECT_EQ(PageTools::backgroundStyle(""), "");
    EXPECT_EQ(PageTools::backgroundStyle("#"), "");
    EXPECT_NE(PageTools::backgroundStyle("#FFFFFF"), "");
    EXPECT_NE(PageTools::backgroundStyle("silver"), "");
}

// ---- text size and zoom

TEST_F(PageToolsTest, TextSizeStepsStopAtTheEnds) {
    openPages({"a"});
    FakePageEngine& page = engine(tab("a"));
    // Largest is index 0, so Increase makes no setZoom call; one Decrease gives Large at 1.25, and
    // Decrease at Smallest does nothing.
    command(cmd::TextSizeLargest);
    EXPECT_TRUE(checked(cmd::TextSizeLargest));
    EXPECT_EQ(settings_.defFontSize, 0);
    page.clearRecords();
    command(cmd::TextSizeIncrease);
    EXPECT_EQ(count(page, "setZoom"), 0);
    command(cmd::TextSizeDecrease);
    EXPECT_TRUE(checked(cmd::TextSizeLarge));
    EXPECT_EQ(page.zoom(), 1.25);
    command(cmd::TextSizeSmallest);
    page.clearRecords();
    command(cmd::TextSizeDecrease);
    EXPECT_EQ(count(page, "setZoom"), 0);

    // New pages take the size last chosen.
    openPage("b", true);
    EXPECT_TRUE(checked(cmd::TextSizeSmallest));
    // Page b opened after Smallest was chosen starts at zoom 0.7.
    EXPECT_EQ(engine(tab("b")).zoom(), 0.7);
}

TEST_F(PageToolsTest, ZoomStepsReadTheBodysZoomAndShowTheChoice) {
    openPages({"a", "b"});
    activate("a");
    FakePageEngine& page = engine(tab("a"));
    // The body's zoom is read by a script returning "19%", and ZoomIn writes 28%, following
    // PageZoom::next.
    page.setScriptResult("style.zoom)", true, "\"19%\"");
    command(cmd::ZoomIn);
    EXPECT_NE(page.scripts().back().find("zoom='28%'"), std::string::npos);
    command(cmd::Zoom150);
    EXPECT_TRUE(checked(cmd::Zoom150));
    EXPECT_FALSE(checked(cmd::Zoom100));

    // Ctrl and Shift held: every page.
    fake_.modifierKeys.set(true, true, false);
    command(cmd::Zoom50);
    // Releasing the keys keeps later commands from applying to every page.
    fake_.modifierKeys.releaseAll();
    EXPECT_NE(engine(tab("b")).scripts().back().find("zoom='50%'"), std::string::npos);
}

// ---- encodings

TEST_F(PageToolsTest, EncodingChoice) {
    // With no page open, neither the charset nor its check mark changes.
    command(cmd::EncodingCyrillicWindows);  // no page: nothing, check marks included
    EXPECT_FALSE(checked(cmd::EncodingCyrillicWindows));
    command(cmd::EncodingButton);  // nothing chosen yet: nothing

    openPages({"a"});
    FakePageEngine& page = engine(tab("a"));
    // Support is probed with a TextDecoder script. A true result sets the custom charset and saves
    // it as defaultCharSet. A false result names the charset in the status bar and keeps the old
    // one, and an automatic entry clears the charset.
    page.setScriptResult("TextDecoder('windows-1251')", true, "true");
    command(cmd::EncodingCyrillicWindows);
    EXPECT_EQ(page.customCharset(), "windows-1251");
    EXPECT_TRUE(checked(cmd::EncodingCyrillicWindows));
    EXPECT_EQ(settings_.defaultCharSet, cmd::EncodingCyrillicWindows);

    // A character set the engine does not know is named, and nothing changes.
    page.setScriptResult("TextDecoder('utf-7')", true, "false");
    command(cmd::EncodingUtf7);
    EXPECT_EQ(page.customCharset(), "windows-1251");
    EXPECT_NE(view_.statusText.find("utf-7"), std::string::npos);
    EXPECT_TRUE(checked(cmd::EncodingCyrillicWindows));

    command(cmd::EncodingJapaneseAuto);  // back to the engine's own detection
    EXPECT_EQ(page.customCharset(), "");
    EXPECT_TRUE(checked(cmd::EncodingJapaneseAuto));
}

TEST_F(PageToolsTest, DisableAnimationsTogglesAndReachesEveryPage) {
    openPages({"a"});
    const char* key = "Software\\Microsoft\\Internet Explorer\\Main";
    EXPECT_FALSE(checked(cmd::DisableAnimations));  // missing: animations play
    command(cmd::DisableAnimations);
    // The value is written as "no" or "yes"; when it is missing, animations count as playing. The
    // style reaches open and newly opened pages and is removed when the setting is toggled back.
    EXPECT_EQ(fake_.platformValues.getString(key, "Play_Animations"), "no");
    EXPECT_TRUE(checked(cmd::DisableAnimations));
    EXPECT_NE(engine(tab("a")).userStyle(UserStyle::Animations), "");
    openPage("b");
    EXPECT_NE(engine(tab("b")).userStyle(UserStyle::Animations), "");
    command(cmd::DisableAnimations);
    EXPECT_EQ(fake_.platformValues.getString(key, "Play_Animations"), "yes");
    EXPECT_EQ(engine(tab("a")).userStyle(UserStyle::Animations), "");
}

// ---- scrolling and selected links

TEST_F(PageToolsTest, ScrollCommands) {
    openPages({"a"});
    FakePageEngine& page = engine(tab("a"));
    // On a 1000 by 800 page, a page step is 700 down and 870 right, and Bottom goes far past any
    // real height.
    page.setSize(1000, 800);
    command(cmd::ScrollPageDown);
    EXPECT_EQ(page.scrollY(), 700);
    command(cmd::ScrollPageUp);
    EXPECT_EQ(page.scrollY(), 0);
    command(cmd::ScrollPageBottom);
    EXPECT_GT(page.scrollY(), 1000000);
    command(cmd::ScrollPageTop);
    EXPECT_EQ(page.scrollY(), 0);
    command(cmd::ScrollPageRight);
    EXPECT_EQ(page.scrollX(), 870);
    command(cmd::ScrollPageLeft);
    EXPECT_EQ(page.scrollX(), 0);
}

TEST_F(PageToolsTest, SelectedLinksOpenEachCoveredLink) {
    openPages({"a"});
    // The selection holds two URLs with spaces and escaped newlines around them. Each opens as its
    // own tab after a, in order, and with activeFileNew set the last one, y, becomes active.
    engine(tab("a")).setScriptResult("getSelection", true,
                                     "\" http://site.test/x \\nhttp://site.test/y\\n\"");
    fake_.engines.setPageTitle("http://site.test/x", "x");
    fake_.engines.setPageTitle("http://site.test/y", "y");
    settings_.activeFileNew = 1;
    command(cmd::SelectedLinks);
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "x", "y"}));
    EXPECT_EQ(activeTitle(), "y");
}

}  // namespace
}  // namespace velvane
