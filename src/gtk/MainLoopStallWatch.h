#pragma once
#include <glib.h>

#include <cstdio>
#include <functional>
#include <string>

namespace velvane {

// Measures how long the main loop was kept from running its sources: a high-priority timer
// that should fire every few milliseconds notes each late arrival above a threshold as a line
// "stall <milliseconds since the watch began> <stall in milliseconds>" in a file, and each change
// of the number of page windows as "windows <milliseconds> <count>"; a line "beat <milliseconds>
// 0" every half second tells a reader that the loop ran (and any stall before it is written).
// Started only when
// VELVANE_STALL_LOG names that file (bench/hostile-pages.sh reads it).
class MainLoopStallWatch {
  public:
    // Starts a watch when the environment asks for one; nullptr otherwise.
    static MainLoopStallWatch* startFromEnvironment(std::function<std::size_t()> windowCount);

    MainLoopStallWatch(const std::string& file, gint64 thresholdMicros,
                       std::function<std::size_t()> windowCount);
    ~MainLoopStallWatch();
    MainLoopStallWatch(const MainLoopStallWatch&) = delete;
    MainLoopStallWatch& operator=(const MainLoopStallWatch&) = delete;

  private:
    static gboolean tick(gpointer self);
    void note(const char* what, gint64 now, long long value);

    std::FILE* out_ = nullptr;
    gint64 threshold_;
    gint64 began_;
    gint64 last_;
    gint64 lastBeat_;
    guint source_ = 0;
    std::function<std::size_t()> windowCount_;
    std::size_t windows_ = 0;
};

}  // namespace velvane
