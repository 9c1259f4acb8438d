#pragma once
#include <optional>
#include <string>
#include <string_view>

// The byte-string helpers every layer shares: hex digits, percent escapes, ASCII letter case and
// trimming. Text is UTF-8 bytes; none of these ever changes a byte of 0x80 or above, so a
// multi-byte character passes through whole. Standard C++ only: the web-process extension
// compiles this file too.
namespace velvane {

// Blank sets to trim by.
inline constexpr std::string_view kWhitespace = " \t\r\n\v\f";  // every ASCII white space
inline constexpr std::string_view kLineBlanks = " \t\r\n";
inline constexpr std::string_view kSpacesAndTabs = " \t";

// 0-15 for a hex digit of either case, -1 for any other byte.
int hexValue(char c);

// Appends the byte as two upper-case hex digits ("%" is the caller's).
void appendHex(std::string& out, unsigned char byte);

// What a "+" means to a percent decoder.
enum class PlusSign {
    Keep,     // an address or a path: "+" is itself
    AsSpace,  // a form-encoded query field: "+" is a blank
};

// "%41" becomes "A"; a "%" not followed by two hex digits stays as it is.
std::string percentDecoded(std::string_view text, PlusSign plus = PlusSign::Keep);

// Like percentDecoded, but every "%" must begin a two-hex-digit escape: nothing when one does
// not. For our own encodings, where a broken escape means a damaged message.
std::optional<std::string> strictPercentDecoded(std::string_view text);

// "A"-"Z" lowered; every other byte as it is, so UTF-8 text is never broken and the result does
// not depend on the locale.
std::string lowerAscii(std::string_view text);

// The text without the blanks at both ends. The view always lies inside the text (at its end
// when the text is all blanks), so a parser may take offsets from it.
std::string_view trimmedView(std::string_view text, std::string_view blanks = kWhitespace);
std::string trimmed(std::string_view text, std::string_view blanks = kWhitespace);
// The text without the blanks at its end.
std::string trimmedEnd(std::string_view text, std::string_view blanks = kWhitespace);

// Every occurrence of from replaced by to, left to right; text put in is never searched again.
// An empty from changes nothing.
std::string replaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace velvane
