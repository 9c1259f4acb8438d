#include "filters/PopupTiming.h"

#include "app/AppSettings.h"
#include "platform/Clock.h"

namespace velvane {

std::uint64_t PopupTiming::now(const IClock& clock) {
    return static_cast<std::uint64_t>(clock.monotonicMicros());
}

double PopupTiming::elapsedSeconds(const IClock& clock, std::uint64_t inputTime) {
    if (inputTime == 0) return kNever;
    const auto nowLow = static_cast<std::uint32_t>(now(clock));
    const auto thenLow = static_cast<std::uint32_t>(inputTime);
    const std::uint32_t ticks = nowLow - thenLow;
    return static_cast<double>(ticks) / kCounterFrequency;
}

double PopupTiming::boundSeconds(const AppSettings& settings) {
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
    return text.size() >= 2 && text[1] == ':' &&
           (text.size() == 2 || text[2] == '\\' || text[2] == '/');
}

}  // namespace velvane
