// Any keyword encodes without a crash, in every code page; the percent encoding holds only
// letters, digits and escapes, and decodes back to the bytes.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "search/KeywordEncoder.h"

namespace {

// Decodes the encoder's output while checking its shape. Any byte outside an escape must be an
// ASCII letter or digit, and any '%' needs two hex digits after it; anything else aborts. For
// example, "a%2Fb" gives "a/b".
std::string percentDecode(const std::string& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            if (!std::isalnum(static_cast<unsigned char>(text[i]))) std::abort();
            bytes += text[i];
            continue;
        }
        // The test i + 2 >= size means fewer than two characters follow the '%'. So "%4" at the
        // end aborts, while "%41" passes.
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            std::abort();
        // Two hex digits give 0..255, and the cast to char restores the original byte, including
        // ones above 127.
        bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velvane::KeywordEncoder;
    const std::string keyword(reinterpret_cast<const char*>(data), size);
    if (percentDecode(KeywordEncoder::percentEncode(keyword)) != keyword) std::abort();
    if (KeywordEncoder::encodeUtf8(keyword) != KeywordEncoder::percentEncode(keyword)) std::abort();
    // Each code page, even an unknown name, only has to pass percentDecode's shape checks; the
    // decoded bytes are not compared here.
    for (const char* codePage : {"UTF-8", "GBK", "ISO-8859-1", "SHIFT_JIS", "no-such-charset"})
        (void)percentDecode(KeywordEncoder::encodeSystemCodePage(keyword, codePage));
    return 0;
}
