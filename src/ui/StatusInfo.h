#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/TrafficMeter.h"

namespace velvane {

class IClock;
class ISystemFigures;

// The figures of the status bar's information field, each letter of the format with its value
// and its cache: the local address is looked up again after 20 seconds (5 while it is the
// loopback one), the memory figure after 5 seconds, and the network counters are read once per
// update and only when the format asks for them.
class StatusInfo {
  public:
    StatusInfo(const IClock& clock, const ISystemFigures& figures);

    struct Proxy {
        std::string name;
        std::string address;
    };
    struct Hooks {
        std::function<int()> pageCount;
        std::function<int()> filteredCount;
    } hooks;
    struct PendingHooks {
        // Proxy servers: the proxy in use, nullopt while none is.
        std::function<std::optional<Proxy>()> proxyInUse;
    } pending;

    // Starts the online timer (the delayed initialisation).
    void startOnlineTimer();
    // The information field's text for format, taking the readings it needs now.
    std::string compose(std::string_view format);

  private:
    std::string valueOf(char letter);
    std::string localAddress();
    std::string availableMemory();
    std::int64_t nowMs() const;

    const IClock& clock_;
    const ISystemFigures& figures_;
    std::optional<std::int64_t> onlineSince_;
    std::string address_;
    std::int64_t addressAt_ = 0;
    std::string memory_;
    std::int64_t memoryAt_ = 0;
    TrafficMeter traffic_;
};

}  // namespace velvane
