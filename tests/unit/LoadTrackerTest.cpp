// The load tracker on the manual clock: which page events an engine's news becomes, and when.
#include "engine/LoadTracker.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "contract/EventLines.h"
#include "fake/FakeClock.h"
#include "fake/FakePageEngine.h"
#include "fake/FakeScheduler.h"

namespace velvane {
namespace {

// The engine side of the tracker: a title, a history and page queries that answer when told.
class ScriptedHost : public ILoadTrackerHost {
  public:
    // Returned by pageTitle. The post test sets it just before Finished and expects it in the
    // TitleChange line without any titleChanged call.
    std::string title;
    HistoryState history;
    // Title-read callbacks are stored, not run, so a test decides when and whether the page
    // answers by calling one.
    std::vector<std::function<void(const std::string&)>> titleReads;
    // Stored the same way, in the order the tracker asks, so index i answers the i-th held
    // question.
    std::vector<std::function<void()>> pageQueries;
    // Final go or no-go per heldId, letting a test check that only decided questions were
    // answered.
    std::map<unsigned, bool> answers;
    // Count the host's documentChanged and scriptsReturned calls.
    int documentsChanged = 0;
    int scriptsReturnedCount = 0;

    std::string pageTitle() const override { return title; }
    HistoryState historyState() const override { return history; }
    void readTitle(std::function<void(const std::string&)> done) override {
        titleReads.push_back(std::move(done));
    }
    void afterPageMessages(std::function<void()> done) override {
        pageQueries.push_back(std::move(done));
    }
    void answerHeld(unsigned heldId, bool go) override { answers[heldId] = go; }
    void documentChanged() override { ++documentsChanged; }
    void scriptsReturned() override { ++scriptsReturnedCount; }
};

class LoadTrackerTest : public ::testing::Test {
  protected:
    // The scheduler is attached to the same manual clock the tracker is given, so a test moves
    // time only through scheduler_.
    LoadTrackerTest() {
        scheduler_.attachClock(&clock_);
        tracker_.setEvents(&events_);
    }

    // The events since the last call, progress and command states left out.
    std::vector<std::string> take() {
        std::vector<std::string> kept;
        for (const std::string& line : events_.lines) {
            // rfind with position 0 can match only at the start, so this is a prefix test.
            if (line.rfind("ProgressChange", 0) == 0 || line.rfind("CommandStateChange", 0) == 0)
                continue;
            kept.push_back(line);
        }
        // Clearing means the next call returns only lines added after this one.
        events_.lines.clear();
        return kept;
    }

    NavigationAnswer::Verdict ask(const std::string& url,
                                  NavigationKind kind = NavigationKind::LinkClicked,
                                  bool redirect = false) {
        return tracker_.navigationAsked({.url = url, .kind = kind, .redirect = redirect}).verdict;
    }

    // A whole load as the engine reports it; the page has a title by the time it finishes.
    void load(const std::string& url, const std::string& title = "Page") {
        // Follows the engine's order: the program requests, the navigation is asked about, then
        // Started, Committed and Finished.
        tracker_.loadRequested();
        ask(url, NavigationKind::Other);
        step(LoadStep::Started, url);
        // The title is empty until the commit and given before Finished, so DocumentComplete
        // follows without the title wait.
        host_.title.clear();
        step(LoadStep::Committed, url);
        host_.title = title;
        tracker_.titleChanged(title);
        step(LoadStep::Finished, url);
    }

    void step(LoadStep which, const std::string& url) {
        tracker_.loadChanged({.step = which, .uri = url});
    }

