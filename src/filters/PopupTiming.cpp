/*
 * Computes user-input timing from the platform clock's monotonic microsecond counter and tests
 * text for address forms. It keeps no state of its own.
 */
#include "filters/PopupTiming.h"

#include "app/settings/AppSettings.h"
#include "platform/Clock.h"

namespace velvane {

std::uint64_t PopupTiming::now(const IClock& clock) {
    return static_cast<std::uint64_t>(clock.monotonicMicros());
}

double PopupTiming::elapsedSeconds(const IClock& clock, std::uint64_t inputTime) {
    // Zero marks a time that was never set. kNever puts it beyond any bound, so withinBound
    // returns false for it.
    if (inputTime == 0) return kNever;
    // The whole counter: its low 32 bits wrap every 71.6 minutes and would make an old click
    // look recent.
    const std::int64_t ticks = clock.monotonicMicros() - static_cast<std::int64_t>(inputTime);
    // Example: 1,500,000 ticks divided by 1,000,000 gives 1.5 s. An input time later than the
    // clock gives a negative value, which withinBound rejects.
    return static_cast<double>(ticks) / kCounterFrequency;
}

double PopupTiming::boundSeconds(const AppSettings& settings) {
    // Example: a PopupBound of 120 gives 1.2 s.
    return settings.popupBound / 100.0;
}

bool PopupTiming::withinBound(const IClock& clock, const AppSettings& settings,
                              std::uint64_t inputTime) {
    const double elapsed = elapsedSeconds(clock, inputTime);
    return elapsed >= 0 && elapsed <= boundSeconds(settings);
}

bool PopupTiming::urlLike(std::string_view text) {
    for (std::string_view prefix :
         {"http://", "file://", "https://", "www.", "ftp://", "ftp.", "res://"})
        if (text.starts_with(prefix)) return true;
    if (text == "about:blank") return true;
    // This drive-path test is the same as the popup filter's: "C:" alone, or followed by a
    // backslash or slash; the first character is not checked.
    return text.size() >= 2 && text[1] == ':' &&
           (text.size() == 2 || text[2] == '\\' || text[2] == '/');
}

}  // namespace velvane
