/*
 * Turns raw tab-bar mouse events into a list of requested actions that the bar's owner carries
 * out. Two pieces of state last between calls: a left-button drag begun on a tab, and a
 * click-close press on a tab's icon. A press starts one of them, moves update the close-icon and
 * drag-cursor feedback, and a release ends them with Move, Close, a tab action or the context
 * menu. Leave only hides the feedback. The guarded callback keeps protected background tabs from
 * click-close and tab actions.
 */
#include "windows/TabMouse.h"

#include "ui/CommandIds.h"
#include "windows/CTabBar.h"

namespace velvane {
namespace {

// Button numbers as TabMouseEvent reports them.
constexpr int Left = 1;
constexpr int Middle = 2;
constexpr int Right = 3;

using Kind = TabMouseAction::Kind;

}  // namespace

TabMouse::TabMouse(const CTabBar& bar, std::function<bool(int index)> guarded)
    : bar_(bar), guarded_(std::move(guarded)) {}

std::vector<TabMouseAction> TabMouse::handle(const TabMouseEvent& event) {
    Actions out;
    switch (event.kind) {
        case TabMouseEvent::Kind::Press:
            onPress(event, out);
            break;
        case TabMouseEvent::Kind::Release:
            onRelease(event, out);
            break;
        case TabMouseEvent::Kind::Move:
            onMove(event, out);
            break;
        case TabMouseEvent::Kind::DoubleClick:
            onDoubleClick(event, out);
            break;
        case TabMouseEvent::Kind::Wheel:
            // One wheel event gives one command whatever its step count: forward (above 0) gives
            // PreviousWindow, backward gives NextWindow, and 0 gives nothing.
            if (options_.wheelOnTab && event.wheel != 0)
                out.push_back(
                    {Kind::Command, -1, event.wheel > 0 ? cmd::PreviousWindow : cmd::NextWindow});
            break;
        case TabMouseEvent::Kind::Leave:
            onLeave(out);
            break;
    }
    return out;
}

void TabMouse::onPress(const TabMouseEvent& event, Actions& out) {
    if (event.button == Left) {
        // Scroll arrows are tested before tabs, so an arrow drawn over a tab wins; arrowAt's
        // non-zero result becomes the Scroll action's value.
        if (const int arrow = bar_.arrowAt(event.x, event.y)) {
            out.push_back({Kind::Scroll, -1, arrow});
            return;
        }
    }
    const int index = bar_.hitTest(event.x, event.y);
    // A press on blank bar space does nothing.
    if (index < 0) return;
    const bool onIcon = bar_.onIcon(index, event.x, event.y);
    switch (event.button) {
        case Left:
            if (options_.clickClose == ClickClose::LeftButton && onIcon) {
                startClosePress(index, Left, out);
                return;
            }
            // Every left press on a tab away from the close icon begins a drag, even on the
            // selected tab; only a different tab is activated.
            drag_ = Drag{index, false};
            if (index != bar_.selected()) out.push_back({Kind::Activate, index});
            return;
        case Middle:
            // An allowMc of 0 (None) turns the middle click off.
            if (options_.allowMc > 0) tabAction(options_.allowMc, index, out);
            return;
        case Right:
            if (options_.clickClose == ClickClose::RightButton && onIcon)
                startClosePress(index, Right, out);
            return;
        default:
            return;
    }
}

// On a guarded tab no press is recorded and no icon is shown, and onPress returns, so a left press
// there starts no drag either.
bool TabMouse::startClosePress(int index, int button, Actions& out) {
    // A protected page in the background cannot be closed without its password.
    if (guarded(index)) return false;
    closePress_ = ClosePress{index, button, true};
    out.push_back({Kind::CloseIcon, index});
    return true;
}

// The state is cleared before deciding. The tab closes only if the pointer is still on its icon at
// release; moving off the icon and releasing cancels. A close emits CloseIcon -1 and then Close.
bool TabMouse::endClosePress(Actions& out) {
    const ClosePress press = closePress_;
    closePress_ = ClosePress{};
    if (press.index < 0) return false;
    if (press.iconShown) out.push_back({Kind::CloseIcon, -1});
    if (!press.iconShown) return false;
    out.push_back({Kind::Close, press.index});
    return true;
}

void TabMouse::endDrag(Actions& out) {
    if (drag_.cursorShown) out.push_back({Kind::DragCursor, -1, 0});
    drag_ = Drag{};
}

void TabMouse::onRelease(const TabMouseEvent& event, Actions& out) {
    const int index = bar_.hitTest(event.x, event.y);
    if (event.button == Left) {
        // A left close press takes the left release; no drag was started with it.
        if (closePress_.index >= 0 && closePress_.button == Left) {
            endClosePress(out);
            return;
        }
        if (drag_.index < 0) return;
        const int from = drag_.index;
        endDrag(out);
        // The tab moves only when it is released over a different tab; a release off the bar or on
        // the tab itself just ends the drag.
        if (index >= 0 && index != from) out.push_back({Kind::Move, from, index});
        return;
    }
    if (event.button != Right) return;

    // A right release ends any left drag without moving a tab.
    if (drag_.index >= 0) endDrag(out);
    // Ctrl+right with allowRc set runs the tab action and drops a pending close press, hiding its
    // icon, so the tab is not closed as well.
    if (event.control && options_.allowRc > 0) {
        if (closePress_.index >= 0) {
            if (closePress_.iconShown) out.push_back({Kind::CloseIcon, -1});
            closePress_ = ClosePress{};
        }
        if (index >= 0) tabAction(options_.allowRc, index, out);
        return;
    }
    // When the right close press closed its tab, no menu follows. A cancelled press falls through
    // to the menu for the tab under the pointer.
    if (closePress_.index >= 0 && closePress_.button == Right && endClosePress(out)) return;
    if (index < 0) return;
    // A guarded tab gets the protection message instead of the menu.
    if (guarded(index)) {
        out.push_back({Kind::ProtectedMessage, index});
        return;
    }
    out.push_back({Kind::ContextMenu, index, 0, event.x, event.y});
}

void TabMouse::onMove(const TabMouseEvent& event, Actions& out) {
    // The icon shows only while the pointer is on the pressed tab's own icon, and an action is
    // sent only on a change. Example: a press on tab 2's icon, then a move onto tab 3, sends
    // CloseIcon -1 once; moving back sends CloseIcon 2.
    if (closePress_.index >= 0) {
        const bool onIcon = bar_.hitTest(event.x, event.y) == closePress_.index &&
                            bar_.onIcon(closePress_.index, event.x, event.y);
        if (onIcon != closePress_.iconShown) {
            closePress_.iconShown = onIcon;
            out.push_back({Kind::CloseIcon, onIcon ? closePress_.index : -1});
        }
    }
    if (drag_.index >= 0) {
        const int over = bar_.hitTest(event.x, event.y);
        // The drag cursor shows only while the pointer is over another tab.
        const bool show = over >= 0 && over != drag_.index;
        if (show != drag_.cursorShown) {
            drag_.cursorShown = show;
            out.push_back({Kind::DragCursor, -1, show ? 1 : 0});
        }
    }
}

void TabMouse::onDoubleClick(const TabMouseEvent& event, Actions& out) {
    // The first click of the pair started a drag; a double click never moves a tab.
    if (drag_.index >= 0) endDrag(out);
    // A left double click on a scroll arrow gives nothing, not even a blank-area command.
    if (event.button == Left && bar_.arrowAt(event.x, event.y) != 0) return;
    const int index = bar_.hitTest(event.x, event.y);
    if (index >= 0) {
        // Only a left double click runs allowDbc on a tab, and not while a close press is pending.
        if (event.button == Left && options_.allowDbc > 0 && closePress_.index < 0)
            tabAction(options_.allowDbc, index, out);
        return;
    }
    // Blank-area commands: left and right take them from the options, and the middle button gets
    // 0, which sends nothing.
    const int command = event.button == Left    ? options_.leftDoubleClickBlank
                        : event.button == Right ? options_.rightDoubleClickBlank
                                                : 0;
    if (command > 0) out.push_back({Kind::Command, -1, command});
}

// Drag and close press are kept. A later Move can show the feedback again, and a release with the
// icon hidden does not close.
void TabMouse::onLeave(Actions& out) {
    if (closePress_.index >= 0 && closePress_.iconShown) {
        closePress_.iconShown = false;
        out.push_back({Kind::CloseIcon, -1});
    }
    if (drag_.cursorShown) {
        drag_.cursorShown = false;
        out.push_back({Kind::DragCursor, -1, 0});
    }
}

void TabMouse::tabAction(int value, int index, Actions& out) const {
    // Tab actions leave a protected page in the background alone.
    if (value <= 0 || guarded(index)) return;
    out.push_back({Kind::TabAction, index, value});
}

}  // namespace velvane
