// The fake engine's error page follows the real engine's order: nothing while it is asked for,
// then the failed address's events without a BeforeNavigate2, and a refresh that loads the
// address again in place of the error page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake/FakePageEngine.h"

namespace velvane {
namespace {

// Turns engine events into text lines for comparison; status text and command state are dropped,
// and progress is kept only as the final 0/0.
class Lines : public IPageEngineEvents {
  public:
    std::vector<std::string> lines;
    FakePageEngine* engine = nullptr;
    // When set, each failure asks for an error page at once from inside the event.
    bool showErrorPages = false;

    void onBeforeNavigate2(NavigationInfo& info) override {
        lines.push_back("BeforeNavigate2 " + info.url + " " + info.targetFrame);
    }
    void onNewWindow2(NewWindowInfo& info) override { lines.push_back("NewWindow2 " + info.url); }
    void onNavigateComplete2(const std::string& url, bool) override {
        lines.push_back("NavigateComplete2 " + url);
    }
    void onDocumentComplete(const std::string& url, bool) override {
        lines.push_back("DocumentComplete " + url);
    }
    void onTitleChange(const std::string& title) override {
        lines.push_back("TitleChange " + title);
    }
    void onStatusTextChange(const std::string&) override {}
    void onProgressChange(long progress, long maximum) override {
        if (progress == 0 && maximum == 0) lines.push_back("ProgressChange 0/0");
    }
    void onCommandStateChange(HistoryCommand, bool) override {}
    void onLoadFailed(const std::string& url, const std::string&) override {
        lines.push_back("LoadFailed " + url);
        // Asking for the error page during onLoadFailed is the case whose quiet ordering the test
        // checks.
        if (showErrorPages) engine->showErrorPage("<title>Down</title>", url);
    }
};

// Sequence: a good load, then a failure whose error page is finished by hand, then a refresh of
// the failed address.
TEST(FakeErrorPageTest, ErrorPageArrivesLaterAndRefreshLoadsTheAddressAgain) {
    FakePageEngine engine;
    Lines log;
    log.engine = &engine;
    log.showErrorPages = true;
    engine.setEvents(&log);
    // No progress steps, so loads report only their final progress.
    engine.setProgressSteps({});
    engine.simulateLoad("http://up.test/", "Up");
    // Dropping the first load's lines leaves only the failure's lines to compare.
    log.lines.clear();

    engine.simulateFailure("http://down.test/");
    // The target frame is empty, hence the trailing space.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"BeforeNavigate2 http://down.test/ ",
                                                   "LoadFailed http://down.test/"}))
        << "nothing of the error page from inside showErrorPage";
    // The failed address is already the location before the error page is delivered.
    EXPECT_EQ(engine.locationUrl(), "http://down.test/");
    log.lines.clear();

    // finishErrorPage delivers the held events and returns true only the first time.
    ASSERT_TRUE(engine.finishErrorPage());
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "NavigateComplete2 http://down.test/", "TitleChange Down",
                             "DocumentComplete http://down.test/", "ProgressChange 0/0"}));
    EXPECT_FALSE(engine.finishErrorPage()) << "only once";

    engine.setAutoLoad(true);
    engine.setPageTitle("http://down.test/", "Back Up");
    // With auto load on, the refresh loads the address again and takes its new title. The back
    // list still holds only up.test, so neither the error page nor the refresh added an entry.
    engine.refresh(RefreshLevel::Normal);
    EXPECT_EQ(engine.locationName(), "Back Up");
    ASSERT_EQ(engine.backList(5).size(), 1u);
    EXPECT_EQ(engine.backList(5)[0].url, "http://up.test/");
}

TEST(FakeErrorPageTest, NewWindowNamesReachTheFirstNavigation) {
    FakePageEngine source;
    Lines sourceLog;
    source.setEvents(&sourceLog);
    source.setProgressSteps({});
    std::vector<std::unique_ptr<FakePageEngine>> opened;
    std::vector<std::unique_ptr<Lines>> openedLogs;
    // Adopter answers each NewWindow2 with a fresh engine created related to the source and with
    // its own Lines. The outer vectors keep both alive after the handler returns.
    struct Adopter : Lines {
        FakePageEngine* source;
        std::vector<std::unique_ptr<FakePageEngine>>* opened;
        std::vector<std::unique_ptr<Lines>>* logs;
        void onNewWindow2(NewWindowInfo& info) override {
            opened->push_back(std::make_unique<FakePageEngine>(nullptr, source));
            logs->push_back(std::make_unique<Lines>());
            opened->back()->setEvents(logs->back().get());
            opened->back()->setProgressSteps({});
            info.adopt = opened->back().get();
        }
    } adopter;
    adopter.source = &source;
    adopter.opened = &opened;
    adopter.logs = &openedLogs;
    // The adopter replaces sourceLog as the source's event sink.
    source.setEvents(&adopter);

    source.simulateNewWindow("http://a.test/", true, true, "results");
    source.simulateNewWindow("http://b.test/", true, true, "_blank");
    ASSERT_EQ(openedLogs.size(), 2u);
    // A named target reaches the opened engine's first BeforeNavigate2, while _blank arrives as an
    // empty frame name.
    EXPECT_EQ(openedLogs[0]->lines.front(), "BeforeNavigate2 http://a.test/ results");
    EXPECT_EQ(openedLogs[1]->lines.front(), "BeforeNavigate2 http://b.test/ ");
}

}  // namespace
}  // namespace velvane