    FakeClock clock_;
    FakeScheduler scheduler_;
    ScriptedHost host_;
    EventLines events_;
    // Declared last because members are built in declaration order, and the tracker is given the
    // host, scheduler and clock when it is constructed.
    LoadTracker tracker_{host_, scheduler_, clock_};
};

using Verdict = NavigationAnswer::Verdict;
using Lines = std::vector<std::string>;

TEST_F(LoadTrackerTest, ALoadIsToldInTheEnginesOrder) {
    tracker_.loadRequested();
    EXPECT_EQ(ask("http://a.test/", NavigationKind::Other), Verdict::Use);
    step(LoadStep::Started, "http://a.test/");
    // A fraction of 0.25 is expected as 25/100, and Finished later resets progress to 0/0.
    tracker_.progressChanged(0.25);
    step(LoadStep::Committed, "http://a.test/");
    host_.title = "A";
    tracker_.titleChanged("A");
    tracker_.titleChanged("A");  // said again: no news
    step(LoadStep::Finished, "http://a.test/");

    EXPECT_EQ(events_.lines, (Lines{"BeforeNavigate2 http://a.test/", "ProgressChange 25/100",
                                    "NavigateComplete2 http://a.test/", "TitleChange A",
                                    "DocumentComplete http://a.test/", "ProgressChange 0/0"}));
    // One finished load gives the host exactly one documentChanged call.
    EXPECT_EQ(host_.documentsChanged, 1);
    EXPECT_EQ(tracker_.phase(), LoadPhase::Idle);
    EXPECT_EQ(tracker_.lastTitle(), "A");
}

// The engine tells the title only after the load finished, or never: DocumentComplete waits for
// it, and the title always comes first.
TEST_F(LoadTrackerTest, DocumentCompleteWaitsForTheTitle) {
    // What ends the title wait in each case.
    enum class Then { PageAnswers, TitleNotified, NothingFor400ms, NextLoadStarts };
    struct Case {
        const char* name;
        Then then;
        Lines expected;
    };
    const Case cases[] = {
        {"the page answers",
         Then::PageAnswers,
         {"TitleChange Read", "DocumentComplete http://a.test/"}},
        {"the engine notifies",
         Then::TitleNotified,
         {"TitleChange Told", "DocumentComplete http://a.test/"}},
        {"no word at all",
         Then::NothingFor400ms,
         {"TitleChange http://a.test/", "DocumentComplete http://a.test/"}},
        {"the next load starts",
         Then::NextLoadStarts,
         {"TitleChange http://a.test/", "DocumentComplete http://a.test/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh tracker, but host_, scheduler_ and events_ are shared. host_ is
        // reset in place, so the tracker still sees the same object.
        LoadTracker tracker(host_, scheduler_, clock_);
        tracker.setEvents(&events_);
        host_ = ScriptedHost{};
        // No title is given before Finished, so the tracker is expected to wait and to ask the
        // page for the title exactly once.
        tracker.loadRequested();
        tracker.navigationAsked({.url = "http://a.test/"});
        tracker.loadChanged({.step = LoadStep::Started, .uri = "http://a.test/"});
        tracker.loadChanged({.step = LoadStep::Committed, .uri = "http://a.test/"});
        tracker.loadChanged({.step = LoadStep::Finished, .uri = "http://a.test/"});
        // Drops this load's lines together with anything left over from the previous case.
        take();
        ASSERT_EQ(tracker.phase(), LoadPhase::AwaitingTitle);
        ASSERT_EQ(host_.titleReads.size(), 1u);

        // One millisecond before the wait runs out, nothing may be reported yet.
        scheduler_.advance(LoadTracker::kTitleWaitMs - 1);
        EXPECT_EQ(take(), Lines{}) << "still waiting";
        switch (c.then) {
            case Then::PageAnswers:
                host_.titleReads[0]("Read");
                break;
            case Then::TitleNotified:
                tracker.titleChanged("Told");
                break;
            // The last millisecond passes with no title, and the address is reported as the title.
            case Then::NothingFor400ms:
                scheduler_.advance(1);
                break;
            // A new load's Started ends the wait in the same way, with the address as the title.
            case Then::NextLoadStarts:
                tracker.loadChanged({.step = LoadStep::Started, .uri = "http://b.test/"});
                break;
        }
        EXPECT_EQ(take(), c.expected);
        // Whatever comes late changes nothing.
        host_.titleReads[0]("Late");
        scheduler_.advance(1000);
        EXPECT_EQ(take(), Lines{});
    }
}

// The engine names no frame: the tracker tells a page's own navigations from its frames'.
TEST_F(LoadTrackerTest, TopLevelIsInferred) {
    // How far the tracker got before the navigation is asked about: nothing; a finished page; a
    // finished page with a new load started, or started and committed; or a load requested by the
    // program.
    enum class Before { Nothing, Shown, ShownAndLoading, ShownAndCommitted, Requested };
    struct Case {
        const char* name;
        Before before;
        NavigationKind kind;
        bool redirect = false;
        // The page's announcement, sent before the engine asks. Its url need not equal the asked
        // address: the link hint adds a fragment and the form hint lacks the query, yet both
        // apply.
        std::optional<NavigationHint> hint;
        // Expected:
        bool topLevel = true;
        // The defaults expect a top-level navigation with no target frame.
        std::string targetFrame;
    };
    // Only an announced hint or a redirect after the commit makes the navigation a frame's.
    // Back/forward, reload, a redirect before the commit and an unannounced click on a shown page
    // all stay top level.
    const Case cases[] = {
        {.name = "a new page's first", .before = Before::Nothing, .kind = NavigationKind::Other},
        {.name = "asked for by the program, not held",
         .before = Before::Requested,
         .kind = NavigationKind::Other},
        {.name = "announced link into a frame",
         .before = Before::Shown,
         .kind = NavigationKind::LinkClicked,
         .hint =
             NavigationHint{
                 .url = "http://a.test/n?q=1#x", .topLevel = false, .targetFrame = "inner"},
         .topLevel = false,
         .targetFrame = "inner"},
        {.name = "announced form with its query",
         .before = Before::Shown,
         .kind = NavigationKind::FormSubmitted,
         .hint =
             NavigationHint{
                 .kind = NavigationHint::Kind::Form, .url = "http://a.test/n", .topLevel = false},
         .topLevel = false},
        {.name = "history move", .before = Before::Shown, .kind = NavigationKind::BackForward},
        {.name = "reload", .before = Before::Shown, .kind = NavigationKind::Reload},
        {.name = "redirect before the commit",
         .before = Before::ShownAndLoading,
         .kind = NavigationKind::LinkClicked,
         .redirect = true},
        {.name = "redirect after the commit is a frame's",
         .before = Before::ShownAndCommitted,
         .kind = NavigationKind::LinkClicked,
         .redirect = true,
         .topLevel = false},
        {.name = "unannounced click", .before = Before::Shown, .kind = NavigationKind::LinkClicked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadTracker tracker(host_, scheduler_, clock_);
        // Each case has its own event sink, so asked holds only this tracker's BeforeNavigate
        // calls.
        EventLines events;
        tracker.setEvents(&events);
        std::vector<NavigationInfo> asked;
        events.beforeNavigate = [&](NavigationInfo& info) { asked.push_back(info); };
        if (c.before != Before::Nothing) {
            tracker.loadChanged({.step = LoadStep::Started, .uri = "http://a.test/"});
            tracker.loadChanged({.step = LoadStep::Committed, .uri = "http://a.test/"});
            tracker.titleChanged("A");
            tracker.loadChanged({.step = LoadStep::Finished, .uri = "http://a.test/"});
        }
        if (c.before == Before::ShownAndLoading || c.before == Before::ShownAndCommitted)
            tracker.loadChanged({.step = LoadStep::Started, .uri = "http://a.test/"});
        if (c.before == Before::ShownAndCommitted)
            tracker.loadChanged({.step = LoadStep::Committed, .uri = "http://a.test/"});
        if (c.before == Before::Requested) tracker.loadRequested();
        if (c.hint) tracker.hintAnnounced(*c.hint);

        // Every case asks about the same address with its own kind and redirect flag, and expects
        // it decided at once rather than held.
        const NavigationAnswer answer = tracker.navigationAsked(
            {.url = "http://a.test/n?q=1", .kind = c.kind, .redirect = c.redirect});

        EXPECT_EQ(answer.verdict, Verdict::Use);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].topLevel, c.topLevel);
        EXPECT_EQ(asked[0].targetFrame, c.targetFrame);
    }
}

// A frame element's address is announced by the page just after the engine asks: the question
// waits for the page, at most a moment.
TEST_F(LoadTrackerTest, UnexplainedNavigationsWaitForThePagesWord) {
    load("http://a.test/");
    std::vector<NavigationInfo> asked;
    // Only the ads address is cancelled, so its held question is expected to be answered false.
    events_.beforeNavigate = [&](NavigationInfo& info) {
        asked.push_back(info);
        info.cancel = info.url == "http://ads.test/";
    };

    // None of the three carries a kind, so on a shown page each is held and BeforeNavigate waits.
    // Their page queries are stored in asking order: 0 frame, 1 script, 2 ad.
    const NavigationAnswer frame = tracker_.navigationAsked({.url = "http://f.test/"});
    const NavigationAnswer script = tracker_.navigationAsked({.url = "http://b.test/"});
    const NavigationAnswer ad = tracker_.navigationAsked({.url = "http://ads.test/"});
    ASSERT_EQ(frame.verdict, Verdict::Later);
    ASSERT_EQ(script.verdict, Verdict::Later);
    EXPECT_TRUE(asked.empty());

    // The page announces the frame, then answers the query.
    tracker_.hintAnnounced(
        {.kind = NavigationHint::Kind::Frame, .url = "http://f.test/", .topLevel = false});
    tracker_.hintAnnounced(
        {.kind = NavigationHint::Kind::Frame, .url = "http://ads.test/", .topLevel = false});
    // Answering the first query settles only the frame: its hint matched, so it is raised as not
    // top level and answered go.
    host_.pageQueries[0]();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].topLevel);
    EXPECT_EQ(host_.answers, (std::map<unsigned, bool>{{frame.heldId, true}}));
    // The ad was announced as a frame too, and its cancel turns into a false answer.
    host_.pageQueries[2]();
    EXPECT_EQ(host_.answers[ad.heldId], false) << "cancelled";

