/*
 * Turns a name a user gave into a single file name and finds a path for it that does not exist
 * yet. safeFavoriteName replaces forbidden bytes, trims the name and cuts it to kLongestName bytes
 * on a character boundary. unusedFavoritePath then adds " (n)" until it finds a path with nothing
 * there.
 */
#include "favorites/FavoriteFileName.h"

#include <filesystem>
#include <system_error>

namespace velvane {
namespace {

// File names hold 255 bytes; room is left for " (nnn)" and ".url".
constexpr std::size_t kLongestName = 200;

std::size_t utf8Boundary(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

}  // namespace

std::string safeFavoriteName(const std::string& name) {
    std::string safe;
    safe.reserve(name.size());
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool forbidden = byte < 0x20 || byte == 0x7F || c == '\\' || c == '/' || c == ':' ||
                               c == '*' || c == '?' || c == '<' || c == '>' || c == '|' || c == '"';
        safe.push_back(forbidden ? '_' : c);
    }
    const std::size_t first = safe.find_first_not_of(" .");
    // A name made only of spaces and dots gives an empty result.
    if (first == std::string::npos) return "";
    safe.erase(0, first);
    safe.resize(utf8Boundary(safe, kLongestName));
    while (!safe.empty() && safe.back() == ' ') safe.pop_back();
    return safe;
}

std::string unusedFavoritePath(const std::string& folder, const std::string& name,
                               const std::string& suffix) {
    std::string path = folder + name + suffix;
    for (int n = 2; n < 100000; ++n) {
        std::error_code error;
        // symlink_status makes a dangling link count as taken rather than free.
        const auto type = std::filesystem::symlink_status(path, error).type();
        // A folder we cannot look into fails later, at the write.
        if (type == std::filesystem::file_type::not_found || error) break;
        path = folder + name + " (" + std::to_string(n) + ")" + suffix;
    }
    return path;
}

}  // namespace velvane
