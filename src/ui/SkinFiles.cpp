/*
 * Finds skin files on disk and lists the skins on offer. The std::filesystem calls take error
 * codes, so a missing or unreadable path gives an empty result rather than an exception. find
 * tries the chosen skin and then "default". cuts splits an image strip into left edges, using the
 * width imageWidthOf gives for known strip files.
 */
#include "ui/SkinFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "text/TextFunctions.h"

namespace velvane {
namespace {

bool isFile(const std::string& path) {
    std::error_code error;
    // An error, such as a missing path, leaves the result false.
    return std::filesystem::is_regular_file(path, error);
}

std::string withSlash(std::string folder) {
    // An empty folder stays empty, so the joined path then starts with the skin name.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// A skin name is one folder name: it never leads out of the skin folder.
bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

std::string SkinFiles::findOwn(const std::string& skinFolder, const std::string& skinName,
                               const std::string& fileName) {
    // An empty name, or one that could lead out of the skin folder, finds nothing.
    if (!plainName(skinName)) return {};
    const std::string path = withSlash(skinFolder) + withSlash(skinName) + fileName;
    return isFile(path) ? path : std::string();
}

std::string SkinFiles::find(const std::string& skinFolder, const std::string& skinName,
                            const std::string& fileName) {
    std::string path = findOwn(skinFolder, skinName, fileName);
    // A file missing from the chosen skin, or an unusable skin name, falls back to the same file
    // in "default".
    if (path.empty()) path = findOwn(skinFolder, "default", fileName);
    return path;
}

int SkinFiles::imageWidthOf(const std::string& fileName) {
    static const std::pair<const char*, int> kWidths[] = {
        {"TaskBar.bmp", 11},        {"Go.bmp", 16},         {"FavBar.bmp", 16},
        {"MainTool16.bmp", 16},     {"MainTool24.bmp", 24}, {"MainToolGray16.bmp", 16},
        {"MainToolGray24.bmp", 24}, {"SystemBar.bmp", 16},  {"MainMenu.bmp", 16},
        {"MainAnimIcon.bmp", 16},   {"SearchBar.bmp", 16},  {"StatusTool.bmp", 12},
    };
    for (const auto& [name, width] : kWidths)
        if (fileName == name) return width;
    // Unknown names give 0, which cuts treats as a square image.
    return 0;
}

std::vector<int> SkinFiles::cuts(int stripWidth, int stripHeight, int imageWidth) {
    std::vector<int> lefts;
    // For example, a 100x16 strip with imageWidth 0 uses width 16 and gives left edges 0, 16, 32,
    // 48, 64 and 80; the last 4 pixels are dropped.
    const int width = imageWidth > 0 ? imageWidth : stripHeight;
    // A zero or negative width or height gives no images, and it also keeps the loop below from
    // running forever.
    if (width <= 0 || stripHeight <= 0) return lefts;
    for (int x = 0; x + width <= stripWidth; x += width) lefts.push_back(x);
    return lefts;
}

std::vector<std::string> SkinFiles::list(const std::string& skinFolder) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(skinFolder, error);
    // A missing or unreadable folder gives no skins.
    if (error) return names;
    for (const auto& entry : it) {
        std::error_code typeError;
        // Entries whose type cannot be read count as non-directories and are skipped.
        if (!entry.is_directory(typeError)) continue;
        const std::string name = entry.path().filename().string();
        if (!plainName(name) || lowerAscii(name) == "default") continue;
        names.push_back(name);
    }
    // Directory listings come in no set order here; by name is what users expect in a menu.
    std::sort(names.begin(), names.end());
    // The trim comes after sorting, so the first 511 names in sorted order are kept.
    if (names.size() > static_cast<std::size_t>(kMaxSkins)) names.resize(kMaxSkins);
    return names;
}

}  // namespace velvane
