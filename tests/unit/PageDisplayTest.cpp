// What a page view shows after the engine acted: progress, tab images, titles, status texts,
// the address bar, the secure icon and the load-completion work.
#include <algorithm>

#include "WindowManagerFixture.h"
#include "fake/FakePageEngine.h"
#include "navigation/LoadProgress.h"
#include "navigation/PageDisplay.h"
#include "navigation/StatusTextFilter.h"
#include "ui/CommandIds.h"
#include "windows/PageEventHooks.h"

namespace velvane {
namespace {

// The same cast as in the menu tests, giving the test the fake engine so it can raise progress,
// title and status events.
FakePageEngine& fakeEngine(CChildFrame* window) {
    return dynamic_cast<FakePageEngine&>(window->view().engine());
}

// The view's own behaviour, without the features that fill the page hooks.
class PageDisplayTest : public WindowManagerFixture {
  protected:
    void SetUp() override { isolate(); }
    // An empty PageEventHooks replaces whatever the features installed; tests that reset frame_
    // call this again for the new frame.
    void isolate() { frame().pageHooks() = PageEventHooks{}; }
};

// The percentage is progress divided by a hundredth of the maximum in integer steps, capped at
// 100: 150 of 250 gives 150/2 = 75, not 60. A zero hundredth (maximum 99 or 0) or a negative
// progress gives Progress::Complete. The tab image is 1 at 0, 25 and 33, 2 at 34 and 50, and 3 at
// 68, 75 and 100.
TEST_F(PageDisplayTest, ProgressArithmeticAndLoadingImages) {
    struct Case {
        long progress;
        long maximum;
        int loadProgress;
        int image;  // the tab image of the active page afterwards
    };
    // Without ShowRead, the "read" image of a completed active page shows no image.
    constexpr int kDone = TabIcon::None;
    const Case cases[] = {
        {0, 100, 0, 1},
        {33, 100, 33, 1},
        {34, 100, 34, 2},
        {50, 100, 50, 2},
        {68, 100, 68, 3},
        {100, 100, 100, 3},
        {250, 1000, 25, 1},
        {150, 250, 75, 3},
        {5000, 100, 100, 3},
        {50, 0, Progress::Complete, kDone},  // a maximum of 0 means done
        {1, 99, Progress::Complete, kDone},  // a hundredth of 99 is 0
        {-1, 100, Progress::Complete, kDone},
        {0, 0, Progress::Complete, kDone},
    };
    CChildFrame* page = openPage("A");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress) + "/" + std::to_string(c.maximum));
        EXPECT_EQ(LoadProgress::percent(c.progress, c.maximum), c.loadProgress);
        // Each event starts from a loading tab, so completions show their image.
        wm().setTabIcon(*page, TabIcon::Loading1 + 1);
        fakeEngine(page).raiseProgress(c.progress, c.maximum);
        EXPECT_EQ(page->view().nav.loadProgress(), c.loadProgress);
        EXPECT_EQ(page->view().tabIcon, c.image);
        // The frame's progress bar takes the same value, except that any negative load progress
        // shows as -1.
        EXPECT_EQ(view_.progress, c.loadProgress < 0 ? -1 : c.loadProgress);
    }
}

