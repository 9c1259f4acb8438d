#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Scheduler.h"

namespace velvane {

class FakeClock;

// A deterministic main loop. Posted work waits until runPosted(); timers run on a virtual clock
// that only advance() moves. Ticks due at the same moment fire in the order their timers were set.
// Work that throws is reported as a test failure and does not stop the loop, as the real loop
// guards every callback.
class FakeScheduler : public IScheduler {
  public:
    // Window timers run no faster than this; shorter periods are raised to it.
    static constexpr int kMinimumPeriodMs = 10;

    void post(std::function<void()> fn) override;
    void setTimer(TimerKey key, int periodMs, std::function<void()> tick) override;
    void killTimer(TimerKey key) override;
    bool hasTimer(TimerKey key) const override;

    // Runs posted work in order, including work posted while it runs; returns how much ran.
    int runPosted();
    std::size_t postedCount() const { return posted_.size(); }

    // Moves the virtual time on by ms, firing every due tick in time order. Posted work stays
    // queued: call runPosted() for it.
    void advance(std::int64_t ms);
    std::int64_t nowMs() const { return nowMs_; }

    // The period of a running timer; 0 when the key has no timer.
    int timerPeriod(TimerKey key) const;
    std::size_t timerCount() const { return timers_.size(); }

    // A clock that moves along with the virtual time, so a tick reads the time it fires at.
    void attachClock(FakeClock* clock) { clock_ = clock; }

  private:
    struct Timer {
        TimerKey key;
        int periodMs = 0;
        std::int64_t dueMs = 0;
        std::uint64_t order = 0;
        std::shared_ptr<std::function<void()>> tick;
    };

    Timer* find(TimerKey key);
    const Timer* find(TimerKey key) const;
    Timer* nextDue(std::int64_t untilMs);
    void moveTo(std::int64_t ms);
    static void guarded(const std::function<void()>& fn, const char* what);

    std::deque<std::function<void()>> posted_;
    std::vector<Timer> timers_;
    std::uint64_t nextOrder_ = 0;
    std::int64_t nowMs_ = 0;
    FakeClock* clock_ = nullptr;
};

}  // namespace velvane
