/*
 * Checks that the fake page engine tells its events, history moves, new windows and script results
 * in the order and form the application expects. Each test attaches an EventLines sink. Its hooks,
 * such as beforeNavigate and newWindow, let a test act in the middle of an event: cancel it, start
 * another navigation, or hand back an adopted engine. A new window needs an engine that the
 * factory created related to the source, and the factory tracks which engines are still alive. The
 * table test runs every case of the shared event-order contract against the fake.
 */
#include "fake/FakePageEngine.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "contract/EngineEventOrder.h"
#include "contract/EventLines.h"
#include "fake/FakePageEngineFactory.h"

namespace velvane {
namespace {

using EventLog = EventLines;

TEST(FakePageEngineTest, SimulateLoadRaisesTheEventsInTheEnginesOrder) {
    FakePageEngine engine;
    EventLog log;
    engine.setEvents(&log);
    bool busyDuringLoad = false;
    // Busy is read at BeforeNavigate2 time and is still false there.
    log.beforeNavigate = [&](NavigationInfo&) { busyDuringLoad = engine.busy(); };

    EXPECT_TRUE(engine.simulateLoad("http://a.test/", "A"));

    // The default progress steps are 10, 60 and 100 out of 100, followed by 0/0 after
    // DocumentComplete. Both history commands are reported off on the first page.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "BeforeNavigate2 http://a.test/", "ProgressChange 10/100",
                             "ProgressChange 60/100", "ProgressChange 100/100",
                             "NavigateComplete2 http://a.test/", "CommandStateChange 2 off",
                             "CommandStateChange 1 off", "TitleChange A",
                             "DocumentComplete http://a.test/", "ProgressChange 0/0"}));
    EXPECT_FALSE(busyDuringLoad);
    EXPECT_FALSE(engine.busy());
    EXPECT_EQ(engine.locationUrl(), "http://a.test/");
    EXPECT_EQ(engine.locationName(), "A");
}

TEST(FakePageEngineTest, ACancelledNavigationStopsAfterBeforeNavigate) {
    FakePageEngine engine;
    EventLog log;
    engine.setEvents(&log);
    engine.setLocation("http://old.test/", "Old");
    log.beforeNavigate = [](NavigationInfo& info) { info.cancel = true; };

    // A cancelled load returns false and leaves the old location.
    EXPECT_FALSE(engine.simulateLoad("http://ads.test/"));

    EXPECT_EQ(log.lines, (std::vector<std::string>{"BeforeNavigate2 http://ads.test/"}));
    EXPECT_EQ(engine.locationUrl(), "http://old.test/");
    EXPECT_FALSE(engine.busy());
}

TEST(FakePageEngineTest, ANavigationStartedByAHandlerSupersedesTheLoad) {
    FakePageEngine engine;
    EventLog log;
    engine.setEvents(&log);
    engine.setProgressSteps({50});
    // Navigating from inside the a.test BeforeNavigate2 abandons the a.test load before its single
    // progress step.
    log.beforeNavigate = [&](NavigationInfo& info) {
        if (info.url == "http://a.test/") {
            NavigateRequest request;
            request.url = "http://b.test/";
            engine.navigate(request);
        }
    };

    EXPECT_FALSE(engine.simulateLoad("http://a.test/"));

    EXPECT_EQ(log.lines, (std::vector<std::string>{"BeforeNavigate2 http://a.test/"}));
    // Without auto load, navigate is only recorded as an operation, so b.test raises no events.
    EXPECT_EQ(engine.operations(), (std::vector<std::string>{"navigate http://b.test/"}));
}

