/*
 * Checks the byte-level text helpers: hex digit values and hex output, and percent-decoding in
 * lenient, plus-as-space and strict forms. It also covers lowering that touches only ASCII
 * letters, trimming against a chosen set of blanks, and replacing every occurrence of a substring.
 * Each test walks a table of cases and tags a failure with its input, so a failing row names
 * itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/TextFunctions.h"

namespace velvane {
namespace {

TEST(TextFunctionsTest, HexValueOfEveryByte) {
    // All 256 byte values are tried, including those above 0x7F where char may be negative. The
    // expected value is rebuilt from the three digit ranges, so any byte outside them must give
    // -1.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        int expected = -1;
        if (c >= '0' && c <= '9') expected = c - '0';
        if (c >= 'a' && c <= 'f') expected = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') expected = c - 'A' + 10;
        EXPECT_EQ(hexValue(c), expected) << byte;
    }
    std::string out;
    // appendHex adds to out rather than replacing it, and always writes two uppercase digits, e.g.
    // 0x0A gives "0A" and 0xC3 gives "C3".
    for (int byte : {0x00, 0x0A, 0x25, 0x7F, 0xC3, 0xFF}) appendHex(out, byte);
    EXPECT_EQ(out, "000A257FC3FF");
}

TEST(TextFunctionsTest, PercentDecoding) {
    const struct {
        const char* in;
        std::string kept;     // "+" stays
        std::string asSpace;  // "+" is a blank
        std::optional<std::string> strict;
    } cases[] = {
        {"", "", "", ""},
        {"%", "%", "%", std::nullopt},
        {"%2", "%2", "%2", std::nullopt},
        {"%G1", "%G1", "%G1", std::nullopt},
        {"%1G", "%1G", "%1G", std::nullopt},
        {"a%41b", "aAb", "aAb", "aAb"},
        {"%2b%2B", "++", "++", "++"},  // an escaped plus is always a plus
        {"a+b%20c", "a+b c", "a b c", "a+b c"},
        {"%C3%A4%e2%82%AC", "\xC3\xA4\xE2\x82\xAC", "\xC3\xA4\xE2\x82\xAC",
         "\xC3\xA4\xE2\x82\xAC"},  // UTF-8 bytes, either case of hex digit
        {"\xC3\xA4%", "\xC3\xA4%", "\xC3\xA4%", std::nullopt},
        {"%%41", "%A", "%A", std::nullopt},  // the first "%" begins no escape
        {"%2541", "%41", "%41", "%41"},      // decoded once, never twice
        {"%00x", std::string("\0x", 2), std::string("\0x", 2), std::string("\0x", 2)},
    };
    // For a malformed escape the lenient forms copy the text as written, while the strict form
    // gives no value at all. The two lenient forms differ only in how a literal plus is treated.
    for (const auto& c : cases) {
        const std::string kept = percentDecoded(c.in);
        EXPECT_EQ(kept, c.kept) << c.in;
        EXPECT_EQ(percentDecoded(c.in, PlusSign::AsSpace), c.asSpace) << c.in;
        EXPECT_EQ(strictPercentDecoded(c.in), c.strict) << c.in;
    }
}

TEST(TextFunctionsTest, LowerAsciiLeavesOtherBytes) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"HTTP://Example.COM/A?B=C", "http://example.com/a?b=c"},
        {"@[`{", "@[`{"},                  // the bytes beside the letters
        {"\xC3\x84RGER", "\xC3\x84rger"},  // "Ä" is no ASCII letter
        {"\xC0\xDE\xFF", "\xC0\xDE\xFF"},  // no Latin-1 lowering of single bytes
    };
    // Only A to Z change. Every byte at 0x80 or above, including the bytes of a UTF-8 sequence, is
    // copied unchanged.
    for (const auto& c : cases) EXPECT_EQ(lowerAscii(c.in), c.out) << c.in;
}

TEST(TextFunctionsTest, Trimming) {
    const struct {
        std::string in;
        std::string_view blanks;
        std::string both;
        std::string end;
    } cases[] = {
        {"", kWhitespace, "", ""},
        {" \t\r\n\v\f", kWhitespace, "", ""},
        {" \t ", kSpacesAndTabs, "", ""},
        {"  a b  ", kWhitespace, "a b", "  a b"},
        {"\r\nx\r\n", kLineBlanks, "x", "\r\nx"},
        {"\r x \n", kSpacesAndTabs, "\r x \n", "\r x \n"},  // other blanks stay
        {"\vx\f", kLineBlanks, "\vx\f", "\vx\f"},
        {"x", kWhitespace, "x", "x"},
        {" \xC2\xA0x\xC2\xA0 ", kWhitespace, "\xC2\xA0x\xC2\xA0",
         " \xC2\xA0x\xC2\xA0"},  // a no-break space is text
        {"  ", " ", "", ""},
    };
    // Each case runs all three trimming forms with the same blank set: trimmed and trimmedView
    // trim both ends, trimmedEnd trims only the end.
    for (const auto& c : cases) {
        EXPECT_EQ(trimmed(c.in, c.blanks), c.both) << c.in;
        EXPECT_EQ(trimmedView(c.in, c.blanks), c.both) << c.in;
        EXPECT_EQ(trimmedEnd(c.in, c.blanks), c.end) << c.in;
        // The view must lie inside c.in's own buffer, so trimmedView returns a slice of its
        // argument. This is why the case holds in as a std::string that outlives the view.
        const std::string_view view = trimmedView(c.in, c.blanks);
        EXPECT_GE(view.data(), c.in.data()) << c.in;
        EXPECT_LE(view.data() + view.size(), c.in.data() + c.in.size()) << c.in;
    }
}

TEST(TextFunctionsTest, ReplaceAll) {
    const struct {
        const char* text;
        const char* from;
        const char* to;
        const char* out;
    } cases[] = {
        {"a%sb%s", "%s", "X", "aXbX"},
        {"%s", "%s", "%s%s", "%s%s"},  // text put in is not searched again
        {"aaa", "a", "", ""},
        {"abc", "", "X", "abc"},
        {"", "a", "b", ""},
        {"\xC3\xA4-\xC3\xA4", "\xC3\xA4", "ae", "ae-ae"},
    };
    // Matches are found in the original text only, so a replacement that contains from is not
    // expanded again. An empty from leaves the text unchanged.
    for (const auto& c : cases) EXPECT_EQ(replaceAll(c.text, c.from, c.to), c.out) << c.text;
}

}  // namespace
}  // namespace velvane
