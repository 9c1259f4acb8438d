/*
 * Resolves a ".lnk" path to a target. A symbolic link resolves to its canonical target, marked as
 * a program when that target is a regular file the process may execute. A regular file is read as
 * a desktop entry and yields its URL only when its "[Desktop Entry]" section says Type=Link. Any
 * other kind of file, and any filesystem error, yields no target.
 */
#include "favorites/ShortcutResolver.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "text/TextFunctions.h"

namespace velvane {
namespace fs = std::filesystem;

namespace {

// A desktop entry is a few lines; a larger file is not one.
constexpr std::uintmax_t kLongestEntry = 64 * 1024;

std::optional<ShortcutTarget> fromDesktopEntry(const std::string& path) {
    std::error_code error;
    // On failure file_size returns the largest uintmax_t, so the size test already rejects it; the
    // error test makes that explicit.
    if (fs::file_size(path, error) > kLongestEntry || error) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    bool inEntry = false;
    bool isLink = false;
    std::string url;
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = trimmedView(line);
        if (text.empty() || text.front() == '#') continue;
        if (text.front() == '[') {
            // Each section header sets or clears inEntry, so only keys inside "[Desktop Entry]"
            // count, and a later section ends it.
            inEntry = text == "[Desktop Entry]";
            continue;
        }
        if (!inEntry) continue;
        const auto equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = trimmedView(text.substr(0, equals));
        const std::string_view value = trimmedView(text.substr(equals + 1));
        // A later duplicate key overrides an earlier one: "Type=Link" followed by
        // "Type=Application" leaves isLink false.
        if (key == "Type") isLink = value == "Link";
        if (key == "URL") url = std::string(value);
    }
    if (!isLink || url.empty() || url.find('\0') != std::string::npos) return std::nullopt;
    return ShortcutTarget{url, false};
}

}  // namespace

// The test is case-sensitive: "A.LNK" fails, while ".lnk" on its own passes.
bool hasLnkSuffix(const std::string& name) {
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".lnk") == 0;
}

std::optional<ShortcutTarget> ShortcutResolver::resolve(const std::string& path) {
    std::error_code error;
    // symlink_status does not follow the link, so the link itself is classed here, not its target.
    const fs::file_status own = fs::symlink_status(path, error);
    if (error) return std::nullopt;
    if (fs::is_symlink(own)) {
        // canonical fails on a dangling link and on a loop (ELOOP) alike.
        const fs::path target = fs::canonical(path, error);
        if (error) return std::nullopt;
        const bool program =
            fs::is_regular_file(target, error) && ::access(target.c_str(), X_OK) == 0;
        return ShortcutTarget{target.string(), program};
    }
    // Directories, devices and other non-regular files are not shortcuts.
    if (!fs::is_regular_file(own)) return std::nullopt;
    return fromDesktopEntry(path);
}

}  // namespace velvane