TEST(FakePageEngineTest, HistoryFollowsLoadsAndTravels) {
    FakePageEngine engine;
    engine.simulateLoad("http://1.test/", "One");
    engine.simulateLoad("http://2.test/", "Two");
    engine.simulateLoad("http://3.test/", "Three");

    EventLog log;
    engine.setEvents(&log);
    // goBack returns the steps actually taken: from 3.test back to 1.test is 2.
    EXPECT_EQ(engine.goBack(5), 2);  // as far as the history reaches
    EXPECT_EQ(engine.locationUrl(), "http://1.test/");
    // Without auto load, a history move only reports command state and raises no load events.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"CommandStateChange 2 off", "CommandStateChange 1 on"}));
    ASSERT_EQ(engine.forwardList(10).size(), 2u);
    EXPECT_EQ(engine.forwardList(10)[0].title, "Two");  // nearest first

    // With auto load a history move loads the page without adding to the history.
    engine.setAutoLoad(true);
    log.lines.clear();
    // Trace: going forward one step from 1.test lands on 2.test, leaving one entry on each side.
    EXPECT_EQ(engine.goForward(1), 1);
    EXPECT_EQ(log.lines.front(), "BeforeNavigate2 http://2.test/");
    EXPECT_EQ(engine.backList(10).size(), 1u);
    EXPECT_EQ(engine.forwardList(10).size(), 1u);

    // A new load drops the forward entries.
    engine.simulateLoad("http://4.test/", "Four");
    EXPECT_TRUE(engine.forwardList(10).empty());
    // backList(1) gives the nearest entry, 2.test, where the new load started.
    EXPECT_EQ(engine.backList(1)[0].url, "http://2.test/");
}

TEST(FakePageEngineTest, ANewWindowIsAdoptedByAnEngineCreatedRelatedToItsSource) {
    FakePageEngineFactory factory;
    factory.setPageTitle("http://pop.test/", "Pop");
    auto source = factory.create(nullptr);
    // The factory's engines are FakePageEngine, which the cast relies on.
    auto* fakeSource = static_cast<FakePageEngine*>(source.get());
    EventLog log;
    source->setEvents(&log);
    std::unique_ptr<IPageEngine> adopted;
    EventLog adoptedLog;
    log.newWindow = [&](NewWindowInfo& info) {
        adopted = factory.create(source.get());
        adopted->setEvents(&adoptedLog);
        info.adopt = adopted.get();
    };

    // The returned engine is the one the handler adopted, and it takes the title set on the
    // factory.
    FakePageEngine* opened = fakeSource->simulateNewWindow("http://pop.test/", true);

    ASSERT_EQ(opened, adopted.get());
    EXPECT_EQ(opened->locationName(), "Pop");
    EXPECT_EQ(adoptedLog.lines.front(), "BeforeNavigate2 http://pop.test/");
    EXPECT_EQ(factory.engines().size(), 2u);

    // Handing back an unrelated engine would fail on the real engine.
    std::unique_ptr<IPageEngine> stranger;
    log.newWindow = [&](NewWindowInfo& info) {
        stranger = factory.create(nullptr);
        info.adopt = stranger.get();
    };
    // An engine created with no source, handed back for a new window, gives a nonfatal failure.
    EXPECT_NONFATAL_FAILURE(fakeSource->simulateNewWindow("http://x.test/"), "not created related");

    log.newWindow = [](NewWindowInfo& info) { info.cancel = true; };
    // A cancelled new window returns nullptr.
    EXPECT_EQ(fakeSource->simulateNewWindow("http://y.test/"), nullptr);
    adopted.reset();
    // Three engines were made: source, adopted and stranger. After adopted is destroyed two
    // remain, so engines() counts only live ones.
    EXPECT_EQ(factory.engines().size(), 2u);
}

TEST(FakePageEngineTest, ScriptAnswersAndDeferredDelivery) {
    FakePageEngine engine;
    engine.setScriptResult("document.title", true, "\"T\"");
    engine.queueScriptResult(false, "");
    std::vector<std::string> got;
    auto record = [&](bool ok, const std::string& json) {
        got.push_back((ok ? "ok " : "fail ") + json);
    };

    // Trace: the queued fail comes first, then the set answer for document.title. 1+1 has no set
    // answer and gets ok null, held back while deferring is on until deliverScriptResults returns
    // its count of 1.
    engine.runScript("document.title", record);  // the queued one-shot answer comes first
    engine.runScript("document.title", record);
    engine.setDeferScripts(true);
    engine.runScript("1+1", record);
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(engine.deliverScriptResults(), 1);

    EXPECT_EQ(got, (std::vector<std::string>{"fail ", "ok \"T\"", "ok null"}));
}

