/*
 * Queues posted work and timers on a virtual millisecond clock. advance walks the clock forward in
 * steps, each time firing the earliest due timer, with ties broken by the order stamp given when
 * the timer was last set, and moves an attached FakeClock along with it. Every callback runs
 * through guarded, so a throw becomes a test failure instead of ending the run.
 */
#include "fake/FakeScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>

#include "fake/FakeClock.h"

namespace velvane {

void FakeScheduler::post(std::function<void()> fn) {
    posted_.push_back(std::move(fn));
}

void FakeScheduler::setTimer(TimerKey key, int periodMs, std::function<void()> tick) {
    // Example: a 1 ms request ticks every 10 ms. Resetting an existing key restarts its period
    // from now and gives it a fresh order, so it sorts after timers set earlier.
    const int period = std::max(periodMs, kMinimumPeriodMs);
    auto shared = std::make_shared<std::function<void()>>(std::move(tick));
    if (Timer* existing = find(key)) {
        existing->periodMs = period;
        existing->dueMs = nowMs_ + period;
        existing->order = nextOrder_++;
        existing->tick = std::move(shared);
        return;
    }
    timers_.push_back(Timer{key, period, nowMs_ + period, nextOrder_++, std::move(shared)});
}

void FakeScheduler::killTimer(TimerKey key) {
    std::erase_if(timers_, [&](const Timer& t) { return t.key == key; });
}

bool FakeScheduler::hasTimer(TimerKey key) const {
    return find(key) != nullptr;
}

int FakeScheduler::timerPeriod(TimerKey key) const {
    const Timer* t = find(key);
    return t ? t->periodMs : 0;
}

int FakeScheduler::runPosted() {
    int ran = 0;
    while (!posted_.empty()) {
        std::function<void()> fn = std::move(posted_.front());
        posted_.pop_front();
        guarded(fn, "posted work");
        ++ran;
    }
    return ran;
}

void FakeScheduler::advance(std::int64_t ms) {
    // Negative steps count as zero, so the virtual time never goes back.
    const std::int64_t target = nowMs_ + std::max<std::int64_t>(ms, 0);
    while (Timer* due = nextDue(target)) {
        moveTo(due->dueMs);
        // Rescheduled before the tick runs, so a timer fires once per elapsed period: a 10 ms
        // timer set at 0 fires five times in advance(50), at 10, 20, 30, 40 and 50.
        due->dueMs += due->periodMs;
        // Held by value: the tick may replace or kill its own timer.
        const std::shared_ptr<std::function<void()>> tick = due->tick;
        guarded(*tick, "timer tick");
    }
    moveTo(target);
}

FakeScheduler::Timer* FakeScheduler::find(TimerKey key) {
    auto it =
        std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.key == key; });
    return it == timers_.end() ? nullptr : &*it;
}

const FakeScheduler::Timer* FakeScheduler::find(TimerKey key) const {
    return const_cast<FakeScheduler*>(this)->find(key);
}

FakeScheduler::Timer* FakeScheduler::nextDue(std::int64_t untilMs) {
    Timer* best = nullptr;
    for (Timer& t : timers_) {
        if (t.dueMs > untilMs) continue;
        if (!best || t.dueMs < best->dueMs || (t.dueMs == best->dueMs && t.order < best->order))
            best = &t;
    }
    return best;
}

void FakeScheduler::moveTo(std::int64_t ms) {
    if (ms <= nowMs_) return;
    if (clock_) clock_->advanceMs(ms - nowMs_);
    nowMs_ = ms;
}

void FakeScheduler::guarded(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        ADD_FAILURE() << what << " threw: " << e.what();
    } catch (...) {
        ADD_FAILURE() << what << " threw a non-standard exception";
    }
}

}  // namespace velvane
