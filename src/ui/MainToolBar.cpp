/*
 * Registers the toolbar's three commands in the command table and turns them into settings changes
 * and calls through hooks. The button order lives in the settings file: buttons reads it on each
 * call, and customize writes it only after the customize hook accepts. The look lives in
 * AppSettings. BusyAnimation advances a frame on every busy tick but checks page loading only on
 * every sixth tick.
 */
#include "ui/MainToolBar.h"

#include "app/settings/AppSettings.h"
#include "app/settings/SettingsStore.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/CustomizeToolbarModel.h"
#include "ui/ToolBarOrder.h"

namespace velvane {

MainToolBar::MainToolBar(AppSettings& settings, std::string settingsFile)
    : settings_(settings), settingsFile_(std::move(settingsFile)) {}

void MainToolBar::registerCommands(CommandTable& commands) {
    commands.registerCommand(
        cmd::ToolbarTextLabel, [this] { toggleTextLabel(); }, {},
        [this] { return settings_.textLabel == 1; });
    commands.registerCommand(
        cmd::CustomizeToolbar, [this] { customize(); },
        [this] { return static_cast<bool>(hooks.customize) && !locked(); });
    commands.registerCommand(
        cmd::LockToolbars, [this] { settings_.lockToolbar = locked() ? 0 : 1; }, {},
        [this] { return locked(); });
}

std::vector<int> MainToolBar::buttons() const {
    return ToolBarOrder::shown(ToolBarOrder::read(SettingsStore(settingsFile_)));
}

ToolBarLook MainToolBar::look() const {
    return ToolBarLook::fromSettings(settings_.textLabel, settings_.smallToolbar,
                                     settings_.colorIcon);
}

bool MainToolBar::locked() const {
    return settings_.lockToolbar != 0;
}

void MainToolBar::toggleTextLabel() {
    settings_.textLabel = settings_.textLabel == 1 ? 0 : 1;
    rebuild(false);
}

void MainToolBar::customize() {
    if (!hooks.customize || locked()) return;
    CustomizeToolbarModel model(buttons(), look());
    if (!hooks.customize(model)) return;
    ToolBarOrder::write(SettingsStore(settingsFile_), model.current());
    // The look is read before the settings change, so only a change of size or colour asks the
    // rebuild to reload images.
    const ToolBarLook before = look();
    settings_.textLabel = static_cast<int>(model.look.text);
    settings_.smallToolbar = model.look.small ? 1 : 0;
    settings_.colorIcon = model.look.colour ? 1 : 0;
    rebuild(before.small != model.look.small || before.colour != model.look.colour);
}

void MainToolBar::rebuild(bool reloadImages) {
    if (hooks.rebuild) hooks.rebuild(reloadImages);
}

int BusyAnimation::tick(const std::function<bool()>& anyPageLoading) {
    int shown = -1;
    if (++ticks_ >= 6) {
        ticks_ = 0;
        const bool wasBusy = busy_;
        busy_ = anyPageLoading && anyPageLoading();
        // When loading stops at a check, frame 0 is reported once to reset the animation;
        // otherwise -1 means no frame is reported.
        if (wasBusy && !busy_) {
            frame_ = 0;
            shown = 0;
        }
    }
    if (busy_) {
        frame_ = (frame_ + 1) % kFrames;
        shown = frame_;
    }
    return shown;
}

}  // namespace velvane
