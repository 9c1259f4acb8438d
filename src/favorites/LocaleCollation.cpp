/*
 * Builds locale-ordered sort keys for names. Case folding, when asked for, decodes the UTF-8 to
 * code points, lowers each one and encodes it again; the result then goes through strxfrm, and the
 * original name is appended after a NUL.
 */
#include "favorites/LocaleCollation.h"

#include "app/language/Utf8Text.h"

#include <cstring>
#include <cwctype>
#include <string_view>

namespace velvane {
namespace {

// Decodes one UTF-8 sequence at i; a broken one gives its first byte alone.
char32_t decode(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return lead;
    }
    // The lead byte keeps only its payload bits: the whole byte for 1, 0x1F for a 2-byte sequence,
    // 0x0F for 3, 0x07 for 4.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return lead;
        }
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    i += length;
    return code;
}

void encode(std::string& out, char32_t code) {
    appendCodePoint(out, code);
}

std::string folded(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const char32_t code = decode(name, i);
        if (code < 0x80) {
            // ASCII letters fold by a fixed offset, whatever the locale; other code points go
            // through towlower, which follows the current LC_CTYPE.
            out.push_back(static_cast<char>(code >= 'A' && code <= 'Z' ? code + 32 : code));
        } else {
            encode(out, static_cast<char32_t>(std::towlower(static_cast<wint_t>(code))));
        }
    }
    return out;
}

}  // namespace

std::string collationKey(const std::string& name, bool ignoreCase) {
    std::string source = ignoreCase ? folded(name) : name;
    // strxfrm stops at a NUL; file names hold none.
    const std::size_t length = std::strxfrm(nullptr, source.c_str(), 0);
    std::string key(length + 1, '\0');
    std::strxfrm(key.data(), source.c_str(), key.size());
    key.resize(length);
    // Equal keys keep a stable order through the name itself.
    key.push_back('\0');
    key += name;
    return key;
}

}  // namespace velvane