    // Nothing about the other: the page's script moved the page itself.
    scheduler_.advance(LoadTracker::kFrameWaitMs);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(asked[2].topLevel);
    EXPECT_EQ(host_.answers[script.heldId], true);
    host_.pageQueries[1]();  // a late answer decides nothing twice
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(LoadTrackerTest, APostIsOneNavigationAndItsFormPageStaysQuiet) {
    load("http://a.test/");
    take();
    // Lends the scripts for a post whose data size, 12, the single BeforeNavigate later carries.
    tracker_.postRequested(12, true);
    EXPECT_TRUE(tracker_.scriptsLent());
    EXPECT_TRUE(tracker_.postUnderWay());
    std::vector<NavigationInfo> asked;
    events_.beforeNavigate = [&](NavigationInfo& info) { asked.push_back(info); };

    // The form page loads and submits itself.
    EXPECT_EQ(ask("http://p.test/form", NavigationKind::Other), Verdict::Use);
    step(LoadStep::Started, "http://p.test/form");
    step(LoadStep::Committed, "http://p.test/form");
    tracker_.titleChanged("form page");
    tracker_.progressChanged(1.0);
    step(LoadStep::Finished, "http://p.test/form");
    // The form submitting itself ends the loan, so the host gets its scripts back once.
    EXPECT_EQ(ask("http://p.test/form", NavigationKind::FormSubmitted), Verdict::Use);
    EXPECT_EQ(host_.scriptsReturnedCount, 1);
    EXPECT_FALSE(tracker_.scriptsLent());
    // The submitted page is the user's again.
    step(LoadStep::Started, "http://p.test/form");
    EXPECT_FALSE(tracker_.postUnderWay());
    step(LoadStep::Committed, "http://p.test/form");
    host_.title = "Thanks";
    // No titleChanged call here: the expected TitleChange carries the host's title set before
    // Finished.
    step(LoadStep::Finished, "http://p.test/form");

    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].postDataSize, 12u);
    EXPECT_FALSE(asked[0].userGesture);
    // The form page's own title never appears. One BeforeNavigate marked POST is followed only by
    // the submitted page's completion.
    EXPECT_EQ(take(), (Lines{"BeforeNavigate2 http://p.test/form POST",
                             "NavigateComplete2 http://p.test/form", "TitleChange Thanks",
                             "DocumentComplete http://p.test/form"}));

