#pragma once
#include <functional>

namespace velvane {

// A window timer is named by its owner and the id the owner gives it, as window timers are.
struct TimerKey {
    const void* owner = nullptr;
    int id = 0;
    bool operator==(const TimerKey&) const = default;
};

// Posted work and periodic timers on the user-interface thread.
class IScheduler {
  public:
    virtual ~IScheduler() = default;
    // Runs fn on a later pass of the main loop (posted message / idle processing).
    virtual void post(std::function<void()> fn) = 0;
    // Starts or restarts a periodic timer; setting an existing key replaces it.
    virtual void setTimer(TimerKey key, int periodMs, std::function<void()> tick) = 0;
    virtual void killTimer(TimerKey key) = 0;
    virtual bool hasTimer(TimerKey key) const = 0;
};

}  // namespace velvane
