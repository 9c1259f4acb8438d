/*
 * Connects the Skin menu to the settings. fillMenu re-reads the skin folder into listed_ each time
 * the menu opens. The range commands from cmd::SkinBase index into that list, so each offset means
 * the skin shown at that menu position. Choosing a skin writes SkinName and calls hooks.applySkin,
 * and the background switch calls hooks.applyBackground; either hook may be unset.
 */
#include "ui/SkinChooser.h"

#include "app/settings/AppSettings.h"
#include "text/TextFunctions.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/DynamicMenus.h"
#include "ui/MenuCaption.h"
#include "ui/MenuLayouts.h"
#include "ui/SkinFiles.h"

namespace velvane {

SkinChooser::SkinChooser(AppSettings& settings, const std::string& skinFolder)
    : settings_(settings), skinFolder_(skinFolder) {}

void SkinChooser::registerCommands(CommandTable& commands) {
    // One command for each possible skin, kMaxSkins of them. Offsets past the last listed skin do
    // nothing, are disabled and are never checked.
    commands.registerRange(
        cmd::SkinBase, SkinFiles::kMaxSkins,
        [this](int offset) {
            if (offset < static_cast<int>(listed_.size()))
                choose(listed_[static_cast<std::size_t>(offset)]);
        },
        [this](int offset) { return offset < static_cast<int>(listed_.size()); },
        [this](int offset) {
            return offset < static_cast<int>(listed_.size()) &&
                   isCurrent(listed_[static_cast<std::size_t>(offset)]);
        });
    commands.registerCommand(
        cmd::UseDefaultSkin, [this] { choose("default"); }, {},
        [this] { return isCurrent("default"); });
    commands.registerCommand(
        cmd::DisableBackground,
        [this] {
            // Any non-zero value counts as on and becomes 0; zero becomes 1.
            settings_.disableBackground = settings_.disableBackground ? 0 : 1;
            if (hooks.applyBackground) hooks.applyBackground();
        },
        {}, [this] { return settings_.disableBackground != 0; });
}

void SkinChooser::registerMenus(DynamicMenus& menus) {
    menus.registerFiller(menu_marker::Skins,
                         [this](int, std::vector<MenuItem>& menu) { fillMenu(menu); });
}

void SkinChooser::fillMenu(std::vector<MenuItem>& menu) {
    listed_ = SkinFiles::list(skinFolder_);
    // Captions number from 1, so the skin at offset 0 reads "1. name" and has command
    // cmd::SkinBase.
    for (std::size_t i = 0; i < listed_.size(); ++i)
        menu.push_back(
            MenuItem::command(cmd::SkinBase + static_cast<int>(i),
                              literalMenuCaption(std::to_string(i + 1) + ". " + listed_[i])));
}

bool SkinChooser::isCurrent(const std::string& name) const {
    // Compared without regard to case; the stored name keeps its case, since folder names on
    // this system are case-sensitive.
    return lowerAscii(name) == lowerAscii(settings_.skinName);
}

void SkinChooser::choose(const std::string& name) {
    // The name is stored with its case exactly as given.
    settings_.skinName = name;
    if (hooks.applySkin) hooks.applySkin();
}

}  // namespace velvane