    // Refused by the logic: the borrowed scripts go back at once.
    tracker_.postRequested(3, true);
    events_.beforeNavigate = [](NavigationInfo& info) { info.cancel = true; };
    // A cancelled post answers Ignore, and the loan ends without any submit.
    EXPECT_EQ(ask("http://p.test/form", NavigationKind::Other), Verdict::Ignore);
    EXPECT_EQ(host_.scriptsReturnedCount, 2);
    EXPECT_FALSE(tracker_.postUnderWay());

    // Refused before it goes: a failure, told a moment later.
    tracker_.postRefused("ftp://p.test/", "refused");
    // Until runPosted, take sees only the BeforeNavigate left by the refused ask above.
    EXPECT_EQ(take(), (Lines{"BeforeNavigate2 http://p.test/form POST"}));
    scheduler_.runPosted();
    EXPECT_EQ(take(), (Lines{"LoadFailed ftp://p.test/ refused"}));
}

TEST_F(LoadTrackerTest, ACancelledFirstNavigationReportsTheCancelledPage) {
    events_.beforeNavigate = [](NavigationInfo& info) { info.cancel = true; };
    // On a tracker that never showed a page, the cancelled navigation is ignored, and the page
    // that replaces it is reported only by a posted task.
    EXPECT_EQ(ask("http://ads.test/", NavigationKind::Other), Verdict::Ignore);
    EXPECT_FALSE(tracker_.navigationCanceled()) << "told a moment later";
    scheduler_.runPosted();
    EXPECT_TRUE(tracker_.navigationCanceled());
    EXPECT_EQ(take(), (Lines{"BeforeNavigate2 http://ads.test/",
                             "NavigateComplete2 about:NavigationCanceled",
                             "DocumentComplete about:NavigationCanceled"}));

    // Unless the program sends the page elsewhere meanwhile; a shown page keeps it anyway.
    LoadTracker other(host_, scheduler_, clock_);
    other.setEvents(&events_);
    other.navigationAsked({.url = "http://ads.test/"});
    // Requesting a load before the posted task runs keeps the second tracker from reporting the
    // cancelled page.
    other.loadRequested();
    scheduler_.runPosted();
    EXPECT_FALSE(other.navigationCanceled());
    // Removing the cancel lets load show a page before the next cancel.
    events_.beforeNavigate = nullptr;
    load("http://a.test/");
    events_.beforeNavigate = [](NavigationInfo& info) { info.cancel = true; };
    take();
    ask("http://ads.test/");
    scheduler_.runPosted();
    // On a shown page the cancel only raises BeforeNavigate; no cancelled page follows.
    EXPECT_EQ(take(), (Lines{"BeforeNavigate2 http://ads.test/"}));
}

