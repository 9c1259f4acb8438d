#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/MenuItem.h"

namespace velvane {

class CommandTable;
class DynamicMenus;
struct AppSettings;

// The Skin menu and the choice of a skin: the menu lists the skin folder's sub-folders each time
// it opens, choosing one (or "Use Default Skin") sets SkinName and applies the skin at once, and
// "Disable Background" switches the bitmap behind the bars.
class SkinChooser {
  public:
    // skinFolder is read each time the menu opens (the paths may be fixed later).
    SkinChooser(AppSettings& settings, const std::string& skinFolder);

    struct Hooks {
        // Reloads every bar's images from the current skin (and its background).
        std::function<void()> applySkin;
        // Sets or removes the background bitmap after DisableBackground.
        std::function<void()> applyBackground;
    } hooks;

    void registerCommands(CommandTable& commands);
    void registerMenus(DynamicMenus& menus);
    // Appends "n. name" for every skin to the Skin submenu (after its fixed items).
    void fillMenu(std::vector<MenuItem>& menu);
    // Makes name (a listed folder, or "default") the skin and applies it.
    void choose(const std::string& name);
    bool isCurrent(const std::string& name) const;
    // The skins of the menu as it was last shown.
    const std::vector<std::string>& listed() const { return listed_; }

  private:
    AppSettings& settings_;
    const std::string& skinFolder_;
    std::vector<std::string> listed_;
};

}  // namespace velvane
