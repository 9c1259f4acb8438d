/*
 * HomePage turns a search engine's address template into an HTML search form, fills a page
 * template with HTML-escaped texts, and gives the home page's file path and its file: address.
 * formFor returns nothing when the template cannot become a simple form, and fill then leaves the
 * search spot empty.
 */
#include "app/HomePage.h"

#include <gtest/gtest.h>

namespace velvane {
namespace {

TEST(HomePageTest, SearchFormFromTheEnginesAddress) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        std::string urlTemplate;
        bool fits;
        std::string action;
        std::string field;
        Fields hidden;
    };
    // %u or %s must be the whole value of one query field. Other query fields become hidden inputs
    // with %20 and + decoded, so "a%20b+c" becomes "a b c". Surrounding spaces are dropped, only
    // the part before "|" is used, and the fragment is cut off.
    const Case cases[] = {
        {"https://duckduckgo.com/?q=%u", true, "https://duckduckgo.com/", "q", {}},
        {"http://s.test/find?lang=de&text=%s&x=a%20b+c",
         true,
         "http://s.test/find",
         "text",
         {{"lang", "de"}, {"x", "a b c"}}},
        {" https://a.test/?q=%u|https://b.test/?q=%u ", true, "https://a.test/", "q", {}},
        {"https://a.test/?q=%u#top", true, "https://a.test/", "q", {}},
        {"https://a.test/search/%u", false, "", "", {}},   // keyword in the path
        {"https://a.test/?q=site:%u", false, "", "", {}},  // keyword inside other text
        {"https://a.test/?q=%u&again=%u", false, "", "", {}},
        {"javascript:alert(1)?q=%u", false, "", "", {}},  // only web addresses
        {"https://a.test/?q=x", false, "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.urlTemplate);
        const auto form = HomePage::formFor("Engine", c.urlTemplate);
        ASSERT_EQ(form.has_value(), c.fits);
        if (!form) continue;
        EXPECT_EQ(form->action, c.action);
        EXPECT_EQ(form->field, c.field);
        EXPECT_EQ(form->hidden, c.hidden);
    }
}

// Every field is HTML-escaped, so none of the angle brackets or quotes survive as markup. {{lang}}
// becomes "en" and {{title}} becomes "Home Page".
TEST(HomePageTest, FilledTextsAreEscaped) {
    HomePage::SearchForm form;
    form.engineName = "<b>\"Evil\"</b>";
    form.action = "https://a.test/?\"><script>";
    form.field = "q\"";
    form.hidden = {{"a\"", "<x>"}};
    const std::string page =
        HomePage::fill("<html lang=\"{{lang}}\"><title>{{title}}</title>{{search}}</html>", form);
    EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_NE(page.find("&lt;b&gt;&quot;Evil&quot;&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(page.find("<html lang=\"en\"><title>Home Page</title><form"), std::string::npos);
    // Without a usable engine there is no form at all.
    EXPECT_EQ(HomePage::fill("<body>{{search}}</body>", std::nullopt), "<body></body>");
}

TEST(HomePageTest, AddressOfThePageInTheUserFolder) {
    // The file path keeps the space and "#" as they are, while the address encodes them as %20 and
    // %23.
    AppPaths paths = AppPaths::forProgramFolder("/opt/my browser/", "/home/u/data #1/");
    EXPECT_EQ(HomePage::file(paths), "/home/u/data #1/User/Home.htm");
    EXPECT_EQ(HomePage::address(paths), "file:///home/u/data%20%231/User/Home.htm");
}

}  // namespace
}  // namespace velvane