TEST(FakePageEngineTest, FailureAndFrameLoads) {
    FakePageEngine engine;
    EventLog log;
    engine.setEvents(&log);
    engine.setProgressSteps({});

    // The second argument of simulateFailure appears in LoadFailed. A failure ends with 0/0 and no
    // NavigateComplete2, and the frame load is marked frame and raises no title or progress.
    EXPECT_TRUE(engine.simulateFailure("http://down.test/", "refused"));
    EXPECT_TRUE(engine.simulateFrameLoad("http://frame.test/"));

    EXPECT_EQ(log.lines,
              (std::vector<std::string>{
                  "BeforeNavigate2 http://down.test/", "LoadFailed http://down.test/ refused",
                  "ProgressChange 0/0", "BeforeNavigate2 http://frame.test/ frame",
                  "NavigateComplete2 http://frame.test/ frame",
                  "DocumentComplete http://frame.test/ frame"}));
    // Neither a failure without an error page nor a frame load changes the location.
    EXPECT_EQ(engine.locationUrl(), "");
}

// The fake tells every navigation of the shared table in the order WebKit does.
TEST(FakePageEngineTest, EventsComeInTheRealEnginesOrder) {
    using contract::Navigation;
    const std::string site = "http://site.test";
    // Each case gets a fresh factory and engine, with titles for the three pages.
    for (const contract::EventOrderCase& c : contract::eventOrderCases()) {
        SCOPED_TRACE(c.name);
        FakePageEngineFactory factory;
        factory.setPageTitle(site + "/start", "Start");
        factory.setPageTitle(site + "/page", "Page");
        factory.setPageTitle(site + "/posted", "Posted");
        auto engine = factory.create(nullptr);
        auto* fake = static_cast<FakePageEngine*>(engine.get());
        // Auto load makes navigate raise events, unlike the tests above.
        fake->setAutoLoad(true);
        // Asking for /moved delivers /page, which the Redirect case uses.
        fake->setRedirect(site + "/moved", site + "/page");
        EventLines page;
        EventLines opened;
        std::unique_ptr<IPageEngine> adopted;
        page.newWindow = [&](NewWindowInfo& info) {
            adopted = factory.create(engine.get());
            adopted->setEvents(&opened);
            info.adopt = adopted.get();
        };
        engine->setEvents(&page);
        NavigateRequest request;
        request.url = site + "/start";
        engine->navigate(request);
        // The /start load's lines are cleared so that only the case's own navigation is compared.
        page.lines.clear();

        switch (c.navigation) {
            case Navigation::Plain:
                request.url = site + "/page";
                engine->navigate(request);
                break;
            case Navigation::Redirect:
                request.url = site + "/moved";
                engine->navigate(request);
                break;
            case Navigation::Post:
                request.url = site + "/posted";
                request.postData = {'q', '=', 'v'};
                engine->navigate(request);
                break;
            case Navigation::Fragment:
                fake->simulateFragment(site + "/start#part");
                break;
            case Navigation::Error:
                fake->simulateFailure(site + "/down");
                break;
            case Navigation::NewWindow:
                fake->simulateNewWindow(site + "/page");
                break;
        }
        // eventOrder reduces the lines to the form the table holds; opened stays empty except when
        // a new window is adopted.
        EXPECT_EQ(contract::eventOrder(page.lines), c.page);
        EXPECT_EQ(contract::eventOrder(opened.lines), c.newWindow);
    }
}

TEST(FakePageEngineTest, FactoryCanFailAndOutliveNoEngine) {
    auto factory = std::make_unique<FakePageEngineFactory>();
    factory->failNextCreate();
    // failNextCreate fails only the next create; the following one succeeds, and createdCount
    // counts just that engine.
    EXPECT_EQ(factory->create(nullptr), nullptr);
    auto engine = factory->create(nullptr);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(factory->createdCount(), 1);
    // The factory is destroyed while its engine still lives.
    factory.reset();
    engine.reset();  // must not reach the factory that is gone
}

}  // namespace
}  // namespace velvane
