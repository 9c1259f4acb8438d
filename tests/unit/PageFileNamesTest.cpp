/*
 * Tests the page_names helpers that turn a page's address and title into save locations: a folder
 * name for each site, a file name with a fitting extension, a title cut to length without
 * splitting a UTF-8 character, and a path numbered to avoid existing files. Only the numbering
 * test touches the disk, through a temporary IniTestFolder.
 */
#include "pagedata/PageFileNames.h"

#include <gtest/gtest.h>

#include "IniTestFolder.h"

namespace velvane {
namespace {

using namespace page_names;

// Hosts are lowercased: three labels give the middle one, two give the last, a numeric host keeps
// its port after "_", a file address gives its first folder, and backslashes count as slashes.
TEST(PageFileNamesTest, SiteFolderNames) {
    struct Case {
        const char* url;
        const char* folder;
    };
    const Case cases[] = {
        {"http://www.example.com/a/b.htm", "example"},  // three labels: the middle one
        {"https://example.com/", "com"},                // two labels: the last one
        {"HTTP://News.Site.ORG", "site"},
        {"http://127.0.0.1:8080/x", "127.0.0.1_8080"},  // numeric host stays whole
        {"http://localhost/", "localhost"},
        {"file:///home/user/page.htm", "home"},
        {"http:\\\\www.back.net\\p", "back"},
    };
    for (const Case& c : cases) EXPECT_EQ(siteFolderName(c.url), c.folder) << c.url;
}

// The title names the file only when byTitle is set and the title is not empty. A query after a
// file name is dropped, forbidden characters become "_", an unknown extension such as .pdf becomes
// .htm, and a title that is an address gives its last part.
TEST(PageFileNamesTest, PageFileNameFromAddressAndTitle) {
    struct Case {
        const char* url;
        const char* title;
        bool byTitle;
        const char* expected;
    };
    const std::string longTitle(230, 'x');
    const Case cases[] = {
        {"http://a.com/dir/page.html", "", true, "page.html"},
        {"http://a.com/dir/", "", true, "dir.htm"},  // a folder: its name
        {"http://a.com/index.php?id=3&x=y", "", true, "index.htm"},
        {"http://a.com/pic.JPG", "", true, "pic.jpg"},
        {"http://a.com/doc.pdf", "", true, "doc.htm"},
        {"http://a.com/p.htm", "News: A/B?", true, "News_ A_B_.htm"},
        {"http://a.com/p.htm", "News", false, "p.htm"},
        {"http://a.com/p.htm", "Report.htm", true, "Report.htm"},  // no doubled extension
        {"http://a.com/p.htm", "http://a.com/x/named", true, "named.htm"},
        {"http://a.com/p.htm", "about:blank", true, "about_blank.htm"},
        {"http://a.com/p.htm", "C:\\", true, "C__.htm"},
        {"http://a.com/p.htm", "\\/:*?\"<>|", true, "_________.htm"},  // forbidden only
        {"http://a.com/?q=1", "", true, "_q=1.htm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageFileName(c.url, c.title, c.byTitle).full(), c.expected)
            << c.url << " / " << c.title;

    // A title of 230 characters is cut to 220, with "_" marking the cut.
    const std::string cut = pageFileName("http://a.com/", longTitle, true).name;
    EXPECT_EQ(cut, std::string(220, 'x') + "_");
}

TEST(PageFileNamesTest, LongUtf8TitleIsNeverCutInsideACharacter) {
    // "ä" is two bytes: 219 bytes of "a" put the 220th byte in the middle of one.
    const std::string title = std::string(219, 'a') + "\xC3\xA4\xC3\xA4";
    const std::string name = nameFromTitle(title);
    EXPECT_EQ(name, std::string(219, 'a') + "_");
    const std::string threeByte = std::string(218, 'b') + "\xE2\x82\xAC" + "tail";
    EXPECT_EQ(nameFromTitle(threeByte), std::string(218, 'b') + "_");
}

// A free name comes back as it is, and a taken one gets the next free [n] before the extension;
// the one-argument form splits off the extension itself, giving page[2] once page and page[1]
// exist.
TEST(PageFileNamesTest, UniquePathNumbersCollisionsBeforeTheExtension) {
    IniTestFolder folder;
    const std::string base = folder.path() + "/";
    EXPECT_EQ(uniquePath(base, "page", ".htm"), base + "page.htm");
    IniTestFolder::put(base + "page.htm", "1");
    EXPECT_EQ(uniquePath(base, "page", ".htm"), base + "page[1].htm");
    IniTestFolder::put(base + "page[1].htm", "2");
    EXPECT_EQ(uniquePath(base + "page.htm"), base + "page[2].htm");
    EXPECT_EQ(dayFolderName(2008, 8, 28), "2008_08_28");
}

}  // namespace
}  // namespace velvane
