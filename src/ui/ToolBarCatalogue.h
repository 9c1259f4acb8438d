#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "ui/MenuItem.h"

namespace velvane {

// One entry of the main tool bar's button catalogue. A separator has command 0.
struct ToolButtonInfo {
    int command = 0;
    int image = -1;          // index in the tool bar strips
    bool dropDown = false;   // has a drop-down arrow
    bool selective = false;  // shows its label with "Selective text on right"
    bool separator() const { return command == 0; }
};

// The 44 buttons the tool bar can show, by catalogue index.
class ToolBarCatalogue {
  public:
    static constexpr int kCount = 44;
    static constexpr int kSeparator = 1;

    static const std::array<ToolButtonInfo, kCount>& all();
    // The entry of a catalogue index; a separator for indexes outside the catalogue.
    static const ToolButtonInfo& at(int index);
    // The catalogue index of a command's button, nullopt when none shows it.
    static std::optional<int> indexOf(int command);
    // The button's label: the text after the "\n" of its command's string, translated.
    static std::string label(int index);
    // The submenu of the main menu that a drop-down button opens: the menu its feature owns
    // (a placeholder filled as it opens, or the submenu holding the command). nullptr while no
    // such menu exists, which greys the arrow. Back and Forward list the page's history instead.
    static const MenuItem* dropDownMenu(const std::vector<MenuItem>& mainMenu, int command);
};

// How the buttons look: TextLabel 0 no labels, 1 a label under every button, 2 labels right of
// the selective buttons only.
enum class ToolBarText { None = 0, Below = 1, SelectiveRight = 2 };

struct ToolBarLook {
    ToolBarText text = ToolBarText::None;
    bool small = false;  // 16-pixel images instead of 24
    bool colour = true;  // the coloured strip normally, else the grey one

    static ToolBarLook fromSettings(int textLabel, int smallToolbar, int colorIcon);
    int imageSize() const { return small ? 16 : 24; }
    // The button size: 58 x 44 (58 x 36 small) with labels under every button, else 24 x 22
    // (20 x 18 small).
    int buttonWidth() const;
    int buttonHeight() const;
    // Whether the button of a catalogue entry shows its label.
    bool showsLabel(const ToolButtonInfo& button) const;
    const char* colourStrip() const { return small ? "MainTool16.bmp" : "MainTool24.bmp"; }
    const char* greyStrip() const { return small ? "MainToolGray16.bmp" : "MainToolGray24.bmp"; }
};

}  // namespace velvane
