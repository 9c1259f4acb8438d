/*
 * Expands the variable references of a typed path in one left-to-right scan, building a result
 * that may not grow past maxLength bytes. Each name is resolved through the given Lookup, which by
 * default reads the process environment, and a null Lookup treats every name as unset. When a name
 * is unset, empty or not closed, only the first character of the reference is copied, and the scan
 * starts again right after it. Expanded values are appended as they stand and are never scanned
 * again.
 */
#include "navigation/EnvironmentExpander.h"

#include <cstdlib>

namespace velvane {
namespace {

// Only the unbraced "$NAME" form checks its name: a letter or underscore first, then letters,
// digits or underscores.
bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9');
}

}  // namespace

// The lambda captures nothing and calls getenv each time, so it sees the environment as it is when
// each name is looked up.
EnvironmentExpander::Lookup EnvironmentExpander::environment() {
    return [](const std::string& name) -> std::optional<std::string> {
        if (const char* value = std::getenv(name.c_str())) return std::string(value);
        return std::nullopt;
    };
}

std::optional<std::string> EnvironmentExpander::expand(const std::string& text,
                                                       std::size_t maxLength,
                                                       const Lookup& lookup) {
    std::string out;
    // Checked on every piece, so a text full of long variables stops growing at once.
    auto append = [&](std::string_view piece) {
        if (out.size() + piece.size() > maxLength) return false;
        out.append(piece);
        return true;
    };
    auto value = [&](const std::string& name) { return lookup ? lookup(name) : std::nullopt; };

    std::size_t i = 0;
    // Only a lone "~" or one followed by "/" stands for the home folder, so "~user" is kept as
    // written. Setting i to 1 skips just the tilde, and the slash is then copied by the loop.
    if (text == "~" || text.rfind("~/", 0) == 0) {
        const auto home = value("HOME");
        if (home && !append(*home)) return std::nullopt;
        if (!home && !append("~")) return std::nullopt;
        i = 1;
    }
    while (i < text.size()) {
        const char c = text[i];
        if (c == '%') {
            const auto close = text.find('%', i + 1);
            // "%%" is not a variable (close equals i + 1), so its first '%' is copied and the
            // second starts a new search. A '%' with no closing '%', as in "100%", is also copied.
            if (close != std::string::npos && close > i + 1) {
                const auto found = value(text.substr(i + 1, close - i - 1));
                if (found) {
                    if (!append(*found)) return std::nullopt;
                    i = close + 1;
                    continue;
                }
            }
        } else if (c == '$' && i + 1 < text.size()) {
            std::size_t nameStart = i + 1;
            std::size_t nameEnd = nameStart;
            // For "${HOME}", nameStart moves to 'H' and nameEnd to '}', and on success i steps
            // past the brace. The braced name is not checked for valid characters, and "${}" gives
            // an empty name, which is copied literally.
            bool braced = text[nameStart] == '{';
            if (braced) {
                nameStart += 1;
                nameEnd = text.find('}', nameStart);
                if (nameEnd == std::string::npos) nameEnd = nameStart;  // not a variable
            } else if (isNameStart(text[nameStart])) {
                while (nameEnd < text.size() && isNameChar(text[nameEnd])) ++nameEnd;
            }
            if (nameEnd > nameStart) {
                const auto found = value(text.substr(nameStart, nameEnd - nameStart));
                if (found) {
                    if (!append(*found)) return std::nullopt;
                    i = nameEnd + (braced ? 1 : 0);
                    continue;
                }
            }
        }
        // Every character no expansion took is copied one byte at a time, including the '$' or '%'
        // of an unset name, and each byte still counts against maxLength.
        if (!append(std::string_view(&text[i], 1))) return std::nullopt;
        ++i;
    }
    return out;
}

}  // namespace velvane