TEST_F(LoadTrackerTest, TheErrorPageIsNoNavigationAndRefreshTriesTheAddressAgain) {
    load("http://a.test/");
    // Every reported failure makes the test ask the tracker for an error page under the failed
    // address.
    events_.loadFailed = [&](const std::string& url) { tracker_.errorPageRequested(url); };
    tracker_.loadRequested();
    ask("http://down.test/", NavigationKind::Other);
    step(LoadStep::Started, "http://down.test/");
    tracker_.loadFailed({.uri = "http://down.test/", .reason = "refused"});
    // Finished for the old page, still shown after the failure, adds no line.
    step(LoadStep::Finished, "http://a.test/");
    EXPECT_EQ(tracker_.refreshTarget("http://down.test/"), std::nullopt) << "not shown yet";

    // The error page arrives under the failed address; its own failure is not reported.
    EXPECT_EQ(ask("http://down.test/", NavigationKind::Other), Verdict::Use);
    step(LoadStep::Started, "http://down.test/");
    step(LoadStep::Committed, "http://down.test/");
    host_.title = "Cannot Reach";
    step(LoadStep::Finished, "http://down.test/");
    // Neither the error page's own failure nor an own cancellation is reported, so the expected
    // lines hold only the first LoadFailed.
    tracker_.loadFailed({.uri = "http://down.test/", .reason = "again"});
    tracker_.loadFailed({.uri = "http://a.test/x", .ownCancellation = true});

    EXPECT_EQ(take(),
              (Lines{"BeforeNavigate2 http://a.test/", "NavigateComplete2 http://a.test/",
                     "TitleChange Page", "DocumentComplete http://a.test/",
                     "BeforeNavigate2 http://down.test/", "LoadFailed http://down.test/ refused",
                     "NavigateComplete2 http://down.test/", "TitleChange Cannot Reach",
                     "DocumentComplete http://down.test/"}));
    // Once the error page is shown under down.test, refresh targets that address again. A normal
    // page has no refresh target.
    EXPECT_EQ(tracker_.refreshTarget("http://down.test/"), "http://down.test/");
    EXPECT_EQ(tracker_.refreshTarget("http://a.test/"), std::nullopt);
}

