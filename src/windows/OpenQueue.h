#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Scheduler.h"

namespace velvane {

struct AppSettings;

// A batch of pages opened at a measured pace on a timer, so that the user interface stays
// responsive while a folder of favourites or the start folder opens. The open action puts the
// tabs of a batch at the end of the row, in the batch's order.
class OpenQueue {
  public:
    struct Actions {
        std::function<void(const std::string& address)> open;
        std::function<void(const std::string& program)> start;  // items naming a program
    };

    // A tick takes one item every Interval seconds, or up to this many every kFastPeriodMs
    // when Interval is 0.
    static constexpr int kFastBatch = 6;
    static constexpr int kFastPeriodMs = 20;

    OpenQueue(IScheduler& scheduler, TimerKey timer, AppSettings& settings, Actions actions);
    ~OpenQueue();
    OpenQueue(const OpenQueue&) = delete;
    OpenQueue& operator=(const OpenQueue&) = delete;

    // Opens the first item at once and queues the others; at most MaxWins items are taken
    // (all of them when it is 0). A batch that arrives while one runs joins its queue.
    void openAll(std::vector<std::string> items);
    // Drops what is still queued and ends the batch.
    void stop();
    bool running() const;
    std::size_t pending() const { return items_.size(); }

    // Items ending in ".EXE" or ".exe" are programs to start, not pages.
    static bool isProgram(const std::string& item);

  private:
    void tick();
    void take(const std::string& item);
    void finish();

    IScheduler& scheduler_;
    TimerKey timer_;
    AppSettings& settings_;
    Actions actions_;
    std::deque<std::string> items_;
    int perTick_ = 1;
};

}  // namespace velvane
