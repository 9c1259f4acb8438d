#pragma once
#include <gdkmm/pixbuf.h>

#include <string>

#include "gtk/SkinImages.h"

namespace velvane {

// The skin's menu images, 16 pixels whatever the tool bar's size: the command images (the tool
// bar strip, the system bar strip and "MainMenu.bmp") and the favourites' folder and page
// images of "FavBar.bmp". Each strip the chosen skin lacks comes from the default skin.
class MenuImages {
  public:
    void load(const std::string& skinFolder, const std::string& skinName);
    // The image of a command's menu item; empty when it has none.
    Glib::RefPtr<Gdk::Pixbuf> forCommand(int command) const;
    Glib::RefPtr<Gdk::Pixbuf> folder() const { return favorites_.image(0); }
    Glib::RefPtr<Gdk::Pixbuf> page() const { return favorites_.image(1); }

  private:
    SkinImages tool_;
    SkinImages system_;
    SkinImages menu_;
    SkinImages favorites_;
};

}  // namespace velvane
