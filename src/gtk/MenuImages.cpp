/*
 * Loads four image strips of a skin and finds a command's menu image among them.
 */
#include "gtk/MenuImages.h"

#include "ui/MenuImageList.h"

namespace velvane {

void MenuImages::load(const std::string& skinFolder, const std::string& skinName) {
    tool_ = SkinImages::load(skinFolder, skinName, "MainTool16.bmp");
    system_ = SkinImages::load(skinFolder, skinName, "SystemBar.bmp");
    menu_ = SkinImages::load(skinFolder, skinName, "MainMenu.bmp");
    favorites_ = SkinImages::load(skinFolder, skinName, "FavBar.bmp");
}

// Positions run through the tool strip, then the system strip, then the menu strip. Subtracting a
// strip's start gives the index inside it, so position kToolImages is the system strip's first
// image. A negative position means no image.
Glib::RefPtr<Gdk::Pixbuf> MenuImages::forCommand(int command) const {
    const int position = MenuImageList::positionOf(command);
    if (position < 0) return {};
    if (position < MenuImageList::kToolImages) return tool_.image(position);
    if (position < MenuImageList::kMenuOffset)
        return system_.image(position - MenuImageList::kToolImages);
    return menu_.image(position - MenuImageList::kMenuOffset);
}

}  // namespace velvane
