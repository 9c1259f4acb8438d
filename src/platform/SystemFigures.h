#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    // The kernel's network device table as text (the format of /proc/net/dev).
    virtual std::optional<std::string> netDevText() const = 0;
    // Whether the named network interface is up.
    virtual bool interfaceUp(const std::string& name) const = 0;
    // The IPv4 addresses of the machine's interfaces that are up, loopback left out, in the
    // order the system lists them. Never blocks on a name lookup.
    virtual std::vector<std::string> localAddresses() const = 0;
};

}  // namespace velvane
