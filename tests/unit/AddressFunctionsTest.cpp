#include <gtest/gtest.h>

#include <string>

#include "navigation/AddressFunctions.h"

namespace velvane {
namespace {

using F = AddressFunctions;

// One input and its expected output for the one-argument string helpers.
struct Mapping {
    std::string in;
    std::string out;
};

TEST(AddressFunctionsTest, AddressLikeTest) {
    const struct {
        const char* text;
        bool addressLike;
    } cases[] = {
        {"http://a", true},    {"https://a", true},     {"file://x", true},
        {"www.example", true}, {"ftp://a", true},       {"ftp.example.org", true},
        {"res://x", true},     {"about:blank", true},   {"C:", true},
        {"C:\\temp", true},    {"c:/temp", true},       {"/home/user", true},
        {"HTTP://a", false},   {"about:blank#", false}, {"user@example.org", false},
        {"C:x", false},        {"example.com", false},  {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(F::isAddressLike(c.text), c.addressLike) << c.text;
}

// A file or folder segment drops back to the enclosing folder. At a host root the leading labels
// give way to `www`: one for `.de` and `.com`, two for `a.b.example.com.cn`. IP hosts, drive
// roots, undivided paths and non-addresses come back unchanged.
TEST(AddressFunctionsTest, ParentPage) {
    const Mapping cases[] = {
        {"http://example.com/a/b.htm", "http://example.com/a/"},
        {"http://example.com/a/", "http://example.com/"},
        {"http://example.com/", "http://example.com/"},
        {"http://www.example.com/", "http://www.example.com/"},
        {"http://news.example.com/", "http://www.example.com/"},
        {"http://news.example.com", "http://www.example.com"},
        {"https://a.b.example.com.cn/", "https://www.example.com.cn/"},
        {"http://a.b.example.de/", "http://www.b.example.de/"},
        {"http://example.de/", "http://example.de/"},
        {"http://192.168.0.1/", "http://192.168.0.1/"},
        {"ftp://ftp.example.org/pub/x.zip", "ftp://ftp.example.org/pub/"},
        {"C:\\a\\b", "C:\\a\\"},
        {"C:\\a\\b\\", "C:\\a\\"},
        {"C:\\a\\", "C:\\"},
        {"C:\\a", "C:\\a"},
        {"C:\\", "C:\\"},
        {"\\\\server\\share\\dir\\", "\\\\server\\share\\"},
        {"/home/user/a.htm", "/home/user/"},
        {"/home/user/", "/home/"},
        {"/home/", "/"},
        {"/home", "/home"},
        {"/", "/"},
        {"about:blank", "about:blank"},
        {"", ""},
        {"plain words", "plain words"},
    };
    for (const auto& c : cases) EXPECT_EQ(F::parentPage(c.in), c.out) << c.in;
}

// The host is reduced as at a root, and paths fall to the drive or `/`. Text that is not
// address-like comes back unchanged.
TEST(AddressFunctionsTest, RootPage) {
    const Mapping cases[] = {
        {"http://news.example.com/a/b", "http://www.example.com/"},
        {"https://example.com/a/b/c.htm", "https://example.com/"},
        {"C:\\a\\b\\c.txt", "C:\\"},
        {"/srv/www/site/index.html", "/"},
        {"example.com/a/b", "example.com/a/b"},  // not address-like: unchanged
        {"about:blank", "about:blank"},
    };
    for (const auto& c : cases) EXPECT_EQ(F::rootPage(c.in), c.out) << c.in;
}

// The result is lower-cased, keeping the label before the domain ending. IP hosts stay whole, and
// a port joins with an underscore. Local paths give their first folder.
TEST(AddressFunctionsTest, SiteName) {
    const Mapping cases[] = {
        {"http://www.example.com/x", "example"},
        {"http://192.168.0.1/", "192.168.0.1"},
        {"HTTPS://News.Example.ORG/a?b", "example"},
        {"http://localhost:8080/x", "localhost_8080"},
        {"file:///home/user/a.htm", "home"},
        {"C:\\Docs\\a.htm", "docs"},
        {"/home/user/a.htm", "home"},
        {"http://a*b|c.example.com/", "example"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(F::siteName(c.in), c.out) << c.in;
}

// Zone 3 is `about:` and `res:`, and 0 is local files. Zone 1 covers the local prefix, loopback,
// localhost names, undotted hosts and hosts with no path. Zone 2 is everything else. A
// `javascript:` text takes the zone of the address after its control character, or 1 without one.
TEST(AddressFunctionsTest, AddressZone) {
    const std::string prefix = "http://192.168.";
    const struct {
        std::string address;
        int zone;
    } cases[] = {
        {"about:blank", 3},
        {"res://ieframe.dll/x", 3},
        {"file:///home/a.htm", 0},
        {"C:\\a.htm", 0},
        {"/home/a.htm", 0},
        {"http://www.example.com/x", 2},
        {"http://192.168.1.20/x", 1},
        {"http://127.0.0.1/x", 1},
        {"http://localhost.localdomain/x", 1},
        {"http://intranet/x", 1},       // undotted host
        {"http://www.example.com", 1},  // no path after the host
        {"javascript:x\x01zhttp://www.example.com/x", 2},
        {"javascript:x\x01zhttp://192.168.1.2/x", 1},
        {"javascript:x\x01", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(F::addressZone(c.address, prefix), c.zone) << c.address;
    // Without a known local network nothing matches its prefix.
    EXPECT_EQ(F::addressZone("http://192.168.1.20/x", ""), 2);
}

TEST(AddressFunctionsTest, BareDomainRule) {
    const Mapping cases[] = {
        {"example.com", "www.example.com"},
        {"Example.COM.cn", "www.Example.COM.cn"},
        {" example.org\r\n", "www.example.org"},
        {"example.com/page", "example.com/page"},
        {"example.community", "example.community"},
        {"www.example.com", "www.example.com"},
        {"http://example.com", "http://example.com"},
        {"example.de", "example.de"},  // ends before the four characters
        {"x.d", "x.d"},
        {"example.net.", "www.example.net."},
        {".com", ".com"},
    };
    for (const auto& c : cases) EXPECT_EQ(F::bareDomain(c.in), c.out) << c.in;
}

TEST(AddressFunctionsTest, ErrorPageTarget) {
    const Mapping cases[] = {
        {"res://ieframe.dll/dnserror.htm#http://example.com/", "http://example.com/"},
        {"res://x/e.htm#file://C:\\a\\b.htm", "file:///C:/a/b.htm"},
        {"res://x/e.htm#file:///C:\\a.htm", "file:///C:/a.htm"},
        {"res://x/no-hash.htm", "res://x/no-hash.htm"},
        {"http://a/#b", "http://a/#b"},
    };
    for (const auto& c : cases) EXPECT_EQ(F::errorPageTarget(c.in), c.out) << c.in;
}

// A last segment without an extension counts as a folder, and so does an empty extension such as
// `a.`. So do a trailing slash, a share and a `shell:` name. Web addresses, bare words and empty
// text do not.
TEST(AddressFunctionsTest, LocalFolderTest) {
    const struct {
        const char* text;
        bool folder;
    } cases[] = {
        {"C:\\temp", true},
        {"C:\\temp\\a.htm", false},
        {"C:\\temp\\a.", true},
        {"/home/user", true},
        {"/home/user/a.txt", false},
        {"/usr/share/doc/x.y/", true},
        {"file:///home/", true},
        {"\\\\server\\share", true},
        {"shell:Desktop", true},
        {"http://example/", false},
        {"temp", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(F::isLocalFolder(c.text), c.folder) << c.text;
}

TEST(AddressFunctionsTest, SearchTextTest) {
    const struct {
        const char* text;
        bool search;
    } cases[] = {
        {"example", true},    {"user@example.org", true},
        {"www.a@b.c", false}, {"example.com", false},
        {"a/b", false},       {"a\\b", false},
        {"/tmp", false},      {".hidden", true},
        {"C:", false},
    };
    for (const auto& c : cases) EXPECT_EQ(F::isSearchText(c.text), c.search) << c.text;
}

// Hostile input: huge, with control characters or broken UTF-8. Nothing may crash and every
// result stays within the input's reach.
TEST(AddressFunctionsTest, HostileInputIsHandled) {
    // A host of 100 KiB, followed by fifty more path segments.
    std::string huge = "http://" + std::string(100 * 1024, 'a') + ".example.com/";
    for (int i = 0; i < 50; ++i) huge += "d/";
    const std::string inputs[] = {
        huge,
        std::string(100 * 1024, '/'),
        std::string(100 * 1024, '\\'),
        std::string("http://ex\x01\x02\x7f\r\n.com/\t/x"),
        std::string("http://\xff\xfe\xc3.example.com/\xe4\xb8"),
        std::string("\0\0\0", 3),
        std::string("javascript:\x01"),
        std::string("res://#"),
    };
    for (const std::string& input : inputs) {
        EXPECT_LE(F::parentPage(input).size(), input.size() + 8);
        EXPECT_LE(F::rootPage(input).size(), input.size() + 8);
        EXPECT_LE(F::siteName(input).size(), input.size());
        const int zone = F::addressZone(input, "http://10.0.");
        EXPECT_TRUE(zone >= 0 && zone <= 3);
        EXPECT_LE(F::bareDomain(input).size(), input.size() + 4);
        EXPECT_LE(F::errorPageTarget(input).size(), input.size() * 2);
        F::isSearchText(input);
        F::isLocalFolder(input);
    }
    EXPECT_EQ(F::rootPage(huge), "http://www.example.com/");
}

}  // namespace
}  // namespace velvane
