/*
 * Tests the whole_content helpers used to save a page with its resources. baseAddress and siteRoot
 * split the page address into its folder and its scheme plus host, and every later call takes
 * those two values. resolve turns a reference into an absolute address, resourceAddresses scans
 * HTML for the resources to copy, and rewrite points the copied references at a local folder.
 * resourceFileName picks the name a resource is saved under.
 */
#include "pagedata/WholeContent.h"

#include <gtest/gtest.h>

namespace velvane {
namespace {

using namespace whole_content;

constexpr const char* kPage = "http://site.test/a/b/page.htm";

TEST(WholeContentTest, ReferencesResolveAgainstThePage) {
    const std::string base = baseAddress(kPage);
    const std::string root = siteRoot(kPage);
    EXPECT_EQ(base, "http://site.test/a/b/");
    EXPECT_EQ(root, "http://site.test");
    struct Case {
        const char* value;
        const char* resolved;
    };
    // Each row is traced against base ".../a/b/": "/img/x.png" is joined to the root, "./" and a
    // bare name stay in the base folder, and "//cdn.test" keeps the page's http scheme.
    const Case cases[] = {
        {"http://other.test/x.png", "http://other.test/x.png"},
        {"/img/x.png", "http://site.test/img/x.png"},
        {"../x.png", "http://site.test/a/x.png"},  // one level up, never more
        {"./x.png", "http://site.test/a/b/x.png"},
        {"x.png", "http://site.test/a/b/x.png"},
        {"//cdn.test/x.png", "http://cdn.test/x.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolve(c.value, base, root), c.resolved) << c.value;
    EXPECT_EQ(resolve("../x.png", "http://site.test/", "http://site.test"),
              "http://site.test/x.png");
}

TEST(WholeContentTest, ScannerFindsResourcesAndSkipsComments) {
    // Tag names match in any case ("LINK"), and values may be unquoted or have spaces around "=".
    // The icon link, the img inside the HTML comment and the text "a < b" add nothing. The img's
    // second reference to s.css adds no second entry, so the expected list keeps first-seen order
    // without duplicates.
    const std::string html =
        "<html><head><LINK rel=stylesheet href='s.css'><link rel=icon href=\"i.ico\">"
        "<script src=\"js/app.js\"></script></head>\n"
        "<body background=bg.gif><!-- <img src=\"hidden.png\"> -->"
        "<table background = \"t.png\"><tr><td>a < b</td></tr></table>"
        "<img src=\"s.css\"><input type=image src=/btn.png></body></html>";
    const auto addresses = resourceAddresses(html, baseAddress(kPage), siteRoot(kPage));
    const std::vector<std::string> expected = {
        "http://site.test/a/b/s.css",  "http://site.test/a/b/js/app.js",
        "http://site.test/a/b/bg.gif", "http://site.test/a/b/t.png",
        "http://site.test/btn.png",
    };
    EXPECT_EQ(addresses, expected);
}

TEST(WholeContentTest, RewritePointsCopiedReferencesIntoTheFolder) {
    // Only references with an entry in the files map change. They are rewritten in double quotes
    // under the folder name, while missing.png keeps its form. CRLF becomes LF, and a comment
    // naming the base address is put first.
    const std::string html =
        "<p>x</p>\r\n<img alt=a src='pic.png' width=3><img src=\"missing.png\">"
        "<link href=s.css rel=stylesheet>";
    const std::map<std::string, std::string> files = {{"http://site.test/a/b/pic.png", "pic.png"},
                                                      {"http://site.test/a/b/s.css", "s.css"}};
    const std::string out = rewrite(html, baseAddress(kPage), siteRoot(kPage), files, "page_files");
    EXPECT_EQ(out,
              "<!--Download from http://site.test/a/b/ -->\n<p>x</p>\n"
              "<img alt=a src=\"page_files/pic.png\" width=3><img src=\"missing.png\">"
              "<link href=\"page_files/s.css\" rel=stylesheet>");
}

TEST(WholeContentTest, ResourceFileNames) {
    // The query and fragment are cut off and percent escapes are decoded. An address ending in a
    // slash gives an empty name.
    EXPECT_EQ(resourceFileName("http://s.test/a/pic.png?v=2#top"), "pic.png");
    EXPECT_EQ(resourceFileName("http://s.test/a/my%20pic.png"), "my pic.png");
    EXPECT_EQ(resourceFileName("http://s.test/a/"), "");
}

}  // namespace
}  // namespace velvane
