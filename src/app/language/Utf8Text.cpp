/*
 * Checks, repairs and converts text to UTF-8. `sequenceAt` measures one well-formed sequence and
 * backs both `isValidUtf8` and `makeValidUtf8`. `appendWindows1252` decodes single bytes for
 * `windows1252ToUtf8` and for the stray bytes that `makeValidUtf8` meets. `convertToUtf8` maps
 * Windows code page numbers through `iconvName` and then converts through iconv, marking
 * unreadable bytes instead of failing.
 */
#include "app/language/Utf8Text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

namespace velvane {
namespace {

// Length of the well-formed UTF-8 sequence at text[at], 0 when there is none.
std::size_t sequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // ASCII is always a complete one-byte sequence.
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    // Leads 0x80 to 0xC1 fall through to the last branch: continuation bytes, or 0xC0 and 0xC1,
    // which could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed.
    if (at + length > text.size()) return 0;
    // Only the second byte has a narrowed range; any later bytes just need the 10xxxxxx pattern.
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return length;
}

// Windows-1252 0x80..0x9F; 0 where the code page defines nothing.
constexpr std::array<std::uint16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendWindows1252(std::string& out, unsigned char byte) {
    std::uint32_t code = byte;
    // Bytes outside the table, and the table's empty slots, keep their own value as the code
    // point.
    if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0)
        code = kHighControls[byte - 0x80];
    appendCodePoint(out, code);
}

// "936" names the Windows code page 936, which iconv knows as "CP936"; 65001 is UTF-8.
std::string iconvName(const std::string& charset) {
    // Names that are not all digits, the empty name included, pass through unchanged.
    if (charset.empty() ||
        !std::all_of(charset.begin(), charset.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return charset;
    return charset == "65001" ? "UTF-8" : "CP" + charset;
}

}  // namespace

std::string cutUtf8(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    // Step back over continuation bytes so the cut lands on the start of a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceAt(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string windows1252ToUtf8(std::string_view text) {
    std::string out;
    // The extra quarter allows for high bytes growing to two or three bytes each.
    out.reserve(text.size() + text.size() / 4);
    for (const char c : text) appendWindows1252(out, static_cast<unsigned char>(c));
    return out;
}

std::string makeValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceAt(text, at);
        // A byte that starts no valid sequence is decoded alone, so the next byte gets its own
        // check.
        if (length == 0) {
            appendWindows1252(out, static_cast<unsigned char>(text[at]));
            ++at;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

std::optional<std::string> convertToUtf8(std::string_view text, const std::string& charset) {
    const std::string from = iconvName(charset);
    if (from.empty()) return std::nullopt;
    iconv_t converter = ::iconv_open("UTF-8", from.c_str());
    // iconv_open gives (iconv_t)-1 when it does not know the set; the result is then nullopt.
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    std::array<char, 4096> buffer{};
    // iconv's signature takes char** even though it only reads the input.
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result = ::iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        // E2BIG only means the buffer filled up, so the loop drains it and calls again; on success
        // inLeft is 0 and the loop ends.
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        // A byte the set cannot read (or a sequence cut off at the end): mark it and go on.
        out += "\xEF\xBF\xBD";
        // Skipping one byte and then resetting the converter's state lets conversion resume at the
        // following byte.
        ++in;
        --inLeft;
        ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    // A final call with no input lets a stateful set write its closing shift sequence.
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    ::iconv(converter, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer.data(), buffer.size() - outLeft);
    ::iconv_close(converter);
    return out;
}

}  // namespace velvane
