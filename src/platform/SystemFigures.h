#pragma once
#include <cstdint>
#include <optional>

namespace velvane {

struct TrafficCounters {
    std::uint64_t bytesReceived = 0;
    std::uint64_t bytesSent = 0;
};

struct MemoryStatus {
    int loadPercent = 0;
    std::uint64_t totalBytes = 0;
    std::uint64_t availableBytes = 0;
};

// Figures of the whole system for the status bar and the monitor window.
class ISystemFigures {
  public:
    virtual ~ISystemFigures() = default;
    virtual std::optional<TrafficCounters> traffic() const = 0;
    virtual std::optional<MemoryStatus> memory() const = 0;
};

}  // namespace velvane
