/*
 * Keeps the bars' order and whether each is shown. The constructor starts with the built-in order,
 * and load() replaces it with the stored BandBar order. Each band's command toggles it and reports
 * its checked state through visible(), and every change calls the apply hook.
 */
#include "ui/BandLayout.h"

#include "app/settings/SettingsStore.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"

namespace velvane {

const std::vector<int>& BandLayout::builtInOrder() {
    static const std::vector<int> order = {
        cmd::MainToolbar,  cmd::AddressBar,      cmd::SearchBar, cmd::LinksBar,
        cmd::FavoritesBar, cmd::ExternalToolbar, cmd::SystemBar};
    return order;
}

BandLayout::BandLayout(std::string settingsFile) : settingsFile_(std::move(settingsFile)) {
    // With no stored entries, the bands exist in built-in order before load() is called.
    bands_ = BarLayout::creationOrder({}, builtInOrder());
}

void BandLayout::load() {
    bands_ = BarLayout::creationOrder(BarLayout::readBandBar(SettingsStore(settingsFile_)),
                                      builtInOrder());
}

void BandLayout::registerCommands(CommandTable& commands) {
    for (int id : builtInOrder()) {
        // The handlers capture this, so the layout must outlive the registered commands.
        commands.registerCommand(
            id, [this, id] { toggle(id); }, {}, [this, id] { return visible(id); });
    }
}

bool BandLayout::visible(int id) const {
    for (const BandBarEntry& band : bands_)
        if (band.id == id) return (band.style & kHiddenStyle) == 0;
    // An unknown id reports the band as hidden.
    return false;
}

void BandLayout::setVisible(int id, bool visible) {
    for (BandBarEntry& band : bands_) {
        if (band.id != id) continue;
        // Only the hidden bit changes; the band's other style bits stay as they were.
        band.style = visible ? band.style & ~kHiddenStyle : band.style | kHiddenStyle;
        // The hook runs only when the id was found, once per change.
        if (hooks.apply) hooks.apply();
        return;
    }
}

}  // namespace velvane
