#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/SystemFigures.h"

namespace velvane {

// System figures from the kernel's text files. Traffic is the sum over every network interface
// but the loopback one, so that the figure is the machine's own traffic whatever the order the
// kernel lists its interfaces in.
class ProcSystemFigures : public ISystemFigures {
  public:
    explicit ProcSystemFigures(std::string netDevPath = "/proc/net/dev",
                               std::string memInfoPath = "/proc/meminfo",
                               std::string netClassFolder = "/sys/class/net/");

    std::optional<TrafficCounters> traffic() const override;
    std::optional<MemoryStatus> memory() const override;
    std::optional<std::string> netDevText() const override;
    bool interfaceUp(const std::string& name) const override;
    std::vector<std::string> localAddresses() const override;

    // nullopt when the text holds no interface line at all.
    static std::optional<TrafficCounters> parseNetDev(std::string_view text);
    // nullopt without a usable total. Available memory is MemAvailable, or on kernels that lack
    // it MemFree + Buffers + Cached; the load is the share in use, in whole percent.
    static std::optional<MemoryStatus> parseMemInfo(std::string_view text);

  private:
    std::string netDevPath_;
    std::string memInfoPath_;
    std::string netClassFolder_;
};

}  // namespace velvane
