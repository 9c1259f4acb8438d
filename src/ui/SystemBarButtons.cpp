/*
 * Maps the six system bar buttons to their menu commands and to their on/off switches in the
 * settings. The position numbers tie each entry of all() to its switch in switchOf and to the
 * WinButtons key it is saved under. Toggling flips the switch, writes it to the settings file at
 * once and asks hooks.rebuild, if set, to rebuild the bar.
 */
#include "ui/SystemBarButtons.h"

#include "app/settings/AppSettings.h"
#include "app/settings/SettingsStore.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"

namespace velvane {

const std::array<SystemBarButtons::Button, 6>& SystemBarButtons::all() {
    // Built once on the first call and shared by every later call.
    static const std::array<Button, 6> buttons = {{
        {cmd::SystemBarPrevious, cmd::PreviousWindow, 0},
        {cmd::SystemBarNext, cmd::NextWindow, 1},
        {cmd::SystemBarCloseAll, cmd::CloseAll, 2},
        {cmd::SystemBarMinimize, cmd::MinimizeWindow, 3},
        {cmd::SystemBarRestore, cmd::RestoreWindow, 4},
        {cmd::SystemBarClose, cmd::Close, 5},
    }};
    return buttons;
}

int& SystemBarButtons::switchOf(int position) const {
    switch (position) {
        case 0:
            return settings_.winButtonPrevious;
        case 1:
            return settings_.winButtonNext;
        case 2:
            return settings_.winButtonCloseAll;
        case 3:
            return settings_.winButtonMinimize;
        case 4:
            return settings_.winButtonRestore;
        default:
            // Positions beyond 4, out-of-range ones included, land here, which is why the callers
            // check the range first.
            return settings_.winButtonClose;
    }
}

void SystemBarButtons::registerCommands(CommandTable& commands) {
    // Each lambda captures its own position i, which is the index passed to toggle and shown.
    for (int i = 0; i < static_cast<int>(all().size()); ++i)
        commands.registerCommand(
            all()[static_cast<std::size_t>(i)].menuCommand, [this, i] { toggle(i); }, {},
            [this, i] { return shown(i); });
}

bool SystemBarButtons::shown(int position) const {
    // The range check runs before switchOf, so an out-of-range position reads as hidden.
    return position >= 0 && position < 6 && switchOf(position) != 0;
}

void SystemBarButtons::toggle(int position) {
    if (position < 0 || position >= 6) return;
    int& on = switchOf(position);
    on = on ? 0 : 1;
    // For example, turning off the minimize button writes key "3" in WinButtons with the value 0.
    SettingsStore(settingsFile_).writeInt("WinButtons", std::to_string(position), on);
    if (hooks.rebuild) hooks.rebuild();
}

}  // namespace velvane
