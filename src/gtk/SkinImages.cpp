/*
 * Loads a skin bitmap and slices it into images of one width. load finds the file through
 * findSkinFile and passes the strip's image width from imageWidthOf to fromFile; both helpers
 * forward to SkinFiles. fromFile reads the bitmap, asks SkinFiles::cuts for the left edges and
 * makes magenta transparent. It then keeps one sub-image per edge and records their size in width_
 * and height_.
 */
#include "gtk/SkinImages.h"

#include <glibmm/fileutils.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/Guard.h"
#include "ui/SkinFiles.h"

namespace velvane {
std::string SkinImages::findSkinFile(const std::string& skinFolder, const std::string& skinName,
                                     const std::string& fileName) {
    return SkinFiles::find(skinFolder, skinName, fileName);
}

int SkinImages::imageWidthOf(const std::string& fileName) {
    return SkinFiles::imageWidthOf(fileName);
}

SkinImages SkinImages::load(const std::string& skinFolder, const std::string& skinName,
                            const std::string& fileName) {
    const std::string path = findSkinFile(skinFolder, skinName, fileName);
    // An empty path means no skin has the file, so an empty strip is returned without reading
    // anything.
    return path.empty() ? SkinImages() : fromFile(path, imageWidthOf(fileName));
}

SkinImages SkinImages::fromFile(const std::string& path, int imageWidth) {
    SkinImages strip;
    Glib::RefPtr<Gdk::Pixbuf> bitmap;
    try {
        bitmap = Gdk::Pixbuf::create_from_file(path);
    } catch (const Glib::Error& error) {
        Log::debug("SkinImages::fromFile", error.what().raw());
        return strip;  // unreadable or not an image: no images
    }
    if (!bitmap) return strip;
    const int height = bitmap->get_height();
    const std::vector<int> lefts = SkinFiles::cuts(bitmap->get_width(), height, imageWidth);
    // When there are no cut positions, the strip stays empty with width and height still 0.
    if (lefts.empty()) return strip;
    // A width of 0 gives square images: a strip 16 pixels tall gives images 16 pixels wide.
    const int width = imageWidth > 0 ? imageWidth : height;
    // Magenta is the transparent colour of every skin strip.
    const Glib::RefPtr<Gdk::Pixbuf> transparent = bitmap->add_alpha(true, 0xFF, 0x00, 0xFF);
    strip.width_ = width;
    strip.height_ = height;
    for (int x : lefts)
        strip.images_.push_back(Gdk::Pixbuf::create_subpixbuf(transparent, x, 0, width, height));
    return strip;
}

Glib::RefPtr<Gdk::Pixbuf> SkinImages::image(int index) const {
    // Out-of-range indexes give an empty pointer, so callers can test the result instead of
    // checking count().
    if (index < 0 || index >= count()) return {};
    return images_[static_cast<std::size_t>(index)];
}

}  // namespace velvane
