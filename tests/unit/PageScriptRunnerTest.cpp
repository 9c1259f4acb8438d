/*
 * Tests PageScriptRunner against three fake page engines, reached only through hooks. One hook
 * gives the active page, which is index active_, or none when active_ is negative. Another gives
 * all pages, and a third sends status text into status_. The runner is built lazily, so each test
 * can set keys, the active page and dialog answers before its first call. The tests cover which
 * pages get a script under Ctrl and Shift, refused texts, pages without a document, error
 * reporting fixed at the start of a run, and the per-page mark while a deferred script is still
 * pending.
 */
#include "pagedata/PageScriptRunner.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "fake/FakeDialogs.h"
#include "fake/FakeModifierKeys.h"
#include "fake/FakePageEngine.h"

namespace velvane {
namespace {

// A well-formed JavaScript tag; tests check that a page receives code that begins with its body.
const char* const kScript = "<script language=\"JavaScript\">document.title = 'ran';</script>";

class PageScriptRunnerTest : public ::testing::Test {
  protected:
    // Every page gets a distinct, non-empty location; the test at 101 clears one to make a page
    // with no document.
    PageScriptRunnerTest() {
        for (int i = 0; i < 3; ++i) {
            pages_.push_back(std::make_unique<FakePageEngine>());
            pages_.back()->setLocation("http://page" + std::to_string(i) + ".test/", "");
        }
    }

    // The hooks capture this and read active_ and pages_ at call time, so later changes such as
    // active_ = -1 take effect without rebuilding the runner.
    PageScriptRunner& runner() {
        if (!runner_) {
            PageScriptRunner::Hooks hooks;
            hooks.activePage = [this]() -> IPageEngine* {
                // Negative means no active page; at() would throw for an index past the three
                // pages.
                return active_ < 0 ? nullptr : pages_.at(active_).get();
            };
            hooks.allPages = [this] {
                std::vector<IPageEngine*> all;
                for (auto& page : pages_) all.push_back(page.get());
                return all;
            };
            hooks.statusText = [this](const std::string& text) { status_.push_back(text); };
            runner_ = std::make_unique<PageScriptRunner>(dialogs_, keys_, hooks);
        }
        return *runner_;
    }

    // The pages that were given a script.
    std::vector<int> ranIn() const {
        // Indices in ascending order of the pages with at least one recorded script, e.g. {1}
        // after a run in the active page only.
        std::vector<int> result;
        for (std::size_t i = 0; i < pages_.size(); ++i)
            if (!pages_[i]->scripts().empty()) result.push_back(static_cast<int>(i));
        return result;
    }

