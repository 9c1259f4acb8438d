#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velvane {

// Addresses found in collector text, for "Open Selected Text" and "Open Cursor Line URL".
class CollectorAddress {
  public:
    static constexpr std::size_t kMaxLineCharacters = 1030;

    // Begins with "http://", "file://", "https://", "www.", "ftp://", "ftp." or "res://" (letter
    // case as written), is "about:blank", is a drive path ("C:", "C:/...", "C:\...") or an
    // absolute local path ("/...").
    static bool isAddress(std::string_view text);

    // The text to open from the line holding the start of the selection (byte offsets into
    // text): after " => ", or between " => " and " <= " unless the selection ends past the start
    // of " <= ", then after " <= "; a line without " => " whole. Trimmed of blanks.
    static std::string fromCursorLine(std::string_view text, std::size_t selectionStart,
                                      std::size_t selectionEnd);
};

}  // namespace velvane
