#pragma once
#include <cstdint>
#include <string_view>

namespace velvane {

enum class LogLevel { Debug, Warning };

// Where log lines go: GLib's structured log in the program, a list of lines in tests.
class ILogSink {
  public:
    virtual ~ILogSink() = default;
    virtual void write(LogLevel level, std::string_view where, std::string_view what) = 0;
};

// The program's one log. Without a sink, warnings go to standard error. Safe to call from
// worker threads and from catch blocks: logging itself never throws.
class Log {
  public:
    // The sink stays in use until it is replaced; nullptr goes back to standard error.
    static void setSink(ILogSink* sink);
    static void debug(std::string_view where, std::string_view what) noexcept;
    static void warning(std::string_view where, std::string_view what) noexcept;
    // A handler ended by a failure it did not expect: logged and counted.
    static void handlerFailed(std::string_view where, std::string_view what) noexcept;
    // How many handlers have failed since the program started; tests read it before and after.
    static std::uint64_t handlerFailures();
};

}  // namespace velvane
