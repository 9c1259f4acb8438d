/*
 * Holds the content rule and the normalising steps that turn entries and addresses into the form
 * that rule compares.
 */
#include "filters/match/ContentRule.h"

#include "filters/match/StarPattern.h"
#include "text/TextFunctions.h"

namespace velvane {

bool matchesContentRule(std::string_view entry, std::string_view address) {
    return matchesStarPattern(entry, address, true);
}

namespace {

bool unreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string decodeUnreservedEscapes(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    // Decodes in one pass and never rescans its output. For example, "%2561" stays as it is: "%25"
    // would give "%", which is not unreserved, so the escape is left as written and the following
    // bytes are copied unchanged.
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
    // Decoding comes first so that a decoded letter is lowercased too: "%41" ends as "a".
    return lowerAscii(decodeUnreservedEscapes(address));
}

std::string normaliseContentEntry(std::string_view entry) {
    return contentMatchForm(trimmedView(entry));
}

}  // namespace velvane
