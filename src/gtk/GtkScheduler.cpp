#include "gtk/GtkScheduler.h"

#include <glib.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/Guard.h"

namespace velvane {

// One posted job or one timer. GLib owns it through the source and frees it when the source goes,
// which for a source removed during its own callback is only after that callback has returned.
struct GtkScheduler::Task {
    GtkScheduler* owner = nullptr;
    std::function<void()> fn;
    guint source = 0;
    TimerKey key;
};

std::size_t GtkScheduler::KeyHash::operator()(const TimerKey& key) const {
    return std::hash<const void*>()(key.owner) ^ (std::hash<int>()(key.id) * 0x9E3779B97F4A7C15ULL);
}

GtkScheduler::~GtkScheduler() {
    std::vector<guint> sources;
    for (Task* task : posted_) sources.push_back(task->source);
    for (const auto& [key, task] : timers_) sources.push_back(task->source);
    posted_.clear();
    timers_.clear();
    for (guint source : sources) g_source_remove(source);
}

void GtkScheduler::post(std::function<void()> fn) {
    auto* task = new Task{this, std::move(fn), 0, {}};
    posted_.insert(task);
    task->source = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &GtkScheduler::runTask, task,
                                   &GtkScheduler::freeTask);
}

void GtkScheduler::setTimer(TimerKey key, int periodMs, std::function<void()> tick) {
    killTimer(key);
    auto* task = new Task{this, std::move(tick), 0, key};
    timers_[key] = task;
    const guint period = static_cast<guint>(std::max(periodMs, kMinimumPeriodMs));
    task->source = g_timeout_add_full(G_PRIORITY_DEFAULT, period, &GtkScheduler::runTimer, task,
                                      &GtkScheduler::freeTask);
}

void GtkScheduler::killTimer(TimerKey key) {
    auto it = timers_.find(key);
    if (it == timers_.end()) return;
    const guint source = it->second->source;
    timers_.erase(it);
    g_source_remove(source);
}

bool GtkScheduler::hasTimer(TimerKey key) const {
    return timers_.count(key) > 0;
}

int GtkScheduler::runTask(void* data) {
    auto* task = static_cast<Task*>(data);
    task->owner->posted_.erase(task);
    if (task->fn) guard("GtkScheduler posted work", task->fn);
    return G_SOURCE_REMOVE;
}

int GtkScheduler::runTimer(void* data) {
    // The tick may kill or replace its own timer; the task stays alive until it returns.
    auto* task = static_cast<Task*>(data);
    if (task->fn) guard("GtkScheduler timer tick", task->fn);
    return G_SOURCE_CONTINUE;
}

void GtkScheduler::freeTask(void* data) {
    delete static_cast<Task*>(data);
}

}  // namespace velvane
