#pragma once
#include <gdkmm/pixbuf.h>

#include <string>
#include <vector>

namespace velvane {

// A strip of square images from a skin bitmap, cut from the left, magenta (0xFF00FF) showing
// through.
class SkinImages {
  public:
    // The file in the chosen skin, else in the "default" skin; "" when neither has it.
    static std::string findSkinFile(const std::string& skinFolder, const std::string& skinName,
                                    const std::string& fileName);

    // Loads the strip of fileName from the skin; an unreadable or missing file gives an empty
    // strip (the bar then shows no images).
    static SkinImages load(const std::string& skinFolder, const std::string& skinName,
                           const std::string& fileName);
    // Cuts a strip file into images as tall as the strip.
    static SkinImages fromFile(const std::string& path);

    int count() const { return static_cast<int>(images_.size()); }
    bool empty() const { return images_.empty(); }
    int size() const { return size_; }
    // Image index, or an empty pointer when the strip has no such image.
    Glib::RefPtr<Gdk::Pixbuf> image(int index) const;

  private:
    std::vector<Glib::RefPtr<Gdk::Pixbuf>> images_;
    int size_ = 0;
};

}  // namespace velvane
