#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace velvane::address_tokens {

// The bytes of an address token: ASCII letters, digits and "%". Every byte that a rule's "^"
// stands for lies outside them, so a token next to a "^" is a whole token of the address too.
constexpr std::array<bool, 256> makeTokenBytes() {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '%';
    return table;
}
inline constexpr std::array<bool, 256> kTokenBytes = makeTokenBytes();

inline bool isTokenByte(char c) {
    return kTokenBytes[static_cast<unsigned char>(c)];
}

// A separator ("^"): anything but a letter, a digit or one of "_-.%".
inline bool isSeparator(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return !(kTokenBytes[byte] || byte == '_' || byte == '-' || byte == '.');
}

// Tokens in a large share of all addresses: a rule filed under one of them would be tried for
// most addresses, so any other token of the rule is a better choice.
inline constexpr std::string_view kCommonAddressTokens[] = {
    "http",   "https", "www",     "com",    "net",    "org",     "de",      "co",    "uk",  "io",
    "html",   "htm",   "php",     "asp",    "aspx",   "js",      "css",     "json",  "xml", "jpg",
    "jpeg",   "png",   "gif",     "webp",   "svg",    "ico",     "woff",    "woff2", "mp4", "cdn",
    "static", "img",   "image",   "images", "assets", "media",   "content", "api",   "v1",  "v2",
    "min",    "wp",    "uploads", "files",  "index",  "default", "m",       "s",     "a",   "1",
};

// FNV-1a over lowercased bytes. Two tokens with one hash only cost an extra rule check.
inline constexpr std::uint64_t kHashStart = 14695981039346656037ull;
inline constexpr std::uint64_t kHashFactor = 1099511628211ull;

inline std::uint64_t hashStep(std::uint64_t hash, char c) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte + ('a' - 'A'));
    return (hash ^ byte) * kHashFactor;
}

inline std::uint64_t hashText(std::string_view text) {
    std::uint64_t hash = kHashStart;
    for (char c : text) hash = hashStep(hash, c);
    return hash;
}

// Calls found(hash) for every token of the text, left to right.
template <typename Found>
void forEachToken(std::string_view text, Found&& found) {
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        if (!isTokenByte(text[i])) {
            ++i;
            continue;
        }
        std::uint64_t hash = kHashStart;
        for (; i < size && isTokenByte(text[i]); ++i) hash = hashStep(hash, text[i]);
        found(hash);
    }
}

}  // namespace velvane::address_tokens
