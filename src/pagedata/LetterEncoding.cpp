#include "pagedata/LetterEncoding.h"

#include "text/TextFunctions.h"

namespace velvane {

std::string letterEncode(std::string_view text, const LetterKey& key) {
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each byte XOR key[i % 8] is split into its high and low nibble, each written as 'A' plus
        // the nibble; for example, 'a' (0x61) with key byte 0x0F gives 0x6E, written "GO".
        const auto x = static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[i]) ^ key[i % 8]);
        out += static_cast<char>('A' + (x >> 4));
        out += static_cast<char>('A' + (x & 15));
    }
    return out;
}

std::string letterDecode(std::string_view letters, const LetterKey& key) {
    auto value = [](char c) { return c >= 'A' && c <= 'P' ? c - 'A' : 0; };
    std::string out;
    out.reserve(letters.size() / 2);
    for (std::size_t j = 0; 2 * j + 1 < letters.size(); ++j) {
        const int byte = value(letters[2 * j]) * 16 + value(letters[2 * j + 1]);
        out += static_cast<char>(static_cast<std::uint8_t>(byte) ^ key[j % 8]);
    }
    return out;
}

std::optional<LetterKey> parseLetterKey(std::string_view hex) {
    // Needs exactly 16 hex digits, two per key byte with the high digit first; any other length or
    // a non-hex digit gives nothing.
    if (hex.size() != 16) return std::nullopt;
    LetterKey key{};
    for (std::size_t i = 0; i < 8; ++i) {
        const int high = hexValue(hex[2 * i]);
        const int low = hexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        key[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return key;
}

}  // namespace velvane
