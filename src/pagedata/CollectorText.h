#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velvane {

// Text rules of the collector pages. A page counts characters (code points), holds valid UTF-8
// and keeps CR LF line ends in its files.
class CollectorText {
  public:
    struct Decoded {
        std::string text;
        std::size_t consumedBytes = 0;  // how much of the input the text stands for
        std::size_t characters = 0;
    };

    // Page text from stored bytes, up to maxCharacters characters. Valid UTF-8 is kept as it is;
    // each byte of a broken sequence and each NUL becomes U+FFFD, so that any file can be shown.
    static Decoded decode(std::string_view bytes, std::size_t maxCharacters);
    // decode() without a limit.
    static std::string sanitized(std::string_view bytes);

    static std::size_t characterCount(std::string_view utf8);
    // At most count characters from the start, never cutting a sequence.
    static std::string firstCharacters(std::string_view utf8, std::size_t count);
    // A LF without a CR before it gets one: the files keep CR LF line ends.
    static std::string withCrLf(std::string_view text);
    // Without blanks and tabs at both ends.
    static std::string trimBlanks(std::string_view text);

  private:
    // Length of the valid sequence starting at bytes[at], or 0 when it is broken.
    static std::size_t sequenceLength(std::string_view bytes, std::size_t at);
};

}  // namespace velvane
