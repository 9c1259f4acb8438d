/*
 * Pushes page-load progress and the information text to the frame view, and skips any update that
 * would show what is already there. A progress change also refreshes the frame title and the
 * monitor label through hooks, either of which may be unset.
 */
#include "ui/StatusBar.h"

#include "app/settings/AppSettings.h"
#include "platform/FrameView.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"

namespace velvane {

StatusBar::StatusBar(IFrameView& view, const IClock& clock, const ISystemFigures& figures,
                     AppSettings& settings, CommandTable& commands)
    : view_(view), settings_(settings), info_(clock, figures) {
    commands.registerCommand(
        cmd::DisableScrollText,
        [this] { settings_.disScrollText = settings_.disScrollText ? 0 : 1; }, {},
        [this] { return settings_.disScrollText != 0; });
}

std::string StatusBar::progressTitle(int progress, const std::string& appTitle) {
    if (progress < 0) return appTitle;
    return std::to_string(progress) + "%-" + appTitle;
}

void StatusBar::showProgress(int progress) {
    // Every negative value is folded into -1, so idle states compare equal and are not resent.
    if (progress < 0) progress = -1;
    if (progress == shownProgress_) return;
    shownProgress_ = progress;
    view_.setProgress(progress);
    if (hooks.frameTitle) view_.setTitle(hooks.frameTitle());
    if (hooks.monitorLabel)
        hooks.monitorLabel(progress < 0 ? std::string() : std::to_string(progress) + "%");
}

void StatusBar::showMessage(const std::string& text) {
    view_.setStatusText(text);
}

void StatusBar::updateInfo() {
    const std::string text = info_.compose(settings_.statusDispFormat);
    // infoShown_ makes the first update appear even when its text is empty, which would otherwise
    // equal the initial infoText_.
    if (infoShown_ && text == infoText_) return;
    infoText_ = text;
    infoShown_ = true;
    view_.setStatusInfo(text);
}

}  // namespace velvane
