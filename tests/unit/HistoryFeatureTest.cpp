/*
 * Drives the history feature through the window-manager fixture: opening pages, typing addresses,
 * refreshing, opening blank windows and cleaning history. Afterwards it reads what the frame's
 * HistoryStore index holds. HistoryPanelModel is checked on top of that store: grouping by day,
 * opening rows as hisInNewWindow and middle clicks decide, filtering, deleting, and removing by
 * addresses captured before the rows moved. groupByDay is also run on its own with a fixed local
 * time.
 */
#include <gtest/gtest.h>

#include "WindowManagerFixture.h"
#include "history/HistoryFeature.h"
#include "history/HistoryPanelModel.h"
#include "navigation/CAddressController.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

using T = HistoryTransition;

class HistoryFeatureTest : public WindowManagerFixture {
  protected:
    HistoryStore& store() { return frame().history().store(); }
    // Returns nullptr when the page for this name was never recorded.
    const HistoryPage* page(const std::string& name) { return store().index().find(url(name)); }
};

TEST_F(HistoryFeatureTest, RecordsCommittedPagesWithTheirTitlesAndHowTheyWereReached) {
    openPage("a", true);
    ASSERT_NE(page("a"), nullptr);
    // A page opened through openPage is recorded with its title and counts as a link, not as
    // typed.
    EXPECT_EQ(page("a")->title, "a");
    EXPECT_EQ(page("a")->visitCount, 1);
    EXPECT_EQ(page("a")->typedCount, 0);

    fake_.engines.setPageTitle(url("b"), "b");
    // Going through the address controller is what makes the visit count as typed.
    frame().address().go(url("b"), {});
    run();
    ASSERT_NE(page("b"), nullptr);
    EXPECT_EQ(page("b")->typedCount, 1);

    // Loading the same page again is a reload: a visit, not one more.
    frame().onCommand(cmd::Refresh);
    run();
    EXPECT_EQ(page("b")->visitCount, 1);

    // A blank window adds no page to the index, which stays at two.
    wm().open({.mode = OpenMode::Open, .target = OpenTarget::Blank, .activate = true});
    run();
    EXPECT_EQ(store().index().size(), 2u);
    EXPECT_EQ(frame().address().completions("site.test/b"), std::vector<std::string>{url("b")});

    // With rememberHistory at 0, a committed page is not recorded at all.
    settings_.rememberHistory = 0;
    openPage("c");
    EXPECT_EQ(page("c"), nullptr);
}

TEST_F(HistoryFeatureTest, CleanHistoryEmptiesTheStoreAndTheEnginesRecords) {
    int engineCleans = 0;
    // The hook counts how often the engine's own records are cleared. One CleanHistory must clear
    // them exactly once.
    frame().history().hooks.clearEngineRecords = [&] { ++engineCleans; };
    openPage("a");
    openPage("b");
    ASSERT_EQ(store().index().size(), 2u);
    command(cmd::CleanHistory);
    EXPECT_EQ(store().index().size(), 0u);
    EXPECT_EQ(engineCleans, 1);
    EXPECT_TRUE(frame().address().completions("site").empty());
}

TEST_F(HistoryFeatureTest, PanelOpensPagesWhereHisInNewWindowSays) {
    openPage("a", true);
    openPage("b", true);
    HistoryPanelModel panel(frame().history());
    panel.refresh();
    ASSERT_EQ(panel.days().size(), 1u);
    EXPECT_EQ(panel.days()[0].caption, "Today");
    ASSERT_EQ(panel.days()[0].pages.size(), 2u);

    // After the first open, the window count and the requested address show where row 0, "a", was
    // opened.
    settings_.hisInNewWindow = 0;
    panel.open(0, 0, false);
    run();
    EXPECT_EQ(wm().windowCount(), 2);
    EXPECT_EQ(wm().activeWindow()->view().nav.requestedAddress(), url("a"));

    panel.open(0, 0, true);  // a middle click always opens a new window
    run();
    EXPECT_EQ(wm().windowCount(), 3);
    settings_.hisInNewWindow = 1;
    panel.open(0, 0, false);
    run();
    EXPECT_EQ(wm().windowCount(), 4);

    // deleteDay deletes only the pages the filter shows: "b" survives it, and deletePage then
    // empties the list.
    panel.setFilter("/a");
    ASSERT_EQ(panel.days().size(), 1u);
    EXPECT_EQ(panel.days()[0].pages.size(), 1u);
    panel.deleteDay(0);
    panel.setFilter("");
    ASSERT_EQ(panel.days().size(), 1u);
    EXPECT_EQ(panel.days()[0].pages.size(), 1u);
    panel.deletePage(0, 0);
    EXPECT_TRUE(panel.days().empty());
}

