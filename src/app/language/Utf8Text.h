#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/CodePoint.h"

namespace velvane {

// Cuts text to at most maxBytes, never inside a UTF-8 sequence.
std::string cutUtf8(const std::string& text, std::size_t maxBytes);

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);

// Windows-1252 bytes as UTF-8. The five bytes the code page leaves undefined keep their C1
// control values, so every byte gives a character.
std::string windows1252ToUtf8(std::string_view text);

// Keeps every well-formed UTF-8 sequence and reads each stray byte as Windows-1252, so that
// text of unknown origin is shown rather than refused.
std::string makeValidUtf8(std::string_view text);

// Text in the given character set (an iconv name such as "GBK" or "CP1251", or a Windows code
// page number such as "936") as UTF-8. A byte the set cannot read becomes U+FFFD. Nothing when
// the set is unknown.
std::optional<std::string> convertToUtf8(std::string_view text, const std::string& charset);

}  // namespace velvane
