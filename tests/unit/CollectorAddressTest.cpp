/*
 * Tests CollectorAddress: isAddress judges text by how it begins, and fromCursorLine picks, from
 * the line under the caret or selection, the text a collector should open.
 */
#include "pagedata/CollectorAddress.h"

#include <gtest/gtest.h>

namespace velvane {
namespace {

TEST(CollectorAddressTest, AddressesByTheirBeginning) {
    const std::pair<const char*, bool> cases[] = {
        {"http://a.test/", true},
        {"https://a.test/", true},
        {"file:///tmp/x", true},
        {"www.a.test", true},
        {"ftp://a.test", true},
        {"ftp.a.test", true},
        {"res://x.dll/y", true},
        {"about:blank", true},
        {"C:", true},
        {"C:\\images\\a.jpg", true},
        {"d:/a", true},
        {"/home/u/a.png", true},
        {"HTTP://a.test/", false},
        {"about:blank2", false},
        {"C:x", false},
        {"a.test", false},
        {"", false},
        {" http://a.test", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CollectorAddress::isAddress(text), expected) << text;
}

// In "Image Saved => path <= page" the side of " <= " holding the caret decides: at back itself
// the path opens, one past it the page.
TEST(CollectorAddressTest, StampedImageLineOpensThePathOrThePage) {
    const std::string text =
        "first line\r\n"
        "[03/05-07:08:09] Image Saved => /home/u/Pictures/cat.jpg <= http://cats.test/page\r\n"
        "last line\r\n";
    const std::size_t path = text.find("/home/u");
    const std::size_t back = text.find(" <= ");
    const std::size_t page = text.find("http://cats.test");
    struct Case {
        std::size_t start, end;
        const char* expected;
    } cases[] = {
        {path + 3, path + 3, "/home/u/Pictures/cat.jpg"},
        {back, back, "/home/u/Pictures/cat.jpg"},  // the caret right before " <= "
        {page + 2, page + 2, "http://cats.test/page"},
        {back + 1, back + 1, "http://cats.test/page"},
        // A selection from the path into the address ends past " <= ".
        {path, page + 4, "http://cats.test/page"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollectorAddress::fromCursorLine(text, c.start, c.end), c.expected)
            << c.start << ".." << c.end;
}

TEST(CollectorAddressTest, LinkLineOpensItsAddressAndOtherLinesAreTakenWhole) {
    const std::string text = "Cats => http://cats.test/\r\n  www.dogs.test  \r\nno address";
    // A "name => address" line opens its address even with the caret on the name at 0.
    EXPECT_EQ(CollectorAddress::fromCursorLine(text, 0, 0), "http://cats.test/");
    EXPECT_EQ(CollectorAddress::fromCursorLine(text, 26, 26), "http://cats.test/");  // before CR
    const std::size_t second = text.find("  www");
    // Other lines are taken whole, with surrounding spaces trimmed.
    EXPECT_EQ(CollectorAddress::fromCursorLine(text, second, second), "www.dogs.test");
    EXPECT_EQ(CollectorAddress::fromCursorLine(text, text.size(), text.size()), "no address");
    // A caret past the end counts as the last line.
    EXPECT_EQ(CollectorAddress::fromCursorLine(text, text.size() + 9, 0), "no address");
}

TEST(CollectorAddressTest, LongLinesAreCutBeforeTheRulesApply) {
    const std::string filler(1027, 'x');
    // " => " would end at character 1031: cut at 1030, the line has no " => " any more.
    const std::string text = filler + " => http://a.test/";
    // 1027 x's plus " =>" are exactly the 1030 kept characters, and the cut line is returned as it
    // stands.
    EXPECT_EQ(CollectorAddress::fromCursorLine(text, 0, 0), filler + " =>");
}

}  // namespace
}  // namespace velvane
