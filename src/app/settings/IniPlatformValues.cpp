/*
 * Maps platform key paths and value names onto the sections and keys of one IniFile. encodeName
 * percent-escapes a name so it survives as an INI section or key, decodeName reverses it, and "@"
 * stands for the empty name. Every public call encodes both names the same way before reaching the
 * file, and each direct file call is wrapped so an exception is logged and turned into an empty or
 * false result. Binary values pass through the string calls as hex text.
 */
#include "app/settings/IniPlatformValues.h"

#include <algorithm>

#include "platform/Guard.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

bool mustEscape(const std::string& name, std::size_t i) {
    const char c = name[i];
    // '%' is escaped so that every '%' in the stored form starts an escape; the other characters
    // would break the line, the header or the quoting.
    if (c == '%' || c == '=' || c == '[' || c == ']' || c == ';' || c == '"' || c == '\r' ||
        c == '\n' || c == '\0')
        return true;
    const bool outer = i == 0 || i + 1 == name.size();
    // Blanks are escaped only at either end, because the parser trims only there. A leading '@' is
    // escaped so that a real name starting with '@' can never equal the "@" that stands for the
    // empty name.
    return outer && (c == ' ' || c == '\t' || (i == 0 && c == '@'));
}

}  // namespace

std::string IniPlatformValues::encodeName(const std::string& name) {
    if (name.empty()) return "@";  // the key's unnamed value
    std::string stored;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (mustEscape(name, i)) {
            const auto byte = static_cast<unsigned char>(name[i]);
            stored += '%';
            appendHex(stored, byte);
        } else {
            stored += name[i];
        }
    }
    return stored;
}

std::string IniPlatformValues::decodeName(const std::string& stored) {
    if (stored == "@") return {};
    return percentDecoded(stored);
}

std::optional<std::string> IniPlatformValues::getString(const std::string& keyPath,
                                                        const std::string& name) const {
    try {
        // The names are encoded exactly as setString encodes them, so lookups meet stored names; a
        // missing key gives nothing.
        return file_.find(encodeName(keyPath), encodeName(name));
    } catch (...) {
        Log::warning("IniPlatformValues::getString", currentFailure());
        return std::nullopt;
    }
}

bool IniPlatformValues::setString(const std::string& keyPath, const std::string& name,
                                  const std::string& value) {
    try {
        return file_.writeString(encodeName(keyPath), encodeName(name), value);
    } catch (...) {
        Log::warning("IniPlatformValues::setString", currentFailure());
        return false;
    }
}

std::optional<std::vector<std::uint8_t>> IniPlatformValues::getBinary(
    const std::string& keyPath, const std::string& name) const {
    const std::optional<std::string> text = getString(keyPath, name);
    // An odd length or any non-hex character rejects the whole value rather than giving a partial
    // result.
    if (!text || text->size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text->size() / 2);
    for (std::size_t i = 0; i < text->size(); i += 2) {
        const int high = hexValue((*text)[i]);
        const int low = hexValue((*text)[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // Each pair of characters gives one byte, with the first character as the high half.
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

bool IniPlatformValues::setBinary(const std::string& keyPath, const std::string& name,
                                  const std::vector<std::uint8_t>& value) {
    std::string text;
    text.reserve(value.size() * 2);
    for (std::uint8_t byte : value) appendHex(text, byte);
    return setString(keyPath, name, text);
}

bool IniPlatformValues::deleteValue(const std::string& keyPath, const std::string& name) {
    try {
        return file_.removeKey(encodeName(keyPath), encodeName(name));
    } catch (...) {
        Log::warning("IniPlatformValues::deleteValue", currentFailure());
        return false;
    }
}

bool IniPlatformValues::deleteKey(const std::string& keyPath) {
    // Sections are matched on their decoded names in lower case, so the key and every key under it
    // are removed. Example: for Software\App, the sections Software\App and software\app\Sub are
    // removed, but Software\AppX is not, because below ends with a backslash.
    const std::string path = lowerAscii(keyPath);
    const std::string below = path + "\\";
    try {
        return file_.edit([&](IniDocument& document) {
            // sectionNames returns a copy, so removing sections inside the loop does not disturb
            // it, and all removals go out in one write.
            for (const std::string& section : document.sectionNames()) {
                const std::string name = lowerAscii(decodeName(section));
                if (name == path || name.starts_with(below)) document.removeSection(section);
            }
        });
    } catch (...) {
        Log::warning("IniPlatformValues::deleteKey", currentFailure());
        return false;
    }
}

std::vector<std::string> IniPlatformValues::valueNames(const std::string& keyPath) const {
    std::vector<std::string> names;
    try {
        for (const IniEntry& entry : file_.readSection(encodeName(keyPath))) {
            std::string name = decodeName(entry.key);
            // A section split into several blocks, or keys differing only in case, can list one
            // name twice; each name is kept once, as first spelled.
            const bool seen = std::any_of(names.begin(), names.end(), [&name](const auto& other) {
                return lowerAscii(other) == lowerAscii(name);
            });
            if (!seen) names.push_back(std::move(name));
        }
    } catch (...) {
        Log::warning("IniPlatformValues::valueNames", currentFailure());
        // A failure clears the list so that no partial list is returned.
        names.clear();
    }
    return names;
}

}  // namespace velvane
