/*
 * HistoryStore ties a history index to its file through a scheduler and clock the test controls.
 * Opening the file is posted, so settle runs the posted start, flushes the writer and collects its
 * results, in that order. The tests cover which addresses may be recorded, visits kept across two
 * store instances, cleaning, rememberHistory at 0 and the pruning of old visits, and a damaged
 * file being replaced.
 */
#include <gtest/gtest.h>

#include "app/settings/AppSettings.h"
#include "fake/FakeClock.h"
#include "fake/FakeScheduler.h"
#include "history/HistoryStore.h"
#include "unit/IniTestFolder.h"

namespace velvane {
namespace {

class HistoryStoreTest : public ::testing::Test {
  protected:
    // The clock is attached before any store exists so that posted work and visit times share one
    // time.
    HistoryStoreTest() { scheduler_.attachClock(&clock_); }
    std::unique_ptr<HistoryStore> makeStore() {
        return std::make_unique<HistoryStore>(scheduler_, clock_, settings_,
                                              folder_.file(HistoryStore::kFileName),
                                              std::vector<std::string>{"/opt/velvane/"});
    }
    // The posted start, the writer's work and the news it sends back.
    void settle(HistoryStore& store) {
        scheduler_.runPosted();
        store.flush();
        store.collect();
    }

    IniTestFolder folder_;
    FakeClock clock_;
    FakeScheduler scheduler_;
    AppSettings settings_;
};

TEST_F(HistoryStoreTest, KeepsWebAndFilePagesButNotTheProgramsOwn) {
    auto store = makeStore();
    // The scheme is matched case-insensitively. file pages count unless they sit under the program
    // folder, and about:, data:, javascript: and empty addresses never do.
    const std::pair<const char*, bool> cases[] = {
        {"http://a.test/", true},
        {"HTTPS://a.test/x", true},
        {"ftp://files.test/", true},
        {"file:///home/me/page.html", true},
        {"file:///opt/velvane/User/Home.htm", false},
        {"about:blank", false},
        {"data:text/html,<p>", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& [url, kept] : cases) EXPECT_EQ(store->recordable(url), kept) << url;
}

TEST_F(HistoryStoreTest, VisitsReachTheFileAndComeBackAtTheNextStart) {
    int openings = 0;
    {
        auto store = makeStore();
        // Recorded before the file is open: kept and written once it is.
        store->recordVisit("http://a.test/", HistoryTransition::Typed);
        store->recordTitle("http://a.test/", "Alpha");
        store->recordVisit("about:blank", HistoryTransition::Link);
        settle(*store);
        clock_.advanceMs(1000);
        store->recordVisit("http://b.test/", HistoryTransition::Link);
        // completions match the address without its scheme ("a") and title words ("alp").
        EXPECT_EQ(store->completions("a"), std::vector<std::string>{"http://a.test/"});
        EXPECT_EQ(store->completions("alp"), std::vector<std::string>{"http://a.test/"});
    }
    auto store = makeStore();
    // The handler is set before settle so the single open result is seen.
    store->onOpened = [&](HistoryOpenResult result) {
        ++openings;
        EXPECT_EQ(result, HistoryOpenResult::Opened);
    };
    settle(*store);
    EXPECT_EQ(openings, 1);
    const auto pages = store->pages();
    ASSERT_EQ(pages.size(), 2u);
    // Pages are ordered newest first, so the earlier a.test is at index 1.
    EXPECT_EQ(pages[1].title, "Alpha");
    EXPECT_EQ(pages[1].typedCount, 1);

    // Cleaning empties memory and file.
    store->clear();
    EXPECT_TRUE(store->pages().empty());
    // The flush before reset is what carries the clear to the file, so the next store finds it
    // empty.
    store->flush();
    store.reset();
    store = makeStore();
    settle(*store);
    EXPECT_TRUE(store->pages().empty());
}

TEST_F(HistoryStoreTest, RememberHistoryOffRecordsNothingAndOldVisitsArePruned) {
    {
        auto store = makeStore();
        store->recordVisit("http://old.test/", HistoryTransition::Link);
        settle(*store);
    }
    // After 91 days, with rememberHistory at 0, the old visit is gone once the store opens, and a
    // new visit is not kept either.
    clock_.advanceMs(std::int64_t{91} * 24 * 60 * 60 * 1000);
    settings_.rememberHistory = 0;
    auto store = makeStore();
    settle(*store);
    EXPECT_TRUE(store->pages().empty());
    store->recordVisit("http://new.test/", HistoryTransition::Link);
    EXPECT_TRUE(store->pages().empty());
}

TEST_F(HistoryStoreTest, DamagedFileIsReportedAndReplaced) {
    // 3000 bytes that are no database: opening reports Replaced once, and the visit recorded
    // before the open still lands in the new file.
    IniTestFolder::put(folder_.file(HistoryStore::kFileName), std::string(3000, '\x01'));
    auto store = makeStore();
    std::vector<HistoryOpenResult> results;
    store->onOpened = [&](HistoryOpenResult result) { results.push_back(result); };
    store->recordVisit("http://a.test/", HistoryTransition::Link);
    settle(*store);
    EXPECT_EQ(results, std::vector<HistoryOpenResult>{HistoryOpenResult::Replaced});
    EXPECT_EQ(store->pages().size(), 1u);
}

}  // namespace
}  // namespace velvane
