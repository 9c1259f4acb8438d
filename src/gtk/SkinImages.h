#pragma once
#include <gdkmm/pixbuf.h>

#include <string>
#include <vector>

namespace velvane {

// A strip of images from a skin bitmap, cut from the left, magenta (0xFF00FF) showing through.
// Each image is as tall as the strip; its width is the strip's own image width (the tab icons
// of "TaskBar.bmp" are 11 pixels wide, the tool bar images 16 or 24), so most strips give
// square images.
class SkinImages {
  public:
    // The file in the chosen skin, else in the "default" skin; "" when neither has it.
    static std::string findSkinFile(const std::string& skinFolder, const std::string& skinName,
                                    const std::string& fileName);
    // The image width of a skin strip by its file name; 0 (as tall as the strip) for others.
    static int imageWidthOf(const std::string& fileName);

    // Loads the strip of fileName from the skin, cut at its image width; an unreadable or
    // missing file gives an empty strip (the bar then shows no images).
    static SkinImages load(const std::string& skinFolder, const std::string& skinName,
                           const std::string& fileName);
    // Cuts a strip file into images imageWidth pixels wide (0: as wide as the strip is tall).
    // A rest narrower than one image is left out.
    static SkinImages fromFile(const std::string& path, int imageWidth = 0);

    int count() const { return static_cast<int>(images_.size()); }
    bool empty() const { return images_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // Image index, or an empty pointer when the strip has no such image.
    Glib::RefPtr<Gdk::Pixbuf> image(int index) const;

  private:
    std::vector<Glib::RefPtr<Gdk::Pixbuf>> images_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace velvane
