/*
 * Records main loop delays to a file when VELVANE_STALL_LOG names one. A high-priority 10 ms
 * timeout compares each firing with the one before and appends a line for each late firing, a
 * heartbeat every half second, and each change in the window count. Each line holds a label,
 * milliseconds since start and a value. The object owns the file and the timeout source and ends
 * both when deleted.
 */
#include "gtk/MainLoopStallWatch.h"

#include <cstdlib>
#include <utility>

namespace velvane {
namespace {

constexpr guint kPeriodMs = 10;
constexpr gint64 kBeatMicros = 500 * 1000;
constexpr gint64 kDefaultThresholdMicros = 50 * 1000;

}  // namespace

MainLoopStallWatch* MainLoopStallWatch::startFromEnvironment(
    std::function<std::size_t()> windowCount) {
    const char* file = std::getenv("VELVANE_STALL_LOG");
    // An unset or empty variable starts no watch; otherwise the caller owns the returned object.
    if (!file || !*file) return nullptr;
    return new MainLoopStallWatch(file, kDefaultThresholdMicros, std::move(windowCount));
}

MainLoopStallWatch::MainLoopStallWatch(const std::string& file, gint64 thresholdMicros,
                                       std::function<std::size_t()> windowCount)
    : out_(std::fopen(file.c_str(), "a")),
      threshold_(thresholdMicros),
      began_(g_get_monotonic_time()),
      last_(began_),
      lastBeat_(began_),
      windowCount_(std::move(windowCount)) {
    // When the file cannot be opened no timeout is added, so tick never writes to a null file.
    if (!out_) {
        g_warning("stall watch: cannot write %s", file.c_str());
        return;
    }
    source_ =
        g_timeout_add_full(G_PRIORITY_HIGH, kPeriodMs, &MainLoopStallWatch::tick, this, nullptr);
}

MainLoopStallWatch::~MainLoopStallWatch() {
    if (source_) g_source_remove(source_);
    if (out_) std::fclose(out_);
}

void MainLoopStallWatch::note(const char* what, gint64 now, long long value) {
    // Written at once: the program may be killed right after.
    std::fprintf(out_, "%s %lld %lld\n", what, static_cast<long long>((now - began_) / 1000),
                 value);
    std::fflush(out_);
}

gboolean MainLoopStallWatch::tick(gpointer self) {
    auto* watch = static_cast<MainLoopStallWatch*>(self);
    const gint64 now = g_get_monotonic_time();
    // Example: 72 ms after the last firing, late is 72000 - 10000 = 62000 µs, at least the 50 ms
    // threshold, so "stall" is written with 62.
    const gint64 late = now - watch->last_ - gint64{kPeriodMs} * 1000;
    watch->last_ = now;
    if (late >= watch->threshold_) watch->note("stall", now, late / 1000);
    // The heartbeat shows the loop was still running when the log stops.
    if (now - watch->lastBeat_ >= kBeatMicros) {
        watch->lastBeat_ = now;
        watch->note("beat", now, 0);
    }
    if (watch->windowCount_) {
        const std::size_t windows = watch->windowCount_();
        // Only changes in the count are written.
        if (windows != watch->windows_) {
            watch->windows_ = windows;
            watch->note("windows", now, static_cast<long long>(windows));
        }
    }
    // The timeout keeps firing until the destructor removes it.
    return G_SOURCE_CONTINUE;
}

}  // namespace velvane
