/*
 * Checks a fake scheduler that runs timer callbacks only when the test advances time and runs
 * posted work only when the test drains the queue, together with a fake clock. Timers are keyed by
 * an owner address and a number, and setting a key again replaces its timer. Ticks due at the same
 * instant run in the order their timers were set. runPosted also runs work posted during the
 * drain, and it reports a thrown exception as a nonfatal test failure instead of stopping.
 */
#include "fake/FakeScheduler.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fake/FakeClock.h"
#include "fake/FakePlatform.h"

namespace velvane {
namespace {

// Both keys share one owner address and differ only by number, so the scheduler must keep them as
// two separate timers.
const int kOwner = 0;
const TimerKey kStatus{&kOwner, 1530};
const TimerKey kGesture{&kOwner, 99};

TEST(FakeSchedulerTest, TicksFireInTimeOrderAndTiesInSettingOrder) {
    FakeScheduler s;
    std::vector<std::string> log;
    s.setTimer(kStatus, 750, [&] { log.push_back("status@" + std::to_string(s.nowMs())); });
    s.setTimer(kGesture, 250, [&] { log.push_back("gesture@" + std::to_string(s.nowMs())); });

    // Over 1500 ms the 250 ms timer fires six times and the 750 ms timer fires twice. At 750 and
    // 1500 both are due, and kStatus runs first because it was set first.
    s.advance(1500);

    EXPECT_EQ(log, (std::vector<std::string>{"gesture@250", "gesture@500", "status@750",
                                             "gesture@750", "gesture@1000", "gesture@1250",
                                             "status@1500", "gesture@1500"}));
    EXPECT_EQ(s.nowMs(), 1500);
}

TEST(FakeSchedulerTest, SettingAnExistingKeyReplacesTheTimerAndRestartsItsPeriod) {
    FakeScheduler s;
    std::vector<std::string> log;
    s.setTimer(kStatus, 750, [&] { log.push_back("old"); });
    s.advance(700);
    // The old timer was 50 ms from its first tick. Replacing it restarts the count from the new
    // period, so the new timer fires at 800 and 900 and the old one never fires.
    s.setTimer(kStatus, 100, [&] { log.push_back("new"); });
    s.advance(250);

    EXPECT_EQ(log, (std::vector<std::string>{"new", "new"}));
    EXPECT_EQ(s.timerCount(), 1u);
    EXPECT_EQ(s.timerPeriod(kStatus), 100);
}

TEST(FakeSchedulerTest, ATickMayKillOrReplaceItsOwnTimer) {
    FakeScheduler s;
    int once = 0;
    int replaced = 0;
    s.setTimer(kStatus, 100, [&] {
        ++once;
        s.killTimer(kStatus);
    });
    // The first tick at 100 replaces the timer from inside its own callback, and the new period is
    // counted from that tick rather than from zero.
    s.setTimer(kGesture, 100, [&] { s.setTimer(kGesture, 300, [&] { ++replaced; }); });

    s.advance(1000);

    EXPECT_EQ(once, 1);
    EXPECT_FALSE(s.hasTimer(kStatus));
    EXPECT_EQ(replaced, 3);  // at 400, 700, 1000
}

TEST(FakeSchedulerTest, PostedWorkRunsOnlyWhenAskedAndInOrder) {
    FakeScheduler s;
    std::vector<int> log;
    s.post([&] {
        log.push_back(1);
        s.post([&] { log.push_back(3); });
    });
    s.post([&] { log.push_back(2); });

    // Advancing time never drains the posted queue.
    s.advance(5000);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(s.postedCount(), 2u);

    // The returned count includes work posted during the drain, and that work runs after the items
    // that were already queued.
    EXPECT_EQ(s.runPosted(), 3);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST(FakeSchedulerTest, ThrowingWorkFailsTheTestButTheLoopGoesOn) {
    FakeScheduler s;
    bool laterRan = false;
    s.post([] { throw std::runtime_error("boom"); });
    s.post([&] { laterRan = true; });
    // The macro requires a nonfatal failure whose message contains "boom". laterRan then shows
    // that the exception did not end the drain.
    EXPECT_NONFATAL_FAILURE(s.runPosted(), "boom");
    EXPECT_TRUE(laterRan);
}

TEST(FakeSchedulerTest, ZeroPeriodIsRaisedToTheMinimum) {
    FakeScheduler s;
    int ticks = 0;
    s.setTimer(kStatus, 0, [&] { ++ticks; });
    s.advance(100);
    // Integer division means any leftover of the 100 ms that is shorter than one minimum period
    // adds no tick.
    EXPECT_EQ(ticks, 100 / FakeScheduler::kMinimumPeriodMs);
}

TEST(FakeSchedulerTest, AttachedClockReadsTheTimeATickFiresAt) {
    FakePlatform p;
    // The clock starts half a second before midnight, so the ticks at 750 and 1500 ms fall at
    // 0.250 and 1.000 seconds past midnight.
    p.clock.setLocalTime(LocalTime{2024, 2, 28, 23, 59, 59, 500, 0});
    const std::int64_t startMicros = p.clock.monotonicMicros();
    std::vector<LocalTime> seen;
    p.scheduler.setTimer(kStatus, 750, [&] { seen.push_back(p.clock.localTime()); });

    p.scheduler.advance(1600);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].second, 0);  // 2024-02-29 00:00:00.250, across a leap day
    EXPECT_EQ(seen[0].day, 29);
    EXPECT_EQ(seen[0].millisecond, 250);
    EXPECT_EQ(seen[0].weekday, 4);  // Thursday
    EXPECT_EQ(seen[1].millisecond, 0);
    EXPECT_EQ(seen[1].second, 1);
    // The monotonic clock moves by exactly the advanced time, counted in microseconds.
    EXPECT_EQ(p.clock.monotonicMicros() - startMicros, 1'600'000);
}

TEST(FakeClockTest, LocalTimeAndEpochSecondsAgree) {
    FakeClock c;
    const LocalTime t = c.localTime();
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.weekday, 1);  // Monday
    // The weekday passed here is 0, yet the clock reports 3 below, so the weekday is derived from
    // the date rather than kept from the input.
    c.setLocalTime(LocalTime{2000, 3, 1, 9, 5, 3, 0, 0});
    // setLocalTime and epochSeconds must describe the same instant.
    EXPECT_EQ(c.epochSeconds(), 951'901'503);
    EXPECT_EQ(c.localTime().weekday, 3);  // Wednesday
}

}  // namespace
}  // namespace velvane
