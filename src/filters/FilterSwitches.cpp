/*
 * Packs the four filter switches into bits so that the toggle command can turn them all off and
 * later back on as they were. enableFilter holds the set to restore.
 */
#include "filters/FilterSwitches.h"

#include "app/settings/AppSettings.h"

namespace velvane {

int FilterSwitches::current(const AppSettings& settings) {
    int bits = 0;
    if (settings.killPop) bits |= kPopup;
    if (settings.useUrlFilter) bits |= kContent;
    if (settings.useDialogFilter) bits |= kDialog;
    if (settings.useFlyingFilter) bits |= kFlying;
    return bits;
}

void FilterSwitches::set(AppSettings& settings, int bits) {
    settings.killPop = (bits & kPopup) ? 1 : 0;
    settings.useUrlFilter = (bits & kContent) ? 1 : 0;
    settings.useDialogFilter = (bits & kDialog) ? 1 : 0;
    settings.useFlyingFilter = (bits & kFlying) ? 1 : 0;
}

void FilterSwitches::toggle(AppSettings& settings) {
    const int on = current(settings);
    if (on != 0) {
        // Example: with popup and dialog on, their bits go to enableFilter, and the next toggle
        // turns on just those two.
        settings.enableFilter = on;
        set(settings, 0);
    } else {
        set(settings, settings.enableFilter);
    }
}

bool FilterSwitches::remember(AppSettings& settings) {
    const int on = current(settings);
    // Returns true only when enableFilter was changed; with every switch off, the stored set is
    // kept.
    if (on == 0 || on == settings.enableFilter) return false;
    settings.enableFilter = on;
    return true;
}

}  // namespace velvane
