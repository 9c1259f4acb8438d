#include "gtk/SkinImages.h"

#include <glibmm/fileutils.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/Guard.h"

namespace velvane {
namespace {

bool isFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string SkinImages::findSkinFile(const std::string& skinFolder, const std::string& skinName,
                                     const std::string& fileName) {
    const std::string folder = withSlash(skinFolder);
    if (!skinName.empty()) {
        const std::string chosen = folder + withSlash(skinName) + fileName;
        if (isFile(chosen)) return chosen;
    }
    const std::string fallback = folder + "default/" + fileName;
    return isFile(fallback) ? fallback : std::string();
}

int SkinImages::imageWidthOf(const std::string& fileName) {
    static const std::pair<const char*, int> kWidths[] = {
        {"TaskBar.bmp", 11},        {"Go.bmp", 16},         {"FavBar.bmp", 16},
        {"MainTool16.bmp", 16},     {"MainTool24.bmp", 24}, {"MainToolGray16.bmp", 16},
        {"MainToolGray24.bmp", 24}, {"SystemBar.bmp", 16},  {"MainMenu.bmp", 16},
        {"MainAnimIcon.bmp", 16},   {"SearchBar.bmp", 16},
    };
    for (const auto& [name, width] : kWidths)
        if (fileName == name) return width;
    return 0;
}

SkinImages SkinImages::load(const std::string& skinFolder, const std::string& skinName,
                            const std::string& fileName) {
    const std::string path = findSkinFile(skinFolder, skinName, fileName);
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
    const int height = bitmap ? bitmap->get_height() : 0;
    const int width = imageWidth > 0 ? imageWidth : height;
    if (height <= 0 || bitmap->get_width() < width) return strip;
    // Magenta is the transparent colour of every skin strip.
    const Glib::RefPtr<Gdk::Pixbuf> transparent = bitmap->add_alpha(true, 0xFF, 0x00, 0xFF);
    strip.width_ = width;
    strip.height_ = height;
    for (int x = 0; x + width <= transparent->get_width(); x += width)
        strip.images_.push_back(Gdk::Pixbuf::create_subpixbuf(transparent, x, 0, width, height));
    return strip;
}

Glib::RefPtr<Gdk::Pixbuf> SkinImages::image(int index) const {
    if (index < 0 || index >= count()) return {};
    return images_[static_cast<std::size_t>(index)];
}

}  // namespace velvane
