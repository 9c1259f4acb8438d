#pragma once
#include <cstdint>
#include <string_view>

namespace velvane {

class IClock;
struct AppSettings;

// The timing and address tests shared by the popup and dialog filters: how long ago the user
// last clicked or pressed Enter in a page, the popup time bound, and URL-like text.
class PopupTiming {
  public:
    // The counter the user-input times are taken from runs in microseconds.
    static constexpr std::uint32_t kCounterFrequency = 1'000'000;
    // What an input time that was never set counts as, in seconds: far beyond any bound.
    static constexpr double kNever = 1.0e9;

    // The counter value to store as a user-input time.
    static std::uint64_t now(const IClock& clock);
    // Seconds since inputTime, from the full counter values. An input time of 0 was never
    // set: kNever.
    static double elapsedSeconds(const IClock& clock, std::uint64_t inputTime);
    // PopupBound / 100 seconds.
    static double boundSeconds(const AppSettings& settings);
    // Within the bound of the last user input: 0 <= elapsed <= bound.
    static bool withinBound(const IClock& clock, const AppSettings& settings,
                            std::uint64_t inputTime);

    // Text that starts with "http://", "file://", "https://", "www.", "ftp://", "ftp." or
    // "res://" (exact case), equals "about:blank", or is a drive path ("C:" followed by "\",
    // "/" or nothing).
    static bool urlLike(std::string_view text);
};

}  // namespace velvane
