/*
 * Answers the clock interface from GLib: monotonic microseconds, local wall time split into
 * fields, and whole seconds since the epoch. If local conversion fails, localTime returns a
 * default LocalTime.
 */
#include "gtk/GtkClock.h"

#include <glib.h>

#include <ctime>

namespace velvane {

std::int64_t GtkClock::monotonicMicros() const {
    return g_get_monotonic_time();
}

LocalTime GtkClock::localTime() const {
    const gint64 now = g_get_real_time();
    const std::time_t seconds = static_cast<std::time_t>(now / G_USEC_PER_SEC);
    std::tm parts{};
    LocalTime t;
    if (!localtime_r(&seconds, &parts)) return t;
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    // Milliseconds come from the microsecond remainder; a remainder of 456789 gives 456.
    t.millisecond = static_cast<int>(now % G_USEC_PER_SEC / 1000);
    t.weekday = parts.tm_wday;
    return t;
}

std::int64_t GtkClock::epochSeconds() const {
    return g_get_real_time() / G_USEC_PER_SEC;
}

}  // namespace velvane
