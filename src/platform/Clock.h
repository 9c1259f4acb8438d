#pragma once
#include <cstdint>

namespace velvane {

struct LocalTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 4;  // 0 = Sunday
};

class IClock {
  public:
    virtual ~IClock() = default;
    // Monotonic high-resolution counter, in microseconds.
    virtual std::int64_t monotonicMicros() const = 0;
    virtual LocalTime localTime() const = 0;
    // Seconds since the epoch (wall clock).
    virtual std::int64_t epochSeconds() const = 0;
};

}  // namespace velvane
