#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/PageEngine.h"

namespace velvane {

class NavigationState;

// Records the user's own input over a page (clicks, Enter), which tells the navigations and new
// windows the user asked for from those a page script started by itself.
class UserInputRecorder {
  public:
    // What decides whether presses are recorded for new windows.
    struct Conditions {
        bool linkInNewWindow = false;
        bool tabLocked = false;
        bool killAutoWin = false;
    };
    struct Outcome {
        bool consumed = false;  // the engine never sees the input
        int postCommand = 0;    // a command to post to the main frame
        bool pressed = false;   // a button went down: the main frame's last page point
    };
    // What the mouse actions did with an input: whether the engine must not see it, and the
    // command of the action that ran (0 when none did).
    struct MouseTaken {
        bool consumed = false;
        int command = 0;
    };
    using MouseAction = std::function<MouseTaken(const PageInput& input)>;

    static Outcome record(NavigationState& nav, const PageInput& input, std::int64_t nowMicros,
                          const Conditions& conditions, const MouseAction& mouseAction);

    // The popup time bound of PopupBound (hundredths of a second), in microseconds.
    static std::int64_t boundMicros(int popupBound) {
        return static_cast<std::int64_t>(popupBound) * 10'000;
    }
    // Time since the last recorded input; nothing when none is recorded.
    static std::optional<std::int64_t> sinceInput(const NavigationState& nav,
                                                  std::int64_t nowMicros);
    // The last input lies within the popup time bound (strictly between 0 and the bound).
    static bool withinBound(const NavigationState& nav, std::int64_t nowMicros, int popupBound);
};

}  // namespace velvane
