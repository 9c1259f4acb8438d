#pragma once
#include <optional>
#include <string>

namespace velvane {

// A ".url" favorite: an INI file with section "InternetShortcut", the address in "URL" and the
// download-control flags to give the page in "Property" (-1: none). Files written by other
// programs in the same format open as they are.
struct InternetShortcut {
    static constexpr const char* kSection = "InternetShortcut";
    static constexpr int kNoFlags = -1;

    std::string url;
    int property = kNoFlags;

    // An unreadable or garbage file gives an empty address and no flags.
    static InternetShortcut read(const std::string& path);
    // Replaces the file's section with URL (and Property when not -1, as unsigned decimal).
    bool write(const std::string& path) const;
};

// True when the name ends in ".url" in any letter case.
bool hasUrlSuffix(const std::string& name);

}  // namespace velvane
