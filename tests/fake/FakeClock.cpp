/*
 * Converts a microsecond wall-clock count since the Unix epoch to and from calendar fields in UTC,
 * using std::chrono civil-date types, and advances that count together with a separate monotonic
 * counter. floorDiv underlies every conversion, so a negative count still splits into a day, a
 * second and a non-negative remainder.
 */
#include "fake/FakeClock.h"

#include <chrono>

namespace velvane {

namespace {
constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;

// Floor division, so that times before the epoch still land on the right day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // C++ division truncates toward zero, so a nonzero remainder with mixed signs needs one step
    // down: floorDiv(-1, 1000000) gives 0, then -1, which puts one microsecond before the epoch at
    // second -1 with 999999 microseconds left over.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
}  // namespace

LocalTime FakeClock::localTime() const {
    using namespace std::chrono;
    // Seconds first, then days from seconds, so secondOfDay always lies in 0..86399 and micros in
    // 0..999999.
    const std::int64_t seconds = floorDiv(wallMicros_, kMicrosPerSecond);
    const std::int64_t micros = wallMicros_ - seconds * kMicrosPerSecond;
    const std::int64_t days = floorDiv(seconds, kSecondsPerDay);
    const std::int64_t secondOfDay = seconds - days * kSecondsPerDay;

    const sys_days day{std::chrono::days{days}};
    const year_month_day date{day};
    LocalTime t;
    t.year = static_cast<int>(date.year());
    t.month = static_cast<int>(static_cast<unsigned>(date.month()));
    t.day = static_cast<int>(static_cast<unsigned>(date.day()));
    t.hour = static_cast<int>(secondOfDay / 3600);
    t.minute = static_cast<int>(secondOfDay / 60 % 60);
    t.second = static_cast<int>(secondOfDay % 60);
    t.millisecond = static_cast<int>(micros / 1000);
    // c_encoding counts Sunday as 0, so the default start, a Monday, gives 1.
    t.weekday = static_cast<int>(weekday{day}.c_encoding());
    return t;
}

std::int64_t FakeClock::epochSeconds() const {
    return floorDiv(wallMicros_, kMicrosPerSecond);
}

void FakeClock::advanceMs(std::int64_t ms) {
    // Goes through advanceMicros so that both counters move together.
    advanceMicros(ms * 1000);
}

void FakeClock::advanceMicros(std::int64_t micros) {
    monotonicMicros_ += micros;
    wallMicros_ += micros;
}

// Leaves monotonicMicros_ untouched, so code measuring intervals sees no jump when a test moves
// the calendar.
void FakeClock::setLocalTime(const LocalTime& time) {
    using namespace std::chrono;
    const year_month_day date{year{time.year}, month{static_cast<unsigned>(time.month)},
                              day{static_cast<unsigned>(time.day)}};
    // Days since 1970-01-01, which may be negative for earlier dates.
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    const std::int64_t seconds =
        days * kSecondsPerDay + time.hour * 3600LL + time.minute * 60LL + time.second;
    wallMicros_ = seconds * kMicrosPerSecond + time.millisecond * 1000LL;
}

}  // namespace velvane