TEST_F(HistoryFeatureTest, MenuRemovesThePagesItNamedAfterNewVisitsMoveTheRows) {
    openPage("a", true);
    fake_.clock.advanceMs(2000);
    openPage("b", true);
    HistoryPanelModel panel(frame().history());
    panel.refresh();
    // Rows run newest first, so row 1 of day 0 is "a", and row -1 stands for the whole day. A row
    // or day past the end gives an empty list.
    const std::vector<std::string> onePage = panel.addresses(0, 1);
    const std::vector<std::string> wholeDay = panel.addresses(0, -1);
    ASSERT_EQ(onePage, std::vector<std::string>{url("a")});
    EXPECT_EQ(wholeDay, (std::vector<std::string>{url("b"), url("a")}));
    EXPECT_TRUE(panel.addresses(0, 2).empty());
    EXPECT_TRUE(panel.addresses(1, -1).empty());

    // A visit while the menu is open comes first in the day: row 1 is "b" now.
    fake_.clock.advanceMs(2000);
    openPage("c", true);
    panel.refresh();
    // remove works on the addresses captured earlier, not on row numbers, so "a" goes even though
    // row 1 is now "b".
    panel.remove(onePage);
    EXPECT_EQ(page("a"), nullptr);
    EXPECT_NE(page("b"), nullptr);
    EXPECT_NE(page("c"), nullptr);
    // The whole-day list names "b" and the already removed "a", so only "c" is left.
    panel.remove(wholeDay);
    EXPECT_EQ(store().index().size(), 1u);
    EXPECT_NE(page("c"), nullptr);
}

TEST(HistoryPanelModelTest, GroupsPagesByLocalDay) {
    // Wednesday 2024-01-10 09:00 local time, two hours ahead of UTC.
    const LocalTime now{.year = 2024, .month = 1, .day = 10, .hour = 9, .weekday = 3};
    const std::int64_t nowEpoch = 1'704'870'000;  // 2024-01-10 07:00 UTC
    const std::int64_t hour = 3600;
    const std::vector<HistoryPage> pages = {
        {.url = "today", .lastVisit = nowEpoch - 8 * hour},       // 01:00 local
        {.url = "yesterday", .lastVisit = nowEpoch - 10 * hour},  // 23:00 local the day before
        {.url = "monday", .lastVisit = nowEpoch - 2 * 24 * hour},
        {.url = "thursday", .lastVisit = nowEpoch - 6 * 24 * hour},
        {.url = "older", .lastVisit = nowEpoch - 7 * 24 * hour},
        {.url = "much older", .lastVisit = nowEpoch - 70 * 24 * hour},
    };
    std::vector<std::pair<std::string, std::size_t>> groups;
    for (const HistoryDay& day : HistoryPanelModel::groupByDay(pages, now, nowEpoch))
        groups.emplace_back(day.caption, day.pages.size());
    EXPECT_EQ(groups,
              (std::vector<std::pair<std::string, std::size_t>>{
                  {"Today", 1}, {"Yesterday", 1}, {"Monday", 1}, {"Thursday", 1}, {"Older", 2}}));
}

}  // namespace
}  // namespace velvane
