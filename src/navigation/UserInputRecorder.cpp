/*
 * Turns one page input into records in NavigationState and an Outcome for the caller; mouse
 * actions, passed in as a callback, decide whether the engine sees the input. Times are
 * microseconds, and sinceInput and withinBound read the recorded input time back to judge whether
 * something follows the user's own input.
 */
#include "navigation/UserInputRecorder.h"

#include "ui/CommandIds.h"
#include "windows/NavigationState.h"

namespace velvane {
namespace {

// Button numbers as PageInput reports them; any other number is neither left nor right.
constexpr int kLeft = 1;
constexpr int kRight = 3;

bool opensLink(int command) {
    return command == cmd::OpenLink || command == cmd::OpenLinkForeground ||
           command == cmd::OpenLinkBackground;
}

}  // namespace

UserInputRecorder::Outcome UserInputRecorder::record(NavigationState& nav, const PageInput& input,
                                                     std::int64_t now, const Conditions& conditions,
                                                     const MouseAction& mouseAction) {
    Outcome outcome;
    switch (input.kind) {
        case PageInput::Kind::EnterDown:
            // Enter is recorded with the control it was pressed in and never consumed, so the page
            // still gets it.
            nav.recordEnter(static_cast<std::uint64_t>(now), input.control);
            break;
        case PageInput::Kind::CtrlLeft:
        case PageInput::Kind::CtrlRight:
            // Typing in a text field keeps its word jumps.
            if (input.inTextField) break;
            outcome.postCommand =
                input.kind == PageInput::Kind::CtrlLeft ? cmd::PreviousWindow : cmd::NextWindow;
            outcome.consumed = true;
            break;
        case PageInput::Kind::ButtonRelease:
            // Only a left release counts as user input and drops the diverted address; releases of
            // every button still reach the mouse actions.
            if (input.button == kLeft) {
                nav.recordUserInput(static_cast<std::uint64_t>(now));
                nav.forgetDivertedAddress();
            }
            if (mouseAction) outcome.consumed = mouseAction(input).consumed;
            break;
        case PageInput::Kind::DoubleClick:
        case PageInput::Kind::Motion:
        case PageInput::Kind::Wheel:
            // Without a mouse action these inputs are never consumed.
            if (mouseAction) outcome.consumed = mouseAction(input).consumed;
            break;
        case PageInput::Kind::ButtonPress: {
            // Set for every press, consumed or not.
            outcome.pressed = true;
            const MouseTaken taken = mouseAction ? mouseAction(input) : MouseTaken{};
            outcome.consumed = taken.consumed;
            if (taken.command != 0) {
                // A link opened by the action counts as the user's own click.
                if (opensLink(taken.command)) nav.recordUserInput(static_cast<std::uint64_t>(now));
                // An action that ran ends the handling, so its press is not recorded for new
                // windows.
                break;
            }
            // Presses are recorded for new windows only when at least one of the three conditions
            // is on.
            if (!conditions.linkInNewWindow && !conditions.tabLocked && !conditions.killAutoWin)
                break;
            if (input.button == kLeft) {
                nav.recordLeftPress(static_cast<std::uint64_t>(now), input.x, input.y);
            } else if (input.button == kRight) {
                nav.recordRightPress(static_cast<std::uint64_t>(now));
            } else {
                // A press of any other button withdraws the allowance for a new window.
                nav.clearNewWindowAllowance();
            }
            break;
        }
    }
    return outcome;
}

std::optional<std::int64_t> UserInputRecorder::sinceInput(const NavigationState& nav,
                                                          std::int64_t now) {
    // The full counter is compared: a cut-down counter would wrap and make old input look new.
    if (nav.userInputTime() == 0) return std::nullopt;
    // The difference is in microseconds and is negative when now lies before the recorded time.
    return now - static_cast<std::int64_t>(nav.userInputTime());
}

bool UserInputRecorder::withinBound(const NavigationState& nav, std::int64_t now, int popupBound) {
    const auto elapsed = sinceInput(nav, now);
    // PopupBound 50 gives 500,000 µs, so input 300,000 µs ago is within it; an elapsed time of
    // zero or below is not.
    return elapsed && *elapsed > 0 && *elapsed < boundMicros(popupBound);
}

}  // namespace velvane