TEST_F(LoadTrackerTest, AddressMovesInsideTheDocumentAreNavigationsOfTheirOwn) {
    // Before any page has loaded, an in-document move adds no line.
    tracker_.addressChanged({.uri = "http://a.test/#early"});
    load("http://a.test/");
    take();
    host_.history.canGoBack = true;
    // events_.lines is read directly, so the CommandStateChange from the back history is kept here
    // rather than filtered.
    tracker_.addressChanged({.uri = "http://a.test/#part"});
    // The same address a second time is no new move.
    tracker_.addressChanged({.uri = "http://a.test/#part"});
    // Moves while the engine reports loading, or after a new Started, add nothing either.
    tracker_.addressChanged({.uri = "http://a.test/#busy", .engineLoading = true});
    step(LoadStep::Started, "http://a.test/");
    tracker_.addressChanged({.uri = "http://a.test/#loading"});

    EXPECT_EQ(events_.lines,
              (Lines{"NavigateComplete2 http://a.test/#part",
                     "DocumentComplete http://a.test/#part", "CommandStateChange 2 on"}));
}

TEST_F(LoadTrackerTest, NewWindowsTakeTheirNameAndGestureToTheirFirstNavigation) {
    struct Case {
        const char* name;
        std::string announced;  // by the navigation that opens the window
        std::string engineName;
        std::string expected;
    };
    const Case cases[] = {
        {"named target", "results", "", "results"},
        {"_blank names none", "_BLANK", "", ""},
        {"the engine's name when none was announced", "", "side", "side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePageEngine adopted;
        LoadTracker popup(host_, scheduler_, clock_);
        EventLines popupEvents;
        popup.setEvents(&popupEvents);
        // The opener announces the target name before the engine asks for the window; "_BLANK"
        // gives no name.
        if (!c.announced.empty()) tracker_.newWindowAsked(c.announced);
        // The program adopts the window into a fake engine, and the outcome hands that engine back
        // with the name and gesture for the popup.
        events_.newWindow = [&](NewWindowInfo& info) { info.adopt = &adopted; };
        const LoadTracker::WindowOutcome outcome = tracker_.windowAsked(
            {.url = "http://p.test/", .userGesture = true, .frameName = c.engineName});
        EXPECT_EQ(outcome.adopt, &adopted);
        EXPECT_EQ(outcome.targetFrame, c.expected);
        popup.openedAsNewWindow(outcome.targetFrame, outcome.userGesture);

        std::vector<NavigationInfo> asked;
        popupEvents.beforeNavigate = [&](NavigationInfo& info) { asked.push_back(info); };
        popup.navigationAsked({.url = "http://p.test/"});
        // A Reload after the first navigation carries neither the window's name nor its gesture.
        popup.navigationAsked({.url = "http://p.test/", .kind = NavigationKind::Reload});
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].targetFrame, c.expected);
        EXPECT_TRUE(asked[0].userGesture);
        EXPECT_EQ(asked[1].targetFrame, "") << "the first navigation only";
        EXPECT_FALSE(asked[1].userGesture);
    }
    // Cancelling the new window leaves no engine to adopt.
    events_.newWindow = [](NewWindowInfo& info) { info.cancel = true; };
    EXPECT_EQ(tracker_.windowAsked({.url = "http://p.test/"}).adopt, nullptr);
}

}  // namespace
}  // namespace velvane
