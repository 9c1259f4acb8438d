#include "engine/UrlFixup.h"

#include <gtest/gtest.h>

namespace velvane {
namespace {

struct FixupCase {
    const char* typed;
    const char* loaded;
};

TEST(UrlFixupTest, GivesEachKindOfAddressTheSchemeItsUserMeant) {
    const FixupCase cases[] = {
        // host:port and bare hosts are web addresses
        {"127.0.0.1:8080/x", "http://127.0.0.1:8080/x"},
        {"localhost:8080", "http://localhost:8080"},
        {"localhost:8080?q=1", "http://localhost:8080?q=1"},
        {"example.org", "http://example.org"},
        {"example.org:81#top", "http://example.org:81#top"},
        {"www.example.org/a b", "http://www.example.org/a b"},
        {"[::1]:8080/", "http://[::1]:8080/"},
        {"//example.org/x", "http://example.org/x"},
        // addresses with a scheme stay as they are
        {"about:blank", "about:blank"},
        {"https://example.org/", "https://example.org/"},
        {"file:///tmp/a.html", "file:///tmp/a.html"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {"javascript:void(0)", "javascript:void(0)"},
        {"view-source:http://x/", "view-source:http://x/"},
        // local paths become file addresses, with what cannot stand in a URL encoded
        {"/tmp/a.html", "file:///tmp/a.html"},
        {"/tmp/my page#1?.html", "file:///tmp/my%20page%231%3F.html"},
        {"/tmp/100%.html", "file:///tmp/100%25.html"},
        {"/tmp/\xC3\xA9t\xC3\xA9.html", "file:///tmp/%C3%A9t%C3%A9.html"},
        // blanks around typed text do not count; nothing typed stays nothing
        {"  example.org \r\n", "http://example.org"},
        {"   ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlFixup::apply(c.typed), c.loaded) << c.typed;
}

}  // namespace
}  // namespace velvane
