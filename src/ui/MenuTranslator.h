#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ui/MenuItem.h"

namespace velvane {

class Language;

// Language sections of the menus that translate themselves.
namespace menu_sections {
inline constexpr const char* kMain = "MenuMain";
inline constexpr const char* kTray = "MenuTray";
inline constexpr const char* kTab = "MenuTab";
inline constexpr const char* kFavoriteItem = "MenuFavUrl";
inline constexpr const char* kFavoriteFolder = "MenuFavFolder";
inline constexpr const char* kDragLink = "MenuDragLink";
inline constexpr const char* kDragImage = "MenuDragImage";
inline constexpr const char* kDragText = "MenuDragText";
}  // namespace menu_sections

// Replaces menu captions with those of a language file section: a command item by its decimal
// id, a submenu item by its position path ("X5X2" is the third item of the sixth top-level
// menu; separators count). "\t" in a value becomes the tab before the shortcut. Does nothing
// while no language file is in use.
class MenuTranslator {
  public:
    explicit MenuTranslator(const Language& language) : language_(language) {}

    void translate(std::vector<MenuItem>& menu, std::string_view section) const;

  private:
    void translateLevel(std::vector<MenuItem>& items, std::string_view section,
                        const std::string& parentPath) const;

    const Language& language_;
};

// The plain text of a main-menu command as it is shown: "&" removed, cut at the tab before the
// shortcut; "None" (string 61348) for id 0; "" when the menu has no such command.
std::string commandText(const std::vector<MenuItem>& mainMenu, int id);

}  // namespace velvane
