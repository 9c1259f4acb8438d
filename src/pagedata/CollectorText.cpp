/*
 * Turns stored collector bytes into valid UTF-8 page text, and measures or cuts that text by code
 * points. decode() walks the input with sequenceLength(), which checks one sequence at a time. The
 * counting and cutting helpers rely on the text already being valid, because they only tell lead
 * bytes from continuation bytes.
 */
#include "pagedata/CollectorText.h"

#include <algorithm>

#include "text/TextFunctions.h"

namespace velvane {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The optional bounds narrow the allowed range for the second byte of some sequences.
bool continuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return byte >= low && byte <= high;
}

}  // namespace

std::size_t CollectorText::sequenceLength(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const std::size_t left = bytes.size() - at;
    const unsigned char lead = byte(0);
    if (lead < 0x80) return lead == 0 ? 0 : 1;
    // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // For lead 0xE0 the second byte must be 0xA0 to 0xBF, so E0 80 80 is refused. A sequence that
    // runs past the end of the input is broken too.
    if (left < length || !continuation(byte(1), low, high)) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!continuation(byte(i))) return 0;
    return length;
}

CollectorText::Decoded CollectorText::decode(std::string_view bytes, std::size_t maxCharacters) {
    Decoded decoded;
    decoded.text.reserve(std::min(bytes.size(), maxCharacters * 4));
    std::size_t at = 0;
    // One character is counted for each kept sequence and for each replaced byte. For "A" followed
    // by a lone 0xC3 with a limit of 10, 'A' is kept and 0xC3 lacks its second byte and is
    // replaced, giving 2 characters and 2 consumed bytes.
    while (at < bytes.size() && decoded.characters < maxCharacters) {
        const std::size_t length = sequenceLength(bytes, at);
        if (length == 0) {
            decoded.text += kReplacement;
            at += 1;
        } else {
            decoded.text.append(bytes.substr(at, length));
            at += length;
        }
        ++decoded.characters;
    }
    decoded.consumedBytes = at;
    return decoded;
}

std::string CollectorText::sanitized(std::string_view bytes) {
    return decode(bytes, bytes.size()).text;
}

std::size_t CollectorText::characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

std::string CollectorText::firstCharacters(std::string_view utf8, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        if ((static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80) continue;
        // The cut falls on the lead byte of character count+1, so count 2 on "héllo" gives "hé"
        // and count 0 gives "".
        if (seen == count) return std::string(utf8.substr(0, at));
        ++seen;
    }
    return std::string(utf8);
}

std::string CollectorText::withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "a\nb\r\nc" becomes "a\r\nb\r\nc"; an existing CR LF is left alone.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

std::string CollectorText::trimBlanks(std::string_view text) {
    return trimmed(text, kSpacesAndTabs);
}

}  // namespace velvane
