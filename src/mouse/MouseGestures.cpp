/*
 * Interprets pointer input over page views before the page engine sees it. onInput sorts presses,
 * releases, double clicks, motion and the wheel into handlers that start or end a right-button
 * capture, scroll the page, record strokes or run bound commands through execute. The capture
 * state is shared across calls: the captured view, the anchor and previous points, the stroke
 * recorder and the pending-click, swallow and trail flags. A press, its motions and its release
 * must therefore reach the same object in order. Each handler returns whether the input is
 * consumed and which command took it.
 */
#include "mouse/MouseGestures.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "app/settings/IniFile.h"
#include "navigation/AddressFunctions.h"
#include "ui/CommandIds.h"
#include "ui/CommandSink.h"
#include "ui/CommandTable.h"
#include "windows/CFixedHtmlView.h"
#include "windows/NavigationState.h"

namespace velvane {
namespace {

using Taken = UserInputRecorder::MouseTaken;
// Button numbers as compared with PageInput::button.
constexpr int kLeft = 1;
constexpr int kMiddle = 2;
constexpr int kRight = 3;

// Maps the three link-opening commands to an OpenInNew request. Any other command gives 0, which
// tells execute to post the command instead.
int openRequestOf(int command) {
    switch (command) {
        case cmd::OpenLink:
            return OpenInNew::Open;
        case cmd::OpenLinkForeground:
            return OpenInNew::Foreground;
        case cmd::OpenLinkBackground:
            return OpenInNew::Background;
        default:
            return 0;
    }
}

// Only the one button held, and no Shift or Ctrl with it.
bool onlyHeld(const PageInput& input, int held) {
    // The held mask must equal the one button exactly, so right and middle held together do not
    // count as only right held.
    return input.heldButtons == held && !input.shift && !input.control;
}

}  // namespace

MouseGestures::MouseGestures(AppSettings& settings, CommandSink& commands)
    : settings_(settings), commands_(commands) {}

void MouseGestures::loadTable(const IniFile& settingsFile) {
    table_ = GestureTable::read(settingsFile);
}

// Each command flips its setting between 0 and 1, and switching one on clears the other, so these
// commands never leave drag and gesture both on. The last lambda reports the checked state.
void MouseGestures::registerCommands(CommandTable& commands) {
    commands.registerCommand(
        cmd::MouseDragPage,
        [this] {
            settings_.rMouseDrag = settings_.rMouseDrag ? 0 : 1;
            if (settings_.rMouseDrag) settings_.rMouseGesture = 0;
        },
        {}, [this] { return settings_.rMouseDrag != 0; });
    commands.registerCommand(
        cmd::MouseGesture,
        [this] {
            settings_.rMouseGesture = settings_.rMouseGesture ? 0 : 1;
            if (settings_.rMouseGesture) settings_.rMouseDrag = 0;
        },
        {}, [this] { return settings_.rMouseGesture != 0; });
}

Taken MouseGestures::onInput(CFixedHtmlView& view, const PageInput& input) {
    switch (input.kind) {
        case PageInput::Kind::ButtonPress:
            if (input.button == kRight) return rightDown(view, input);
            // A left press returns false as its first value, so it is not consumed. It reports the
            // command only when execute succeeded.
            if (input.button == kLeft && settings_.lButtonDown != 0) {
                // The click itself still reaches the page.
                const int command = settings_.lButtonDown;
                return {false, execute(command, view, input.x, input.y) ? command : 0};
            }
            // A middle press is consumed only when execute succeeds. A link action over no link
            // falls through to the empty return, and the engine gets the press.
            if (input.button == kMiddle && settings_.mButtonDown != 0) {
                const int command = settings_.mButtonDown;
                if (execute(command, view, input.x, input.y)) return {true, command};
            }
            return {};
        case PageInput::Kind::ButtonRelease:
            if (input.button == kRight) return rightUp(view, input);
            if (input.button == kLeft) return leftUp(view, input);
            return {};
        case PageInput::Kind::DoubleClick:
            // A right press soon after a right click comes again as a double press; when its
            // plain press was held back, so is this one, or the engine opens its menu at it.
            if (input.button == kRight) return {captureView_ == &view, 0};
            if (input.button == kLeft && settings_.lDbClick != 0) {
                // The result of execute is ignored here: a bound left double click is always
                // consumed and reported.
                execute(settings_.lDbClick, view, input.x, input.y);
                return {true, settings_.lDbClick};
            }
            return {};
        case PageInput::Kind::Motion:
            return moved(view, input);
        case PageInput::Kind::Wheel:
            return wheel(view, input);
        default:
            return {};
    }
}

Taken MouseGestures::rightDown(CFixedHtmlView& view, const PageInput& input) {
    // A new press clears any swallow left from an earlier rocker click or wheel switch whose right
    // release never came.
    swallowRightUp_ = false;
    // A bound right-press action runs at once. The capture still starts so that the release is
    // recognised, and clearing the pending click means no context menu on release. When execute
    // fails, for example a link action over no link, the press falls through to drag and gesture
    // handling.
    if (settings_.rButtonDown != 0 && execute(settings_.rButtonDown, view, input.x, input.y)) {
        startCapture(view, input);
        rightClickPending_ = false;
        return {true, settings_.rButtonDown};
    }
    // With neither drag nor gesture on, the press passes to the engine untouched.
    if (settings_.rMouseDrag == 0 && settings_.rMouseGesture == 0) return {};
    startCapture(view, input);
    rightClickPending_ = true;
    // The trail is drawn only for gestures, never while drag mode is on, and only when the setting
    // and the hook allow it.
    if (settings_.rMouseGesture != 0 && settings_.rMouseDrag == 0 && settings_.showGestureTrail &&
        hooks.trailStart) {
        hooks.trailStart(view, input.x, input.y);
        trailShown_ = true;
    }
    // The engine would open its context menu at this press; it waits for the release, which
    // tells whether a gesture was drawn.
    return {true, 0};
}

Taken MouseGestures::moved(CFixedHtmlView& view, const PageInput& input) {
    // Only motion over the capturing view counts. Nothing happens while a right-press action is
    // bound, because that press already ran its command.
    if (captureView_ != &view || settings_.rButtonDown != 0) return {};
    if (settings_.rMouseDrag != 0) {
        // In drag mode the page scrolls by the reverse of the pointer's move: from (100, 100) to
        // (100, 130) calls scrollBy(0, -30). Any real move cancels the pending context menu, so a
        // drag ends without one.
        if (input.x != previousX_ || input.y != previousY_) {
            // The page follows the pointer.
            view.engine().scrollBy(previousX_ - input.x, previousY_ - input.y, false);
            previousX_ = input.x;
            previousY_ = input.y;
            rightClickPending_ = false;
        }
        return {true, 0};
    }
    // Strokes are recorded only while exactly the right button is held.
    if (settings_.rMouseGesture == 0 || input.heldButtons != PageInput::kRightHeld) return {};
    previousX_ = input.x;
    previousY_ = input.y;
    if (trailShown_ && hooks.trailPoint) hooks.trailPoint(input.x, input.y);
    // Strokes are measured from the anchor, not from the last point, so slow motion still adds up.
    // With the anchor at (0, 0), a pointer at (5, 5) is too close, while (12, 3) gives 'R' and
    // becomes the new anchor.
    const auto stroke = StrokeRecorder::strokeBetween(anchorX_, anchorY_, input.x, input.y);
    if (!stroke) return {};
    anchorX_ = input.x;
    anchorY_ = input.y;
    // A repeated direction moves the anchor but leaves the strokes and the status text as they
    // were.
    if (!recorder_.add(*stroke)) return {};
    if (settings_.showGesture != 0 && hooks.statusText) {
        const std::string drawn = recorder_.strokes();
        hooks.statusText(statusTextFor(drawn, table_.lookup(drawn)));
    }
    // Gesture motion is never consumed; the engine still receives it.
    return {};
}

Taken MouseGestures::rightUp(CFixedHtmlView& view, const PageInput& input) {
    // After a rocker click or a wheel switch, the release is eaten with no gesture and no menu.
    if (swallowRightUp_) {
        swallowRightUp_ = false;
        endCapture();
        return {true, 0};
    }
    // Rocker click, right then... the right button released while only the left is held runs its
    // action, whichever view holds the capture.
    if (onlyHeld(input, PageInput::kLeftHeld) && settings_.leftRight != 0) {
        endCapture();
        rightClickPending_ = false;
        execute(settings_.leftRight, view, input.x, input.y);
        return {true, settings_.leftRight};
    }
    // A release over a view other than the capturing one passes through.
    if (captureView_ != &view) return {};
    endCapture();
    // Strokes count only in gesture mode. With a right-press action or drag on, anything recorded
    // is ignored here, and the next startCapture clears it.
    if (settings_.rButtonDown == 0 && settings_.rMouseDrag == 0) {
        const std::string drawn = recorder_.strokes();
        recorder_.clear();
        if (!drawn.empty()) {
            // A gesture, known or not, never opens the context menu.
            rightClickPending_ = false;
            const int command = table_.lookup(drawn);
            if (command != 0) execute(command, view, input.x, input.y);
            // An unknown gesture is still consumed, reported with command 0.
            return {true, command};
        }
    }
    // A plain click with nothing drawn gets the engine's context menu only now, at the release,
    // because the press was held back.
    if (rightClickPending_) {
        rightClickPending_ = false;
        view.engine().showContextMenu(input.x, input.y);
    }
    return {true, 0};
}

Taken MouseGestures::leftUp(CFixedHtmlView& view, const PageInput& input) {
    // Rocker click: the left button released while only the right is held. Swallowing the right
    // release keeps the context menu away. The check avoids repeating that cleanup when a second
    // rocker click comes before the right release.
    if (!onlyHeld(input, PageInput::kRightHeld) || settings_.rightLeft == 0) return {};
    execute(settings_.rightLeft, view, input.x, input.y);
    if (!swallowRightUp_) swallowRightRelease();
    return {true, settings_.rightLeft};
}

Taken MouseGestures::wheel(CFixedHtmlView& view, const PageInput& input) {
    if (!onlyHeld(input, PageInput::kRightHeld) || settings_.wheelTab == 0) return {};
    // A positive delta (wheel away from the user) goes to the previous window, any other to the
    // next. Each notch also swallows the coming right release.
    const int command = input.wheelDelta > 0 ? cmd::PreviousWindow : cmd::NextWindow;
    execute(command, view, input.x, input.y);
    swallowRightRelease();
    return {true, command};
}

void MouseGestures::startCapture(CFixedHtmlView& view, const PageInput& input) {
    // A trail still shown from an earlier capture is ended first, so every trailEnd follows its
    // own trailStart.
    if (trailShown_) endCapture();
    captureView_ = &view;
    anchorX_ = previousX_ = input.x;
    anchorY_ = previousY_ = input.y;
    recorder_.clear();
}

// The recorder is left alone, so rightUp can still read the strokes after ending the capture.
void MouseGestures::endCapture() {
    captureView_ = nullptr;
    if (trailShown_) {
        trailShown_ = false;
        if (hooks.trailEnd) hooks.trailEnd();
    }
}

void MouseGestures::swallowRightRelease() {
    endCapture();
    recorder_.clear();
    rightClickPending_ = false;
    swallowRightUp_ = true;
}

bool MouseGestures::execute(int command, CFixedHtmlView& view, int x, int y) {
    if (command == 0) return true;
    // Runs before every non-zero command, so a tab target left by the tab bar's menu is not
    // applied to a gesture's command.
    if (hooks.clearTabTarget) hooks.clearTabTarget();
    // A link action opens the link under the point only when it looks like an address or a mail
    // address. Otherwise, for example an empty or script link, execute returns false.
    if (const int request = openRequestOf(command)) {
        const std::string link = view.engine().linkAt(x, y);
        // A script address means nothing outside its page: the click goes on to the page.
        if (!AddressFunctions::isAddressLike(link) &&
            !AddressFunctions::startsWithNoCase(link, "mailto:"))
            return false;
        view.openLinkInNewWindow(link, request);
        return true;
    }
    // Any other command is handed to postCommand and counts as done.
    commands_.postCommand(command);
    return true;
}

std::string MouseGestures::statusTextFor(const std::string& strokes, int command) const {
    std::string text = str(ids::Gesture) + ": " + strokes;
    // With a language in use, each U, D, L and R character of the text is replaced by its
    // localised string, and other characters are kept.
    if (currentLanguage().enabled()) {
        std::string localised;
        for (char letter : text) {
            switch (letter) {
                case 'U':
                    localised += str(ids::StrokeUp);
                    break;
                case 'D':
                    localised += str(ids::StrokeDown);
                    break;
                case 'L':
                    localised += str(ids::StrokeLeft);
                    break;
                case 'R':
                    localised += str(ids::StrokeRight);
                    break;
                default:
                    localised += letter;
            }
        }
        text = std::move(localised);
    }
    const std::string name = hooks.commandName ? hooks.commandName(command) : std::string();
    // Command 0, a missing name hook or an empty name all end the text with the None string, as in
    // "...: UR => None".
    return text + " => " + (command == 0 || name.empty() ? str(ids::None) : name);
}

}  // namespace velvane
