#pragma once
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "platform/Scheduler.h"

namespace velvane {

// Posted work and window timers on the GLib main loop. Every callback is guarded: an exception
// ends that callback and nothing else. Destroying the scheduler removes everything still pending.
class GtkScheduler : public IScheduler {
  public:
    // Window timers run no faster than this; shorter periods are raised to it.
    static constexpr int kMinimumPeriodMs = 10;

    GtkScheduler() = default;
    ~GtkScheduler() override;
    GtkScheduler(const GtkScheduler&) = delete;
    GtkScheduler& operator=(const GtkScheduler&) = delete;

    void post(std::function<void()> fn) override;
    void setTimer(TimerKey key, int periodMs, std::function<void()> tick) override;
    void killTimer(TimerKey key) override;
    bool hasTimer(TimerKey key) const override;

  private:
    struct Task;
    struct KeyHash {
        std::size_t operator()(const TimerKey& key) const;
    };

    static int runTask(void* data);
    static int runTimer(void* data);
    static void freeTask(void* data);

    std::unordered_set<Task*> posted_;
    std::unordered_map<TimerKey, Task*, KeyHash> timers_;
};

}  // namespace velvane
