#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velvane {

// The byte counters of one network interface as the kernel lists them.
struct InterfaceCounters {
    std::string name;
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
};

// The network figures of the information field: speeds (the bytes since the previous reading,
// in kilobytes, not divided by the time between readings) and totals (in megabytes) of the
// first interface that is up and not the loopback one.
class TrafficMeter {
  public:
    enum class Counter { Received, Sent, All };

    // Every interface line of the kernel's device table ("name: rx-bytes ... tx-bytes ...");
    // malformed lines are skipped.
    static std::vector<InterfaceCounters> parseNetDev(std::string_view text);
    // The first interface, in listing order, that isUp accepts and that is not loopback.
    static std::optional<InterfaceCounters> pick(
        const std::vector<InterfaceCounters>& all,
        const std::function<bool(const std::string&)>& isUp);

    // Takes a reading; nullopt (no interface) keeps the last figures and shows zero speeds.
    void read(const std::optional<InterfaceCounters>& now);

    std::string speed(Counter counter) const;
    std::string total(Counter counter) const;

    static std::string formatSpeed(double kilobytes);
    static std::string formatTotal(double megabytes);

  private:
    static std::uint64_t value(const InterfaceCounters& counters, Counter counter);

    std::optional<InterfaceCounters> last_;
    // Bytes since the previous reading, per counter.
    std::uint64_t delta_[3] = {0, 0, 0};
};

}  // namespace velvane
