/*
 * Checks CollectorText's byte-to-text helpers. sanitized turns raw bytes into valid UTF-8. decode
 * reads up to a character limit and reports what it used. characterCount and firstCharacters count
 * and cut by character, and withCrLf sets line ends.
 */
#include "pagedata/CollectorText.h"

#include <gtest/gtest.h>

namespace velvane {
namespace {

// NUL and each rejected byte become one copy of these bytes, so a broken two-byte sequence gives
// two copies and a four-byte one gives four.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(CollectorTextTest, BrokenBytesAndNulBecomeReplacementCharacters) {
    using namespace std::string_literals;
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"plain äöü €\r\n", "plain äöü €\r\n"},
        {"a\0b"s, "a" + kReplacement + "b"},
        {"\xFF\xFE", kReplacement + kReplacement},
        {"\xC0\xAF", kReplacement + kReplacement},                     // overlong "/"
        {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},  // a surrogate
        {"\xF4\x90\x80\x80",
         kReplacement + kReplacement + kReplacement + kReplacement},  // past U+10FFFF
        {"ab\xE2\x82", "ab" + kReplacement + kReplacement},           // cut at the end
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(CollectorText::sanitized(c.bytes), c.text) << c.bytes;
}

TEST(CollectorTextTest, DecodingStopsAtTheCharacterLimit) {
    // With limit 4, ä takes two bytes, the broken byte one, z one and € three, so four characters
    // end after 7 bytes and "tail" stays unread.
    const auto decoded = CollectorText::decode("ä\xFFz€tail", 4);
    EXPECT_EQ(decoded.text, "ä" + kReplacement + "z€");
    EXPECT_EQ(decoded.characters, 4u);
    EXPECT_EQ(decoded.consumedBytes, 7u);
    EXPECT_EQ(CollectorText::characterCount(decoded.text), 4u);
    EXPECT_EQ(CollectorText::firstCharacters("ä€x", 2), "ä€");
}

TEST(CollectorTextTest, LoneLineFeedsGetTheirCarriageReturn) {
    // Only a line feed with no carriage return before it gets one; an existing pair and a lone
    // carriage return stay unchanged.
    EXPECT_EQ(CollectorText::withCrLf("a\nb\r\nc\n\n"), "a\r\nb\r\nc\r\n\r\n");
    EXPECT_EQ(CollectorText::withCrLf("\r"), "\r");
}

}  // namespace
}  // namespace velvane
