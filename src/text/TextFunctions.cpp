/*
 * Implements the shared byte-string helpers: hex digit conversion, percent decoding in a lenient
 * and a strict form that share escapedByte, ASCII lowering, trimming and repeated replacement.
 * Each helper returns a new string, leaving its input untouched.
 */
#include "text/TextFunctions.h"

namespace velvane {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The byte of the escape at text[at] ("%" and two hex digits), or -1 when there is none.
int escapedByte(std::string_view text, std::size_t at) {
    // An escape needs two more bytes after the '%': in 'ab%4', at 2 gives 2 + 2 >= 4, so it is not
    // an escape.
    if (text[at] != '%' || at + 2 >= text.size()) return -1;
    const int high = hexValue(text[at + 1]);
    const int low = hexValue(text[at + 2]);
    // '%2b' gives 2 * 16 + 11 = 43.
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void appendHex(std::string& out, unsigned char byte) {
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 15];
}

std::string percentDecoded(std::string_view text, PlusSign plus) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a literal '+' becomes a blank; '%2B' still decodes to '+', because its first byte
        // is '%' and it takes the escape branch.
        if (text[i] == '+' && plus == PlusSign::AsSpace) {
            decoded += ' ';
        } else if (const int byte = escapedByte(text, i); byte >= 0) {
            decoded += static_cast<char>(byte);
            // This skips the two hex digits, and the loop's ++i then moves past the escape.
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::optional<std::string> strictPercentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        const int byte = escapedByte(text, i);
        // One bad escape rejects the whole text, for example '100%' or '%zz'.
        if (byte < 0) return std::nullopt;
        decoded += static_cast<char>(byte);
        i += 2;
    }
    return decoded;
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string_view trimmedView(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    // Text that is empty or all blanks yields an empty view at its end rather than a default view,
    // so the view's data still points into the text.
    if (first == std::string_view::npos) return text.substr(text.size());
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string trimmed(std::string_view text, std::string_view blanks) {
    return std::string(trimmedView(text, blanks));
}

std::string trimmedEnd(std::string_view text, std::string_view blanks) {
    const auto last = text.find_last_not_of(blanks);
    // npos means the text is empty or all blanks.
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) return text;
    // Searching resumes after the inserted text, so a to that contains from cannot loop: replacing
    // 'a' by 'aa' in 'aa' gives 'aaaa'.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace velvane
