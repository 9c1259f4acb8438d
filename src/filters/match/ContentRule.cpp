#include "filters/match/ContentRule.h"

#include "filters/match/StarPattern.h"

namespace velvane {

bool matchesContentRule(std::string_view entry, std::string_view address) {
    return matchesStarPattern(entry, address, true);
}

std::string lowercaseAscii(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool unreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string decodeUnreservedEscapes(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                const char byte = static_cast<char>(high * 16 + low);
                if (unreserved(byte)) {
                    decoded += byte;
                    i += 2;
                    continue;
                }
            }
        }
        decoded += text[i];
    }
    return decoded;
}

std::string contentMatchForm(std::string_view address) {
    return lowercaseAscii(decodeUnreservedEscapes(address));
}

std::string normaliseContentEntry(std::string_view entry) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const std::size_t begin = entry.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) return {};
    const std::size_t end = entry.find_last_not_of(kBlanks);
    return contentMatchForm(entry.substr(begin, end - begin + 1));
}

}  // namespace velvane
