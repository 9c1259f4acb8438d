#include "favorites/InternetShortcut.h"

#include <strings.h>

#include <cstdint>
#include <cstdlib>

#include "app/settings/IniFile.h"

namespace velvane {

bool hasUrlSuffix(const std::string& name) {
    return name.size() >= 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".url") == 0;
}

InternetShortcut InternetShortcut::read(const std::string& path) {
    const IniFile file(path);
    InternetShortcut shortcut;
    // The whole address: a long one cut short would open another page.
    shortcut.url = file.find(kSection, "URL").value_or("");
    // A carriage return alone does not end a line here, but an address never holds one (a web
    // address drops it when parsed) and it could not be written back.
    std::erase(shortcut.url, '\r');
    if (const auto flags = file.find(kSection, "Property")) {
        // Written as unsigned decimal; other programs may write a negative number.
        char* end = nullptr;
        const long long value = std::strtoll(flags->c_str(), &end, 10);
        if (end != flags->c_str() && *end == '\0' && value >= INT32_MIN && value <= UINT32_MAX)
            shortcut.property = static_cast<int>(static_cast<std::uint32_t>(value));
    }
    return shortcut;
}

bool InternetShortcut::write(const std::string& path) const {
    std::vector<IniEntry> entries{{"URL", url}};
    if (property != kNoFlags)
        entries.push_back({"Property", std::to_string(static_cast<std::uint32_t>(property))});
    return IniFile(path).replaceSection(kSection, entries);
}

}  // namespace velvane
