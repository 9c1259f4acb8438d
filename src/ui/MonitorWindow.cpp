/*
 * Places and drives the small monitor window through the toolkit callbacks in view, and keeps its
 * position and opacity in the settings. Each callback is checked before use, so an unset one makes
 * its step do nothing. show places the window through placement, which clamps the stored corner
 * onto the current screen. rememberState copies visibility and position back into the settings for
 * the exit sequence.
 */
#include "ui/MonitorWindow.h"

#include <algorithm>

#include "app/settings/AppSettings.h"
#include "platform/FrameView.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"

namespace velvane {

MonitorWindow::MonitorWindow(AppSettings& settings, IFrameView& frame, const IScreenMetrics& screen)
    : settings_(settings), frame_(frame), screen_(screen) {}

void MonitorWindow::registerCommands(CommandTable& commands) {
    // The command is enabled while the toolkit supplies a show callback, and checked while the
    // window is visible.
    commands.registerCommand(
        cmd::Monitor, [this] { toggle(); }, [this] { return static_cast<bool>(view.show); },
        [this] { return visible(); });
}

Rect MonitorWindow::placement() const {
    // A position left from another screen layout must not put the window out of reach.
    Rect area = screen_.screen();
    // An empty or negative screen rectangle falls back to 1024x768 so that the clamps below have a
    // range to work in.
    if (area.width <= 0 || area.height <= 0) area = {0, 0, 1024, 768};
    Rect rect{settings_.monitorLeft, settings_.monitorTop, kSize, kSize};
    // std::max(0, ...) keeps the upper bound at or above the lower one when the screen is narrower
    // than kSize, which std::clamp requires. For example, on a 1920-wide screen at 0, a stored
    // left of 5000 becomes 1888.
    rect.left = std::clamp(rect.left, area.left, area.left + std::max(0, area.width - kSize));
    rect.top = std::clamp(rect.top, area.top, area.top + std::max(0, area.height - kSize));
    return rect;
}

void MonitorWindow::toggle() {
    if (visible()) {
        if (view.hide) view.hide();
        return;
    }
    show();
    frame_.bringToForeground();
}

void MonitorWindow::show() {
    if (!view.show) return;
    // The stored opacity is clamped to 0..255 and scaled to 0..1, so 128 gives about 0.502.
    view.show(placement(), std::clamp(settings_.monitorTrans, 0, 255) / 255.0);
    // The label that setLabel kept while the window was hidden is shown again.
    if (view.setLabel) view.setLabel(label_);
}

void MonitorWindow::setLabel(const std::string& text) {
    if (text == label_) return;
    label_ = text;
    if (view.setLabel) view.setLabel(text);
}

bool MonitorWindow::setOpacity(int opacity) {
    if (opacity < kMinimumOpacity || opacity > 255) return false;
    settings_.monitorTrans = opacity;
    if (view.setOpacity) view.setOpacity(opacity / 255.0);
    return true;
}

void MonitorWindow::showAtStart() {
    if (settings_.showMonitor) show();
}

void MonitorWindow::rememberState() {
    settings_.showMonitor = visible() ? 1 : 0;
    // The position is read only from a shown window, so a hidden window keeps the last stored
    // corner.
    if (view.rect && visible()) {
        const Rect rect = view.rect();
        settings_.monitorLeft = rect.left;
        settings_.monitorTop = rect.top;
    }
}

}  // namespace velvane
