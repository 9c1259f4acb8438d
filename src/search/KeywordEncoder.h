#pragma once
#include <string>
#include <string_view>

namespace velvane {

// The two encoders of a search keyword. Text inside the program is UTF-8; the system code page
// is a character set name iconv knows ("UTF-8", "GBK", "ISO-8859-1", ...).
class KeywordEncoder {
  public:
    // ASCII letters and digits stay; every other byte becomes "%" and two upper-case hex digits.
    static std::string percentEncode(std::string_view bytes);

    // The "%s" encoding: the keyword in the system code page, percent-encoded. A character the
    // code page cannot hold becomes "?".
    static std::string encodeSystemCodePage(const std::string& keyword,
                                            const std::string& codePage);
    // The "%u" encoding: the keyword's UTF-8 bytes, percent-encoded.
    static std::string encodeUtf8(const std::string& keyword);

    // UTF-8 text converted to the code page; unconvertible characters become "?".
    static std::string toCodePage(const std::string& utf8, const std::string& codePage);

    // The code page to use for a setting: the setting when given, else the locale's character
    // set, where a bare ASCII locale (the "C" locale) counts as UTF-8.
    static std::string resolveCodePage(const std::string& setting);
};

}  // namespace velvane
