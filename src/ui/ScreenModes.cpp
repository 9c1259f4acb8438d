/*
 * Works out the main window's full-screen and auto-hide state from the settings switches and
 * pushes it to the frame view. apply sends all three parts, while the pointer handlers only resend
 * the hidden-bar set as revealed_ changes.
 */
#include "ui/ScreenModes.h"

#include "app/settings/AppSettings.h"
#include "platform/FrameView.h"

namespace velvane {

ScreenModes::ScreenModes(IFrameView& view, AppSettings& settings)
    : view_(view), settings_(settings) {}

bool ScreenModes::fullScreen() const {
    return settings_.fullScreen != 0;
}

bool ScreenModes::autoHide() const {
    return settings_.autoHide != 0;
}

unsigned ScreenModes::hiddenBars() const {
    // In auto hide the pointer at the top edge brings every bar back for a while.
    if (autoHide() && revealed_) return 0;
    unsigned kept = FrameBar::Present;
    // Each active mode keeps only the bars its stored set names, so with both modes on a bar stays
    // only if both sets name it. For example, a fullScreenShow of Toolbar|Address (5) hides every
    // other present bar.
    if (fullScreen()) kept &= static_cast<unsigned>(settings_.fullScreenShow);
    if (autoHide()) kept &= static_cast<unsigned>(settings_.autoHideShow);
    // Bits outside Present are masked off, so stored bits for absent bars never reach the view.
    return FrameBar::Present & ~kept;
}

void ScreenModes::apply() {
    view_.setFullScreen(fullScreen());
    view_.watchTopEdge(autoHide());
    view_.setBarsHidden(hiddenBars());
}

void ScreenModes::toggleFullScreen() {
    settings_.fullScreen = fullScreen() ? 0 : 1;
    apply();
}

void ScreenModes::toggleAutoHide() {
    settings_.autoHide = autoHide() ? 0 : 1;
    // Switching auto hide either way drops a reveal that is in progress.
    revealed_ = false;
    apply();
}

void ScreenModes::enterStoredModes() {
    // With neither mode stored, the view is left untouched at start.
    if (fullScreen() || autoHide()) apply();
}

void ScreenModes::onPointerAtTopEdge() {
    if (!autoHide() || revealed_) return;
    revealed_ = true;
    view_.setBarsHidden(hiddenBars());
}

void ScreenModes::onPointerLeftBars() {
    if (!revealed_) return;
    revealed_ = false;
    view_.setBarsHidden(hiddenBars());
}

}  // namespace velvane
