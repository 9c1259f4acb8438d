#pragma once

namespace velvane {

// The menu image list of the skin: the tool bar's 16-pixel coloured strip, then the system
// bar's strip, then "MainMenu.bmp", each taking its full count of places so that a short or
// missing strip never moves the images after it. A menu item takes its image by its command.
class MenuImageList {
  public:
    static constexpr int kToolImages = 40;
    static constexpr int kSystemImages = 6;
    static constexpr int kMenuOffset = kToolImages + kSystemImages;

    // The place of the command's image in the list, or -1 when its menu item has none.
    static int positionOf(int command);
};

}  // namespace velvane
