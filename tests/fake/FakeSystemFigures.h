/*
 * Declares system figures a test scripts: traffic, memory and the net-dev text are optionals a
 * test can clear to nullopt, interfaces count as up only when listed in upInterfaces, and local
 * addresses come from a public vector. The netDevText and localAddresses reads bump mutable
 * counters, so a test can check how often code asked.
 */
#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/SystemFigures.h"

namespace velvane {

// Figures a test sets; each can be made unreadable by setting it to nullopt.
class FakeSystemFigures : public ISystemFigures {
  public:
    FakeSystemFigures();

    std::optional<TrafficCounters> traffic() const override { return traffic_; }
    std::optional<MemoryStatus> memory() const override { return memory_; }
    std::optional<std::string> netDevText() const override {
        ++netDevReads;
        return netDevText_;
    }
    bool interfaceUp(const std::string& name) const override {
        return upInterfaces.count(name) > 0;
    }
    std::vector<std::string> localAddresses() const override {
        ++addressLookups;
        return addresses;
    }

    void setNetDevText(std::optional<std::string> text) { netDevText_ = std::move(text); }
    // Only eth0 is up until a test changes the set.
    std::set<std::string> upInterfaces{"eth0"};
    std::vector<std::string> addresses;
    mutable int netDevReads = 0;
    mutable int addressLookups = 0;

    void setTraffic(std::optional<TrafficCounters> traffic) { traffic_ = traffic; }
    // Adds to both counters, as traffic flowing between two readings would.
    void addTraffic(std::uint64_t received, std::uint64_t sent);
    void setMemory(std::optional<MemoryStatus> memory) { memory_ = memory; }

  private:
    std::optional<TrafficCounters> traffic_;
    std::optional<MemoryStatus> memory_;
    std::optional<std::string> netDevText_;
};

}  // namespace velvane
