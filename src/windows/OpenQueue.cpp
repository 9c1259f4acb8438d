/*
 * Opens a list of items at a timed pace. openAll takes the first item at once and queues the rest,
 * and each timer tick takes the next ones until a tick finds the queue empty and kills the timer.
 * A live timer means a batch is running, so a later batch joins the queue at the running pace.
 */
#include "windows/OpenQueue.h"

#include <algorithm>

#include "app/settings/AppSettings.h"

namespace velvane {

namespace {
// A day between two pages is as slow as anyone means; longer would overflow the period.
constexpr int kLongestIntervalSeconds = 86400;
}  // namespace

OpenQueue::OpenQueue(IScheduler& scheduler, TimerKey timer, AppSettings& settings, Actions actions)
    : scheduler_(scheduler), timer_(timer), settings_(settings), actions_(std::move(actions)) {}

OpenQueue::~OpenQueue() {
    scheduler_.killTimer(timer_);
}

bool OpenQueue::isProgram(const std::string& item) {
    // Only these two exact casings match; ".Exe" is treated as a page.
    if (item.size() < 4) return false;
    const std::string tail = item.substr(item.size() - 4);
    return tail == ".exe" || tail == ".EXE";
}

void OpenQueue::openAll(std::vector<std::string> items) {
    // The cap counts only this call's items, not those already queued.
    if (settings_.maxWins > 0 && items.size() > static_cast<std::size_t>(settings_.maxWins))
        items.resize(static_cast<std::size_t>(settings_.maxWins));
    if (items.empty()) return;
    const bool batch = items.size() > 1;
    take(items.front());
    if (!batch) return;
    items_.insert(items_.end(), std::make_move_iterator(items.begin() + 1),
                  std::make_move_iterator(items.end()));
    if (running()) return;
    const int interval = std::clamp(settings_.interval, 0, kLongestIntervalSeconds);
    // Interval 0 takes up to 6 items every 20 ms; interval 3 takes one item every 3000 ms.
    perTick_ = interval == 0 ? kFastBatch : 1;
    scheduler_.setTimer(timer_, interval == 0 ? kFastPeriodMs : interval * 1000,
                        [this] { tick(); });
}

void OpenQueue::tick() {
    // The timer stops one tick after the last item is taken, not when that item is taken.
    if (items_.empty()) {
        finish();
        return;
    }
    for (int taken = 0; taken < perTick_ && !items_.empty(); ++taken) {
        const std::string item = std::move(items_.front());
        items_.pop_front();
        take(item);
    }
}

void OpenQueue::take(const std::string& item) {
    if (isProgram(item)) {
        if (actions_.start) actions_.start(item);
    } else if (actions_.open) {
        actions_.open(item);
    }
}

void OpenQueue::stop() {
    items_.clear();
    finish();
}

void OpenQueue::finish() {
    scheduler_.killTimer(timer_);
}

bool OpenQueue::running() const {
    return scheduler_.hasTimer(timer_);
}

}  // namespace velvane
