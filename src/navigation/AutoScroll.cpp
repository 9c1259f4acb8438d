/*
 * Runs one scheduler timer per page view, used here for the active page window. start, restart and
 * stop decide whether that timer is due: the view's own flag or the all-windows toggle must be on,
 * the speed or value must be nonzero, and the page must not be held back while it loads. The
 * interval in use is kept in view.tools.scrollInterval. Each tick scrolls one step when that
 * interval is below kPausedMs. Under mouse control, each tick also reads the pointer and restarts
 * the timer at the interval the pointer asks for, so kPausedMs also works as a paused state. The
 * commands toggle flags that are kept both on the view and in the settings.
 */
#include "navigation/AutoScroll.h"

#include "app/settings/AppSettings.h"
#include "navigation/ScrollSpeed.h"
#include "platform/Scheduler.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "windows/CChildFrame.h"
#include "windows/CWindowManager.h"

namespace velvane {
namespace {

// The key pairs the view's address with one fixed slot, so each view has its own timer and a
// second setTimer on the same key replaces the first.
TimerKey timerOf(const CFixedHtmlView& view) {
    return {&view, PageToolState::kAutoScrollTimer};
}

// Load progress of 100 counts as finished.
constexpr int kLoadComplete = 100;

}  // namespace

// The speed factor is computed once here, so a later change to settings.speedSeed is not seen
// until a new object is made.
AutoScroll::AutoScroll(IScheduler& scheduler, AppSettings& settings, CWindowManager& windows)
    : scheduler_(scheduler),
      settings_(settings),
      windows_(windows),
      speedFactor_(ScrollSpeed::speedFactor(settings.speedSeed)) {}

CFixedHtmlView* AutoScroll::activeView() {
    CChildFrame* window = windows_.activeWindow();
    return window ? &window->view() : nullptr;
}

bool AutoScroll::wanted(const CFixedHtmlView& view) const {
    return view.autoScroll || allWindows_;
}

// A negative progress counts as not loading. With the after-load flag set, progress 40 holds the
// timer back, while -1 or 100 does not.
bool AutoScroll::heldBack(const CFixedHtmlView& view) const {
    const int progress = view.nav.loadProgress();
    return view.autoScrollAfterLoad && progress >= 0 && progress < kLoadComplete;
}

// Under mouse control the value is already an interval in milliseconds and passes through.
// Otherwise the value is ignored and the interval comes from the view's own speed, so the caller's
// value only matters for restart's zero check.
int AutoScroll::intervalFor(const CFixedHtmlView& view, int value) const {
    if (settings_.mouseCtrlSpeed) return value;
    return ScrollSpeed::tickInterval(speedFactor_, view.autoScrollSpeed);
}

bool AutoScroll::running(const CFixedHtmlView& view) const {
    return scheduler_.hasTimer(timerOf(view));
}

// The interval is recorded before the timer is set because tick compares it with kPausedMs. The
// callback holds a reference to the view, so the timer has to be killed through stop before the
// view goes away.
void AutoScroll::run(CFixedHtmlView& view, int interval) {
    view.tools.scrollInterval = interval;
    scheduler_.setTimer(timerOf(view), interval, [this, &view] { tick(view); });
}

// Under mouse control the timer starts at kPausedMs: it only watches the pointer until
// followPointer picks a real interval.
void AutoScroll::start(CFixedHtmlView& view) {
    if (running(view) || !wanted(view) || view.autoScrollSpeed == 0 || heldBack(view)) return;
    run(view, intervalFor(view, ScrollSpeed::kPausedMs));
}

// Stopping first lets the new interval take effect. If the view is no longer due, it stays stopped
// with scrollInterval at 0.
void AutoScroll::restart(CFixedHtmlView& view, int value) {
    stop(view);
    if (!wanted(view) || value == 0 || heldBack(view)) return;
    run(view, intervalFor(view, value));
}

void AutoScroll::stop(CFixedHtmlView& view) {
    scheduler_.killTimer(timerOf(view));
    view.tools.scrollInterval = 0;
}

void AutoScroll::activeChanged(CFixedHtmlView& view, bool active) {
    if (active)
        start(view);
    else
        stop(view);
}

// A timer that is not running is started, and start itself keeps a still-loading page held back. A
// running timer is stopped only when a new page starts loading, so it can start again once that
// page completes.
void AutoScroll::loadChanged(CFixedHtmlView& view, bool run) {
    if (activeView() != &view || !wanted(view)) return;
    if (!running(view))
        start(view);
    else if (!run)
        stop(view);
}

// ---- the timer

void AutoScroll::tick(CFixedHtmlView& view) {
    // Checked on every tick because either toggle can turn off while the timer runs.
    if (!wanted(view)) return;
    // At kPausedMs or above, the tick only serves pointer tracking and does not scroll.
    if (view.tools.scrollInterval < ScrollSpeed::kPausedMs) step(view);
    if (settings_.mouseCtrlSpeed) followPointer(view);
}

void AutoScroll::step(CFixedHtmlView& view) {
    if (view.nav.closing()) return;
    IPageEngine& engine = view.engine();
    // The step counter lives in the view, so each view keeps its own progress between ticks.
    const ScrollSpeed::Step next =
        ScrollSpeed::tick(view.tools.stepCounter, settings_.autoScrollPage, engine.height());
    view.tools.stepCounter = next.counter;
    // A zero step means this tick moves nothing.
    if (next.pixels == 0) return;
    // A page step glides over its distance instead of blocking for it.
    engine.scrollBy(0, next.pixels, next.pixels > 1);
}

void AutoScroll::followPointer(CFixedHtmlView& view) {
    IPageEngine& engine = view.engine();
    const auto pointer = engine.pointer();
    ScrollSpeed::Strip strip;
    strip.width = engine.width();
    strip.height = engine.height();
    // No pointer over the page means paused.
    const int wanted = pointer ? ScrollSpeed::pointerInterval(strip, pointer->x, pointer->y)
                               : ScrollSpeed::kPausedMs;
    const int current = view.tools.scrollInterval;
    if (wanted == ScrollSpeed::kPausedMs) {
        // Restarting only on a change keeps an idle pointer from resetting the timer on every
        // tick.
        if (current != ScrollSpeed::kPausedMs) restart(view, ScrollSpeed::kPausedMs);
    } else if (ScrollSpeed::worthRestart(current, wanted)) {
        restart(view, wanted);
    }
}

// ---- commands

void AutoScroll::registerCommands(CommandTable& commands) {
    auto hasPage = [this] { return activeView() != nullptr; };
    commands.registerCommand(
        cmd::AutoScroll,
        [this] {
            // This relies on an active view; hasPage is the command's enable check.
            CFixedHtmlView& view = *activeView();
            view.autoScroll = !view.autoScroll;
            settings_.useAutoScroll = view.autoScroll ? 1 : 0;
            // With the all-windows toggle on, switching the view's own flag off leaves the timer
            // running, because wanted is still true.
            if (!running(view) && wanted(view))
                start(view);
            else if (!wanted(view) && running(view))
                stop(view);
        },
        hasPage, [this] { return activeView() && activeView()->autoScroll; });
    commands.registerCommand(
        cmd::AutoScrollAll,
        [this] {
            allWindows_ = !allWindows_;
            CFixedHtmlView* view = activeView();
            if (!view) return;
            // kPausedMs is passed only as a nonzero value. Under mouse control the timer starts
            // paused; otherwise the view's speed sets the interval.
            if (allWindows_)
                restart(*view, ScrollSpeed::kPausedMs);
            else if (!view->autoScroll)
                stop(*view);
        },
        {}, [this] { return allWindows_; });
    commands.registerCommand(
        cmd::AutoScrollAfterDownload,
        [this] {
            CFixedHtmlView& view = *activeView();
            // Only the flag changes here; it takes effect the next time heldBack is checked.
            view.autoScrollAfterLoad = !view.autoScrollAfterLoad;
            settings_.autoScrollAfterDL = view.autoScrollAfterLoad ? 1 : 0;
        },
        hasPage, [this] { return activeView() && activeView()->autoScrollAfterLoad; });
    commands.registerCommand(
        cmd::MouseControlSpeed,
        [this] {
            // When switched off with speed 0, restart stops the timer and does not run it again.
            settings_.mouseCtrlSpeed = settings_.mouseCtrlSpeed ? 0 : 1;
            // Switched on, the running timer takes the pointer's value on its next tick.
            if (CFixedHtmlView* view = activeView(); view && !settings_.mouseCtrlSpeed)
                restart(*view, view->autoScrollSpeed);
        },
        {}, [this] { return settings_.mouseCtrlSpeed != 0; });

    struct PageStep {
        int id;
        int value;
    };
    for (const PageStep each :
         {PageStep{cmd::AutoScrollOneLine, 0}, PageStep{cmd::AutoScrollQuarterPage, 4},
          PageStep{cmd::AutoScrollHalfPage, 2}, PageStep{cmd::AutoScrollOnePage, 1}}) {
        // The value is stored in settings.autoScrollPage, which step hands to ScrollSpeed::tick on
        // every tick.
        commands.registerCommand(
            each.id, [this, value = each.value] { settings_.autoScrollPage = value; }, {},
            [this, value = each.value] { return settings_.autoScrollPage == value; });
    }
    for (const int id : {cmd::ScrollSpeedSlow, cmd::ScrollSpeedMedium, cmd::ScrollSpeedFast}) {
        // ScrollSpeedSlow gives speed 1, and each other id gets its distance from it plus one.
        const int speed = id - cmd::ScrollSpeedSlow + 1;
        commands.registerCommand(
            id,
            [this, speed] {
                CFixedHtmlView& view = *activeView();
                view.autoScrollSpeed = speed;
                settings_.srSpeed = speed;
                // This command is enabled only without mouse control, so the value is a speed and
                // the interval comes from the speed just stored on the view.
                restart(view, speed);
            },
            [this] { return activeView() != nullptr && !settings_.mouseCtrlSpeed; },
            [this, speed] { return activeView() && activeView()->autoScrollSpeed == speed; });
    }
}

}  // namespace velvane
