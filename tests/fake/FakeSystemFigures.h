#pragma once
#include <optional>

#include "platform/SystemFigures.h"

namespace velvane {

// Figures a test sets; each can be made unreadable by setting it to nullopt.
class FakeSystemFigures : public ISystemFigures {
  public:
    FakeSystemFigures();

    std::optional<TrafficCounters> traffic() const override { return traffic_; }
    std::optional<MemoryStatus> memory() const override { return memory_; }

    void setTraffic(std::optional<TrafficCounters> traffic) { traffic_ = traffic; }
    // Adds to both counters, as traffic flowing between two readings would.
    void addTraffic(std::uint64_t received, std::uint64_t sent);
    void setMemory(std::optional<MemoryStatus> memory) { memory_ = memory; }

  private:
    std::optional<TrafficCounters> traffic_;
    std::optional<MemoryStatus> memory_;
};

}  // namespace velvane
