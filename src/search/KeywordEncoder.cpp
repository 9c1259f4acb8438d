/*
 * Turns a search keyword into URL query text. The keyword's UTF-8 bytes, or its conversion to a
 * named character set through iconv, are percent-encoded so that only ASCII letters and digits
 * stay bare. Conversion runs into a 256-byte buffer in rounds, putting '?' for each character that
 * cannot be converted and skipping it by its UTF-8 length. resolveCodePage picks the set name,
 * falling back to the locale's character set.
 */
#include "search/KeywordEncoder.h"

#include <iconv.h>
#include <langinfo.h>

#include <strings.h>
#include <cerrno>

#include "text/TextFunctions.h"

namespace velvane {
namespace {

// Either spelling, in any case, means no conversion is needed.
bool isUtf8Name(const std::string& name) {
    return ::strcasecmp(name.c_str(), "UTF-8") == 0 || ::strcasecmp(name.c_str(), "UTF8") == 0;
}

// Length of the well-formed UTF-8 sequence at text[at]; 1 for a stray or broken byte.
std::size_t sequenceLength(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // Leads F0–F4 start 4 bytes, E0–EF 3 and C2–DF 2; any other byte, continuation bytes included,
    // counts as 1. For example "é" is C3 A9, length 2.
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    }
    // A sequence cut off by the end of the text, or one whose following bytes lack the 10 top
    // bits, is skipped one byte at a time.
    if (at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    return length;
}

class IconvHandle {
  public:
    IconvHandle(const char* to, const char* from) : handle_(::iconv_open(to, from)) {}
    ~IconvHandle() {
        if (valid()) ::iconv_close(handle_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    // iconv_open reports failure as (iconv_t)-1, and the destructor uses this test so that it
    // never closes a failed handle.
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

  private:
    iconv_t handle_;
};

}  // namespace

std::string KeywordEncoder::percentEncode(std::string_view bytes) {
    std::string out;
    // Each byte becomes at most three characters.
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // For example "a b" becomes "a%20b".
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9')) {
            out += c;
        } else {
            out += '%';
            appendHex(out, byte);
        }
    }
    return out;
}

std::string KeywordEncoder::encodeSystemCodePage(const std::string& keyword,
                                                 const std::string& codePage) {
    return percentEncode(toCodePage(keyword, codePage));
}

std::string KeywordEncoder::encodeUtf8(const std::string& keyword) {
    return percentEncode(keyword);
}

std::string KeywordEncoder::toCodePage(const std::string& utf8, const std::string& codePage) {
    if (codePage.empty() || isUtf8Name(codePage)) return utf8;
    IconvHandle converter(codePage.c_str(), "UTF-8");
    // An unknown code page leaves the text as it is rather than losing it.
    if (!converter.valid()) return utf8;

    std::string out;
    char buffer[256];
    std::size_t at = 0;
    while (at < utf8.size()) {
        char* in = const_cast<char*>(utf8.data() + at);
        std::size_t inLeft = utf8.size() - at;
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = ::iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft);
        // Whatever iconv wrote before stopping is kept, even when the call failed.
        out.append(buffer, sizeof buffer - outLeft);
        at = utf8.size() - inLeft;
        if (result != static_cast<std::size_t>(-1)) continue;
        // E2BIG only means the buffer filled up; the next round resumes at the updated offset with
        // an empty buffer.
        if (errno == E2BIG) continue;
        if (at >= utf8.size()) break;
        // A character the code page lacks, a broken sequence, or a cut one at the end.
        out += '?';
        // Converting "a€b" to ISO-8859-1 stops at the euro sign (E2 82 AC), writes '?', moves past
        // 3 bytes and goes on with "b", giving "a?b". The null call afterwards resets the
        // converter's state.
        at += sequenceLength(utf8, at);
        ::iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    // Let stateful code pages return to their initial shift state.
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    ::iconv(converter.get(), nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, sizeof buffer - outLeft);
    return out;
}

std::string KeywordEncoder::resolveCodePage(const std::string& setting) {
    if (!setting.empty()) return setting;
    // nl_langinfo may return null, which is treated as an empty name.
    const char* codeset = ::nl_langinfo(CODESET);
    const std::string name = codeset ? codeset : "";
    // "ANSI_X3.4-1968" is the name glibc gives ASCII in the C locale.
    if (name.empty() || name == "ANSI_X3.4-1968" || ::strcasecmp(name.c_str(), "ASCII") == 0)
        return "UTF-8";
    return name;
}

}  // namespace velvane
