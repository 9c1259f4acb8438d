/*
 * Supplies the value for each format letter of the information field, reading the clock and system
 * figures through small caches. compose reads the network counters into traffic_ once, and only
 * when the format holds one of M to R. It then hands valueOf to formatStatusInfo, which calls it
 * once for each letter. The address and memory figures keep their last reading along with the time
 * it was taken, in milliseconds from the monotonic clock.
 */
#include "ui/StatusInfo.h"

#include <cstdio>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "platform/Clock.h"
#include "platform/SystemFigures.h"
#include "ui/StatusInfoFormat.h"

namespace velvane {
namespace {

std::string decimal(int value, const char* pattern = "%d") {
    char buffer[32];
    // The 32-byte buffer holds any int in these patterns, and "%02d" pads 7 to "07".
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

}  // namespace

StatusInfo::StatusInfo(const IClock& clock, const ISystemFigures& figures)
    : clock_(clock), figures_(figures) {}

std::int64_t StatusInfo::nowMs() const {
    // Microseconds become milliseconds, and the monotonic source keeps wall-clock changes from
    // disturbing the cache ages below.
    return clock_.monotonicMicros() / 1000;
}

void StatusInfo::startOnlineTimer() {
    onlineSince_ = nowMs();
}

std::string StatusInfo::compose(std::string_view format) {
    if (format.find_first_of("MNOPQR") != std::string_view::npos) {
        const auto text = figures_.netDevText();
        std::optional<InterfaceCounters> counters;
        // When there is no net device text, or no interface is picked, traffic_ receives nullopt.
        if (text)
            counters = TrafficMeter::pick(
                TrafficMeter::parseNetDev(*text),
                [this](const std::string& name) { return figures_.interfaceUp(name); });
        traffic_.read(counters);
    }
    return formatStatusInfo(format, [this](char letter) { return valueOf(letter); });
}

std::string StatusInfo::valueOf(char letter) {
    using C = TrafficMeter::Counter;
    // The local time is read again for every letter in the format.
    const LocalTime time = clock_.localTime();
    switch (letter) {
        case 'A':
            return decimal(time.year);
        case 'B':
            return decimal(time.month);
        case 'C':
            return decimal(time.day);
        case 'D':
            return decimal(time.hour, "%02d");
        case 'E':
            return decimal(time.minute, "%02d");
        case 'F':
            return decimal(time.second, "%02d");
        case 'G':
            // A weekday of 0 to 6 selects a string id counting up from ids::Sunday; any other
            // value gives "".
            return time.weekday >= 0 && time.weekday <= 6 ? str(ids::Sunday + time.weekday)
                                                          : std::string();
        case 'H':
            // Counts seconds since startOnlineTimer; before that call the field reads 00:00:00.
            return formatOnlineTime(onlineSince_ ? (nowMs() - *onlineSince_) / 1000 : 0);
        case 'I':
            return decimal(hooks.pageCount ? hooks.pageCount() : 0);
        case 'J':
            return decimal(hooks.filteredCount ? hooks.filteredCount() : 0);
        case 'K':
            return localAddress();
        case 'L':
            return availableMemory();
        case 'M':
            return traffic_.speed(C::Received);
        case 'N':
            return traffic_.speed(C::Sent);
        case 'O':
            return traffic_.speed(C::All);
        case 'P':
            return traffic_.total(C::Received);
        case 'Q':
            return traffic_.total(C::Sent);
        case 'R':
            return traffic_.total(C::All);
        case 'T':
        case 'U': {
            // An unset hook is treated the same as no proxy, so both letters give "".
            const auto proxy = pending.proxyInUse ? pending.proxyInUse() : std::nullopt;
            if (!proxy) return {};
            return letter == 'T' ? proxy->name : proxy->address;
        }
        default:
            // S, the dial-up modem's speed, has no counterpart here.
            return {};
    }
}

std::string StatusInfo::localAddress() {
    const std::int64_t now = nowMs();
    const std::int64_t age = now - addressAt_;
    // The first call is always stale because address_ is empty. After that, a loopback answer is
    // retried after 5 s and any other answer after 20 s.
    const bool stale = address_.empty() || (age > 5000 && address_ == "127.0.0.1") || age > 20000;
    if (!stale) return address_;
    const auto addresses = figures_.localAddresses();
    // With no addresses reported, the loopback address is shown; otherwise the last address listed
    // is used.
    address_ = addresses.empty() ? "127.0.0.1" : addresses.back();
    addressAt_ = now;
    return address_;
}

std::string StatusInfo::availableMemory() {
    const std::int64_t now = nowMs();
    // A reading younger than 5000 ms is reused.
    if (!memory_.empty() && now - memoryAt_ < 5000) return memory_;
    // A failed reading keeps the old text and its time, so a stale figure is asked for again on
    // the next call.
    if (const auto status = figures_.memory()) {
        // Shifting bytes right by 20 gives mebibytes; for example, 3,221,225,472 bytes gives
        // "3072M".
        memory_ = decimal(static_cast<int>(status->availableBytes >> 20), "%dM");
        memoryAt_ = now;
    }
    return memory_;
}

}  // namespace velvane
