/*
 * Routes log lines to one shared sink, falls back to standard error, and counts handler failures.
 * Every entry point goes through write, which holds the mutex while the sink writes, so setSink
 * never swaps the sink during a line.
 */
#include "platform/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace velvane {

namespace {
std::mutex sinkMutex;
ILogSink* currentSink = nullptr;
std::atomic<std::uint64_t> failureCount{0};

void write(LogLevel level, std::string_view where, std::string_view what) noexcept {
    try {
        std::lock_guard lock(sinkMutex);
        if (currentSink) {
            currentSink->write(level, where, what);
            return;
        }
    } catch (...) {
        // A sink that cannot take the line (out of memory): the line goes to standard error.
    }
    // Without a sink, or when the sink throws, debug lines are dropped and warnings are printed as
    // "velvane: where: what".
    if (level == LogLevel::Debug) return;
    std::fprintf(stderr, "velvane: %.*s: %.*s\n", static_cast<int>(where.size()), where.data(),
                 static_cast<int>(what.size()), what.data());
}
}  // namespace

void Log::setSink(ILogSink* sink) {
    std::lock_guard lock(sinkMutex);
    currentSink = sink;
}

void Log::debug(std::string_view where, std::string_view what) noexcept {
    write(LogLevel::Debug, where, what);
}

void Log::warning(std::string_view where, std::string_view what) noexcept {
    write(LogLevel::Warning, where, what);
}

void Log::handlerFailed(std::string_view where, std::string_view what) noexcept {
    // The count rises before logging, so it holds even when the line is lost.
    failureCount.fetch_add(1, std::memory_order_relaxed);
    try {
        write(LogLevel::Warning, where, std::string("failed: ").append(what));
    } catch (...) {
        // When building the prefixed text throws, the bare text is logged instead.
        write(LogLevel::Warning, where, what);
    }
}

std::uint64_t Log::handlerFailures() {
    return failureCount.load(std::memory_order_relaxed);
}

}  // namespace velvane
