/*
 * Tests PostFormPage, which turns a URL-encoded POST body and its target address into an HTML page
 * that carries the fields in a form and submits it by script. It also tests HeaderLines, which
 * reads "Name: value" header text.
 */
#include "engine/PostFormPage.h"

#include <gtest/gtest.h>

#include "engine/HeaderLines.h"

namespace velvane {
namespace {

std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(PostFormPageTest, DecodesUrlEncodedFieldsByteForByte) {
    // A "+" becomes a space and "%26" becomes "&"; "flag" without "=" gets an empty value; the
    // empty piece between "&&" is dropped, so six pieces give five fields.
    auto fields = PostFormPage::decodeFields("q=a+b%26c&empty=&flag&&x=%E9%zz&=v");
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0], (std::pair<std::string, std::string>{"q", "a b&c"}));
    EXPECT_EQ(fields[1], (std::pair<std::string, std::string>{"empty", ""}));
    EXPECT_EQ(fields[2], (std::pair<std::string, std::string>{"flag", ""}));
    // a broken escape stays as typed; a raw byte above 127 passes through
    EXPECT_EQ(fields[3], (std::pair<std::string, std::string>{"x", "\xE9%zz"}));
    EXPECT_EQ(fields[4], (std::pair<std::string, std::string>{"", "v"}));
}

TEST(PostFormPageTest, PageCarriesFieldsEscapedAndSubmitsItself) {
    // The target address holds quotes, an "&" and the raw UTF-8 bytes C3 A9.
    auto page = PostFormPage::build("http://h/p?a=\"1\"&b=\xC3\xA9",
                                    bytes("n%22%3E=%3Cscript%3E&t=line1%0D%0Aline2"), "");
    ASSERT_TRUE(page);
    // Quotes and "&" in the action become entities, and the raw bytes are percent-encoded.
    EXPECT_NE(page->find("action=\"http://h/p?a=&quot;1&quot;&amp;b=%C3%A9\""), std::string::npos);
    EXPECT_NE(page->find("name=\"n&quot;&gt;\" value=\"&lt;script&gt;\""), std::string::npos);
    // The decoded CR LF is written as numeric character references, so the line break survives
    // inside the attribute.
    EXPECT_NE(page->find("value=\"line1&#13;&#10;line2\""), std::string::npos);
    // The decoded "<script>" appears only in escaped form.
    EXPECT_EQ(page->find("<script>alert"), std::string::npos);
    EXPECT_NE(page->find("document.forms[0].submit()"), std::string::npos);
}

// No Content-Type header counts as URL-encoded; the type is compared without regard to case, and
// parameters after ";" are ignored.
TEST(PostFormPageTest, OnlyUrlEncodedBodiesCanBeSent) {
    const struct {
        const char* headers;
        bool sendable;
    } cases[] = {
        {"", true},
        {"Referer: http://x/\r\n", true},
        {"content-type: Application/X-WWW-Form-Urlencoded; charset=UTF-8\r\n", true},
        {"Content-Type: multipart/form-data; boundary=x\r\n", false},
        {"Content-Type: application/json\r\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostFormPage::build("http://h/", bytes("a=1"), c.headers).has_value(), c.sendable)
            << c.headers;
}

TEST(HeaderLinesTest, KeepsWellFormedLinesOnly) {
    // A line with no colon, a name with a space or an empty name is dropped; a bare LF and a last
    // line without a line end are still accepted.
    auto lines = HeaderLines::parse(
        "Referer: http://x/\r\nno colon here\r\nBad Name: v\r\n: empty\r\nX-A:  spaced  \nLast:1");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (std::pair<std::string, std::string>{"Referer", "http://x/"}));
    EXPECT_EQ(lines[1], (std::pair<std::string, std::string>{"X-A", "spaced"}));
    EXPECT_EQ(lines[2], (std::pair<std::string, std::string>{"Last", "1"}));
    // Names are matched without regard to case and the first match wins, so "X-a" gives "2", not
    // "3".
    EXPECT_EQ(HeaderLines::value("a: 1\r\nX-a: 2\r\nx-A: 3\r\n", "X-A"), "2");
    EXPECT_EQ(HeaderLines::value("a: 1\r\n", "b"), "");
}

}  // namespace
}  // namespace velvane
