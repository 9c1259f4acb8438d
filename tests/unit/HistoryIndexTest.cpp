/*
 * Covers the in-memory HistoryIndex. recordVisit sums visits per address, complete ranks matches
 * by Frecency up to a limit, and search filters by address and title words, newest first. remove,
 * pruneBefore and merge edit the pages. sampleHistory gives each test the same few pages at known
 * ages, and TransitionTracker is checked step by step for how each commit was reached.
 */
#include <gtest/gtest.h>

#include "history/Frecency.h"
#include "history/HistoryIndex.h"
#include "history/TransitionTracker.h"

namespace velvane {
namespace {

using T = HistoryTransition;
constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::int64_t kNow = 1'704'110'400;

// A small history: visits at known ages.
HistoryIndex sampleHistory() {
    struct Visit {
        const char* url;
        const char* title;
        std::int64_t daysAgo;
        T transition;
    };
    const Visit visits[] = {
        {"http://www.example.com/", "Example Domain", 1, T::Link},
        {"http://www.example.com/", "", 2, T::Link},
        {"https://exam.test/results", "Exam results", 0, T::Typed},
        {"http://example.org/old", "An old example", 60, T::Link},
        {"http://example.org/old", "", 61, T::Link},
        {"http://example.org/old", "", 62, T::Link},
        {"http://example.org/old", "", 63, T::Link},
        {"http://news.test/", "Daily News of the World", 0, T::Link},
        {"http://news.test/", "", 0, T::Reload},
        {"http://news.test/", "", 0, T::Reload},
        {"https://docs.test/guide", "The C++ Guide: examples", 5, T::Link},
    };
    HistoryIndex index;
    for (const Visit& v : visits)
        index.recordVisit({.url = v.url,
                           .title = v.title,
                           .time = kNow - v.daysAgo * kDay,
                           .transition = v.transition});
    return index;
}

TEST(HistoryIndexTest, CompletionRanksMatchesByFrecency) {
    const HistoryIndex index = sampleHistory();
    struct Case {
        const char* typed;
        std::size_t limit;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Typed and recent beats old and frequent; address prefixes count without the scheme
        // and "www.".
        {"exa",
         12,
         {"https://exam.test/results", "http://www.example.com/", "http://example.org/old",
          "https://docs.test/guide"}},
        {"EXAMPLE.", 12, {"http://www.example.com/", "http://example.org/old"}},
        {"https://ex", 12, {"https://exam.test/results"}},
        // Title words: each typed word begins a word of the title, in any order.
        {"news world", 12, {"http://news.test/"}},
        {"guide c", 12, {"https://docs.test/guide"}},
        {"examples", 12, {"https://docs.test/guide"}},
        {"orld", 12, {}},
        {"", 12, {}},
        {"exa", 1, {"https://exam.test/results"}},
        // The typed address itself is no suggestion.
        {"http://news.test/", 12, {}},
    };
    // Each case's typed text goes into the failure message.
    for (const Case& c : cases)
        EXPECT_EQ(index.complete(c.typed, kNow, c.limit), c.expected) << c.typed;
}

TEST(HistoryIndexTest, FrecencyWeighsVisitsTypingAndAge) {
    HistoryPage page{.url = "u", .visitCount = 3, .typedCount = 1, .lastVisit = kNow};
    // Three visits and one typed visit give a weight of 5, and age scales it: 100 per unit when
    // new, 70 at four days, 10 at 200 days.
    EXPECT_EQ(Frecency::score(page, kNow), 5 * 100);
    EXPECT_EQ(Frecency::score(page, kNow + 4 * kDay), 5 * 70);
    EXPECT_EQ(Frecency::score(page, kNow + 200 * kDay), 5 * 10);
    // A page seen only through reloads still ranks as one visit.
    page.visitCount = page.typedCount = 0;
    EXPECT_EQ(Frecency::score(page, kNow), 100);
}

TEST(HistoryIndexTest, SearchFiltersByAddressAndTitleNewestFirst) {
    HistoryIndex index = sampleHistory();
    auto urls = [&](const std::string& text) {
        std::vector<std::string> found;
        for (const HistoryPage& page : index.search(text)) found.push_back(page.url);
        return found;
    };
    // "EXAM" matches case-insensitively in addresses and in docs.test's title word "examples". The
    // order is by last visit: 0, 1, 5 and 60 days ago.
    EXPECT_EQ(urls("EXAM"),
              (std::vector<std::string>{"https://exam.test/results", "http://www.example.com/",
                                        "https://docs.test/guide", "http://example.org/old"}));
    EXPECT_EQ(urls("org old"), std::vector<std::string>{"http://example.org/old"});
    EXPECT_EQ(index.search("").size(), 5u);

    index.remove({"http://news.test/"});
    // Removing news.test and pruning everything older than 30 days drops example.org, leaving
    // three pages.
    index.pruneBefore(kNow - 30 * kDay);
    EXPECT_EQ(urls(""),
              (std::vector<std::string>{"https://exam.test/results", "http://www.example.com/",
                                        "https://docs.test/guide"}));
    // Pages read from the file later add to what this session recorded.
    index.merge({{.url = "http://www.example.com/",
                  .title = "Stored",
                  .visitCount = 4,
                  .typedCount = 1,
                  .lastVisit = kNow - 300}});
    const HistoryPage* merged = index.find("http://www.example.com/");
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->visitCount, 6);
    EXPECT_EQ(merged->typedCount, 1);
    EXPECT_EQ(merged->title, "Example Domain");
    EXPECT_EQ(merged->lastVisit, kNow - 300);
}

TEST(TransitionTrackerTest, TellsHowACommittedPageWasReached) {
    struct Step {
        bool typed;
        bool reload;
        bool redirect;
        const char* url;
        T expected;
    };
    const Step steps[] = {
        {false, false, false, "http://a.test/", T::Link},
        {true, false, false, "http://b.test/", T::Typed},
        {false, true, false, "http://b.test/", T::Reload},
        {false, false, false, "http://b.test/", T::Reload},  // same address again
        {true, false, true, "http://c.test/", T::Redirect},
        {true, false, false, "http://c.test/", T::Typed},  // typed over itself
        {false, false, false, "http://a.test/", T::Link},
    };
    // typedRequested marks the next commit as typed. A redirect outranks typing. A reload flag or
    // a repeat of the last address gives Reload unless the address was typed again. The final Link
    // shows the typed mark does not carry over to later commits.
    TransitionTracker tracker;
    for (const Step& step : steps) {
        if (step.typed) tracker.typedRequested();
        tracker.navigationAccepted(step.reload, step.redirect);
        EXPECT_EQ(tracker.committed(step.url), step.expected) << step.url;
    }
}

}  // namespace
}  // namespace velvane