    FakeDialogs dialogs_;
    FakeModifierKeys keys_;
    std::vector<std::unique_ptr<FakePageEngine>> pages_;
    // Starts at the middle page, so a run in the active page can be told apart from the first or
    // last tab.
    int active_ = 1;
    std::vector<std::string> status_;
    std::unique_ptr<PageScriptRunner> runner_;
};

TEST_F(PageScriptRunnerTest, RunsInTheActivePageUnlessCtrlAndShiftAreHeld) {
    keys_.set(true, false, false);  // Ctrl alone
    EXPECT_TRUE(runner().run(kScript));
    EXPECT_EQ(ranIn(), std::vector<int>{1});
    ASSERT_EQ(pages_[1]->scripts().size(), 1u);
    EXPECT_EQ(pages_[1]->scripts()[0].find("document.title = 'ran';"), 0u);

    // With Ctrl and Shift both held, the run goes to every page.
    keys_.set(true, true, false);
    std::vector<IPageEngine*> order;
    for (auto& page : pages_) {
        FakePageEngine* engine = page.get();
        // Each handler records its own engine, so the order in which the runner reaches the pages
        // can be checked.
        engine->setScriptHandler([engine, &order](const std::string&) {
            order.push_back(engine);
            return std::nullopt;
        });
    }
    EXPECT_TRUE(runner().run(kScript));
    // Every page, the last tab first.
    EXPECT_EQ(order,
              (std::vector<IPageEngine*>{pages_[2].get(), pages_[1].get(), pages_[0].get()}));
    // No status line, so no run was reported as failed.
    EXPECT_TRUE(status_.empty());
}

TEST_F(PageScriptRunnerTest, RefusedTextsRunNothingAndSaySo) {
    const char* refused[] = {
        "<script language=\"VBScript\">MsgBox 1</script>",  // the engine has no VBScript
        "<script language=\"JavaScript\">alert(1)",
        "<script language=\"Perl\">print 1</script>",
    };
    for (const char* text : refused) {
        // Each refused text must raise one content-error message box, answered OK; one answer is
        // queued before each of run and runIn, and unexpectedCount confirms that no other dialog
        // appeared.
        dialogs_.answerMessageBox(MessageBox::IdOk, str(ids::ScriptContentError));
        EXPECT_FALSE(runner().run(text)) << text;
        dialogs_.answerMessageBox(MessageBox::IdOk, str(ids::ScriptContentError));
        EXPECT_FALSE(runner().runIn(text, pages_[0].get())) << text;
    }
    EXPECT_TRUE(ranIn().empty());
    EXPECT_EQ(dialogs_.unexpectedCount(), 0u);
}

TEST_F(PageScriptRunnerTest, PagesWithoutADocumentAndMissingPagesRunNothing) {
    // An empty location gives the active page no document: run still returns true, but no script
    // is recorded.
    pages_[1]->setLocation("", "");
    EXPECT_TRUE(runner().run(kScript));
    active_ = -1;
    EXPECT_TRUE(runner().run(kScript));
    // execute with no page returns false.
    EXPECT_FALSE(runner().execute("x()", "javascript", nullptr));
    EXPECT_TRUE(ranIn().empty());
    // runIn uses the given page whatever active_ says.
    EXPECT_TRUE(runner().runIn(kScript, pages_[2].get()));
    EXPECT_EQ(ranIn(), std::vector<int>{2});
}

TEST_F(PageScriptRunnerTest, FailuresAreReportedOnlyWhileReportingWasOnAtTheStart) {
    // Deferred scripts hold their results until deliverScriptResults; page 1's three queued
    // results answer the three runs in order: fail, fail, then success.
    for (auto& page : pages_) page->setDeferScripts(true);
    pages_[1]->queueScriptResult(false, "ReferenceError");
    pages_[1]->queueScriptResult(false, "ReferenceError");
    pages_[1]->queueScriptResult(true, "null");

    runner().run(kScript);
    // An internal caller switches reporting off around its own script; the answer comes later.
    runner().setErrorReporting(false);
    runner().run(kScript);
    runner().setErrorReporting(true);
    runner().run(kScript);
    EXPECT_TRUE(status_.empty());

    EXPECT_EQ(pages_[1]->deliverScriptResults(), 3);
    // Only the first failure is reported: the second run started while reporting was off, and the
    // third succeeded.
    EXPECT_EQ(status_, std::vector<std::string>{"Run script  error !"});
    // VBScript code handed over directly cannot run either.
    EXPECT_FALSE(runner().execute("MsgBox 1", "vbscript", pages_[1].get()));
    EXPECT_EQ(status_.size(), 2u);
}

TEST_F(PageScriptRunnerTest, ThePageIsMarkedWhileTheProgramsScriptRuns) {
    // Pages 1 and 2 defer, so their scripts stay pending and keep the mark.
    pages_[1]->setDeferScripts(true);
    pages_[2]->setDeferScripts(true);
    EXPECT_FALSE(runner().runningProgramScript(pages_[1].get()));
    runner().run(kScript);
    runner().run(kScript);
    // The mark stays while either of the two runs in page 1 is unanswered; page 0 never got a run.
    EXPECT_TRUE(runner().runningProgramScript(pages_[1].get()));
    EXPECT_FALSE(runner().runningProgramScript(pages_[0].get()));

    // Delivering both results clears the mark.
    pages_[1]->deliverScriptResults();
    EXPECT_FALSE(runner().runningProgramScript(pages_[1].get()));

    // A page closed before it answered takes its mark with it.
    runner().runIn(kScript, pages_[2].get());
    const IPageEngine* closed = pages_[2].get();
    // Resetting the unique_ptr destroys the engine; the runner must not still report a mark for
    // that address.
    pages_[2].reset();
    EXPECT_FALSE(runner().runningProgramScript(closed));
}

}  // namespace
}  // namespace velvane