// An active page turns Read, or Locked or Protected when the tab is so, and an inactive one turns
// Unread; an active page still on image 0 and an inactive blank page keep their image, which comes
// back as an empty optional, printed as -2 here.
TEST_F(PageDisplayTest, CompletionImageFollowsTheTabsState) {
    struct Case {
        const char* name;
        bool active;
        bool locked;
        bool isProtected;
        int image;
        const char* requested;
        int expected;  // -2: unchanged
    };
    const Case cases[] = {
        {"active", true, false, false, 2, "http://a.test/", TabIcon::Read},
        {"active locked", true, true, false, 2, "http://a.test/", TabIcon::Locked},
        {"active protected", true, false, true, 2, "http://a.test/", TabIcon::Protected},
        {"active, first image kept", true, false, false, 0, "http://a.test/", -2},
        {"inactive", false, false, false, 2, "http://a.test/", TabIcon::Unread},
        {"inactive blank", false, false, false, 2, "about:blank", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fields in order: active, locked, protected, current image, requested address.
        LoadProgress::PageFacts facts{c.active, c.locked, c.isProtected, c.image, c.requested};
        const auto image = LoadProgress::completionImage(facts);
        EXPECT_EQ(image.value_or(-2), c.expected);
    }
}

// A background tab ignores the 50-of-0 event that counts as complete for the percentage, and it
// turns Unread only when both numbers are 0.
TEST_F(PageDisplayTest, InactivePageChangesItsCompletionImageOnlyWhenTheDownloadEnds) {
    openPage("A");
    CChildFrame* background = openPage("B");
    // Fatal if B opened in front, since an active page would turn Read instead of Unread.
    ASSERT_FALSE(background->view().nav.activePage());
    wm().setTabIcon(*background, 2);
    fakeEngine(background).raiseProgress(50, 0);
    EXPECT_EQ(background->view().tabIcon, 2);
    fakeEngine(background).raiseProgress(0, 0);
    EXPECT_EQ(background->view().tabIcon, TabIcon::Unread);
}

// The engine's title is stored either way, but the window and the tab show the fixed one; the
// tab's number prefix appears only on the engine title, as "1-Weather" shows.
TEST_F(PageDisplayTest, TitleChangeKeepsAFixedTitle) {
    CChildFrame* page = openPage("A");
    page->fixedTitle = "Mine";
    fakeEngine(page).raiseTitleChange("News");
    EXPECT_EQ(page->title, "News");
    EXPECT_EQ(page->windowText, "Mine");
    EXPECT_EQ(wm().tabs().item(0).text, "Mine");

    page->fixedTitle.clear();
    fakeEngine(page).raiseTitleChange("Weather");
    EXPECT_EQ(page->windowText, "Weather");
    EXPECT_EQ(wm().tabs().item(0).text, "1-Weather");
}

TEST_F(PageDisplayTest, TitleChangeTakesAMovedAddressIntoTheAddressBar) {
    CChildFrame* page = openPage("A");
    // The engine now reports a new address under the same title, and the title event is what
    // copies it into the page's requested address and into the bar.
    fakeEngine(page).setLocation("http://site.test/moved", "A");
    fakeEngine(page).raiseTitleChange("A moved");
    EXPECT_EQ(page->view().nav.requestedAddress(), "http://site.test/moved");
    EXPECT_EQ(view_.address, "http://site.test/moved");
}

// With the second argument true the filter judges the text; with false every non-empty text
// passes. Matching is case sensitive ("Done" passes, "done" does not), and an address marker "://"
// counts at position 10 but not at 17.
TEST(StatusTextFilterTest, ScriptTextsAreDroppedAndEngineMessagesKept) {
    struct Case {
        const char* text;
        bool kept;
    };
    const Case cases[] = {
        {"Done", true},
        {"done", false},
        {"Welcome to our shop!", false},
        {"http://a.test/page", true},
        {"Go to http://a.test/", true},          // "://" at 10
        {"Please visit http://a.test/", false},  // "://" at 17
        {"about:blank", true},
        {"mailto:me@a.test", true},
        {"Shortcut to a.test", true},
        {"Opening page http://a.test/...", true},
        {"Connecting to a.test", true},
        {"Waiting for a.test", true},
        {"3 items remaining", true},
        {"正在打开网页", true},
        {"完成", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new filter for each case, since the filter remembers what it last passed.
        StatusTextFilter filter;
        EXPECT_EQ(filter.pass(c.text, true).has_value(), c.kept);
        EXPECT_TRUE(filter.pass(c.text, false).has_value());
    }
    // An empty text clears the bar once.
    StatusTextFilter filter;
    // Nothing has been shown yet, so the first empty text has nothing to clear; after "Done", one
    // empty string comes through to clear the bar, and the next is dropped again.
    EXPECT_FALSE(filter.pass("", false).has_value());
    EXPECT_TRUE(filter.pass("Done", false).has_value());
    EXPECT_EQ(filter.pass("", false), std::optional<std::string>(""));
    EXPECT_FALSE(filter.pass("", false).has_value());
}

// With disScrollText at 1, a background page's text never reaches the bar, even when it is an
// address, while the active page's script-like text is dropped and its link address is shown.
TEST_F(PageDisplayTest, StatusTextsOfBackgroundPagesStayOffTheStatusBar) {
    settings_.disScrollText = 1;
    CChildFrame* active = openPage("A");
    CChildFrame* background = openPage("B");
    fakeEngine(background).raiseStatusText("http://b.test/");
    EXPECT_EQ(view_.statusText, "");
    fakeEngine(active).raiseStatusText("Buy now!");
    EXPECT_EQ(view_.statusText, "");
    fakeEngine(active).raiseStatusText("http://a.test/link");
    EXPECT_EQ(view_.statusText, "http://a.test/link");
}

// Opening a blank page copies the clipboard into the address bar: mode 1 takes only text that
// looks like an address, with spaces and newline trimmed, mode 2 takes any text, and mode 0 takes
// none.
TEST_F(PageDisplayTest, BlankPageTakesTheClipboardIntoTheAddressBar) {
    struct Case {
        int blankMonitorClip;
        const char* clipboard;
        const char* address;
    };
    const Case cases[] = {
        {1, "http://copied.test/", "http://copied.test/"},
        {1, "  www.copied.test \n", "www.copied.test"},
        {1, "just words", ""},
        {2, "just words", "just words"},
        {0, "http://copied.test/", ""},
        {1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.blankMonitorClip) + " " + c.clipboard);
        frame_.reset();
        isolate();
        settings_.blankMonitorClip = c.blankMonitorClip;
        fake_.clipboard.setText(c.clipboard);
        // Every case overwrites this marker, so even the empty results prove that the bar was
        // written.
        view_.address = "(untouched)";
        wm().open({.mode = OpenMode::AlwaysNew, .target = OpenTarget::Blank, .activate = true});
        EXPECT_EQ(view_.address, c.address);
    }
}

// Only an https load with a trusted certificate counts as secure.
TEST_F(PageDisplayTest, SecureIconFollowsTheConnectionOfTheActivePage) {
    struct Case {
        const char* address;
        bool trusted;
        bool secure;
    };
    const Case cases[] = {
        {"https://bank.test/", true, true},
        {"https://selfsigned.test/", false, false},  // certificate errors
        {"http://plain.test/", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        frame_.reset();
        isolate();
        // Starts at the opposite of the expected value, so the check at the end passes only if the
        // hook fired with the right state.
        bool shown = !c.secure;
        frame().chrome().hooks.secureIconChanged = [&](bool secure) { shown = secure; };
        CChildFrame* page = openPage("A");
        fakeEngine(page).setSecure(c.trusted);
        fakeEngine(page).simulateLoad(c.address);
        EXPECT_EQ(page->view().nav.secure(), c.secure);
        EXPECT_EQ(frame().chrome().secureIcon(), c.secure);
        EXPECT_EQ(shown, c.secure);
    }
}

// A finished load injects the image reload script and calls two hooks once each: the pending
// auto-run hook, enabled by autoRunExternal, and the download-finished hook.
TEST_F(PageDisplayTest, CompletedPageRunsItsLoadCompletionWork) {
    settings_.autoRunExternal = 1;
    int autoRuns = 0;
    int downloadsFinished = 0;
    frame().pageHooks().pending.autoRunExternal = [&](CFixedHtmlView&) { ++autoRuns; };
    frame().pageHooks().downloadFinished = [&](CFixedHtmlView&) { ++downloadsFinished; };
    CChildFrame* page = openPage("A");
    const auto& scripts = fakeEngine(page).scripts();
    EXPECT_NE(std::find(scripts.begin(), scripts.end(), PageDisplay::imageReloadScript()),
              scripts.end());
    EXPECT_EQ(autoRuns, 1);
    EXPECT_EQ(downloadsFinished, 1);
    EXPECT_EQ(page->view().nav.loadProgress(), Progress::Complete);

    // A blank page is left alone; a popup page may scroll.
    fakeEngine(page).clearRecords();
    page->view().nav.startAsPopup();
    fakeEngine(page).simulateLoad("about:blank");
    // The blank popup load brings only the popup scroll script and a second auto-run, with no
    // image reload script and no download-finished call.
    EXPECT_EQ(fakeEngine(page).scripts(),
              std::vector<std::string>{PageDisplay::popupScrollScript()});
    EXPECT_EQ(autoRuns, 2);
    EXPECT_EQ(downloadsFinished, 1);
}

// The frame records the platform start page when it is built, and a later load puts it back if
// something else changed it; a change to about:blank is accepted and becomes the new remembered
// page.
TEST_F(PageDisplayTest, HomePageLockPutsTheRememberedStartPageBack) {
    const char* key = "Software\\Microsoft\\Internet Explorer\\Main";
    fake_.platformValues.setString(key, "Start Page", "http://home.test/");
    settings_.lockHomepage = 1;
    frame_.reset();  // remembers the start page as it is made
    isolate();
    CChildFrame* page = openPage("A");
    fake_.platformValues.setString(key, "Start Page", "http://hijacked.test/");
    fakeEngine(page).simulateLoad("http://site.test/B");
    EXPECT_EQ(fake_.platformValues.getString(key, "Start Page"), "http://home.test/");
    // The user choosing a blank start page is kept.
    fake_.platformValues.setString(key, "Start Page", "about:blank");
    fakeEngine(page).simulateLoad("http://site.test/C");
    EXPECT_EQ(fake_.platformValues.getString(key, "Start Page"), "about:blank");
    EXPECT_EQ(frame().chrome().rememberedHomePage(), "about:blank");
}

// Back follows the engine's command state: after a second load it is enabled and sends goBack 1,
// and once the engine reports it disabled the command sends nothing.
TEST_F(PageDisplayTest, BackAndForwardFollowTheCommandStates) {
    CChildFrame* page = openPage("A");
    fakeEngine(page).simulateLoad("http://site.test/B", "B");
    EXPECT_TRUE(page->view().nav.backEnabled());
    EXPECT_FALSE(page->view().nav.forwardEnabled());
    ASSERT_EQ(page->view().backList().size(), 1u);
    EXPECT_EQ(page->view().backList()[0].url, url("A"));
    command(cmd::Back);
    const auto& operations = fakeEngine(page).operations();
    EXPECT_NE(std::find(operations.begin(), operations.end(), "goBack 1"), operations.end());
    fakeEngine(page).raiseCommandState(HistoryCommand::Back, false);
    // Clears the records after the state event, so the check below sees only the second Back
    // command.
    fakeEngine(page).clearRecords();
    command(cmd::Back);
    EXPECT_TRUE(fakeEngine(page).operations().empty());
}

}  // namespace
}  // namespace velvane
