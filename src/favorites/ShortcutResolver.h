#pragma once
#include <optional>
#include <string>

namespace velvane {

// The target of a ".lnk" shortcut. Here a shortcut is a symbolic link, or a desktop entry of
// type Link ("[Desktop Entry]", "Type=Link", "URL=..."), under a name ending in ".lnk".
struct ShortcutTarget {
    std::string target;
    // The target is a program file to start rather than a page to show.
    bool program = false;
};

class ShortcutResolver {
  public:
    // Nothing when the shortcut cannot be resolved: a dangling link, a link loop, a file that is
    // neither a link nor a Link entry, or a Link entry without an address.
    static std::optional<ShortcutTarget> resolve(const std::string& path);
};

// True when the name ends in ".lnk", in these lower-case letters.
bool hasLnkSuffix(const std::string& name);

}  // namespace velvane
