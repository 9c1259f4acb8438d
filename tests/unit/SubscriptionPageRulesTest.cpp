// What the program applies of the subscriptions itself: the popup rules at a popup's first
// navigation, and the element-hiding sheets on every page.
#include <gtest/gtest.h>

#include "AdFilterFixture.h"
#include "CompiledRules.h"

namespace velvane {
namespace {

class SubscriptionPageRulesTest : public AdFilterFixture {
  protected:
    SubscriptionPageRulesTest() {
        // These switches are set before the subscription image is handed over, so every test
        // starts with popup killing, the list-window check and the URL filter on.
        settings_.killPop = 1;
        settings_.killListWin = 1;
        settings_.useUrlFilter = 1;
        // The image holds two popup rules (a block on pop.test and an exception for /welcome), one
        // plain network rule, two generic hiding selectors, one site selector for shop.test, a
        // site exception for .sponsor on news.test, and page exceptions that switch all hiding off
        // on quiet.test and only generic hiding off on plain.test.
        filters().setSubscriptionImage(compileRules({
            "||pop.test^$popup",
            "@@||pop.test/welcome$popup",
            "||loads.test^",
            "##.banner",
            "##.sponsor",
            "shop.test##.deal",
            "news.test#@#.sponsor",
            "@@||quiet.test^$elemhide",
            "@@||plain.test^$generichide",
        }));
    }

    // A hidden window the page at opener opened, before its first navigation.
    CFixedHtmlView& popupFrom(const std::string& opener) {
        CFixedHtmlView& source = openPage(opener)->view();
        NewWindowInfo info;
        settings_.killAutoWin = 0;  // every window a page asks for opens
        // newWindow fills info; a window that is not cancelled is handed back through info.adopt,
        // which windowOf then resolves to the hidden window.
        popup().newWindow(source, info);
        EXPECT_FALSE(info.cancel);
        return wm().windowOf(*info.adopt)->view();
    }

    // The sheet is read from the view's engine at each call, so it reflects the filter state at
    // that moment even without a new navigation.
    static std::string generic(CFixedHtmlView& view) {
        return engineOf(view).userStyle(UserStyle::HideGeneric);
    }
    static std::string site(CFixedHtmlView& view) {
        return engineOf(view).userStyle(UserStyle::HideSite);
    }
};

// $popup rules act only on windows a page opened, and they are checked when the popup makes its
// first navigation.
TEST_F(SubscriptionPageRulesTest, PopupRulesCloseWindowsPagesOpen) {
    filters().lists().setPopupLists({}, {"http://pop.test/kept*"});
    const struct {
        const char* address;
        bool fromPage;
        bool blocked;
    } cases[] = {
        {"http://pop.test/offer", true, true},    {"http://www.pop.test/offer", true, true},
        {"http://pop.test/welcome", true, false},  // excepted
        {"http://pop.test/kept", true, false},     // the user's own unfilter list wins
        {"http://loads.test/x", true, false},      // a rule without $popup leaves windows alone
        {"http://pop.test/offer", false, false},   // the user's own window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Every case gets a fresh view; the last case uses openPage so the window is the user's
        // own and no popup rule may close it.
        CFixedHtmlView& view = c.fromPage ? popupFrom("opener") : openPage("typed")->view();
        // listCheck reports whether the address is blocked, and a blocked popup must also start
        // closing its own navigation.
        EXPECT_EQ(popup().listCheck(view, c.address, true), c.blocked);
        EXPECT_EQ(view.nav.closing(), c.blocked);
    }
    // Running the queued work lets the blocked popup's address reach the output collector.
    run();
    EXPECT_NE(outputCollector().find("http://pop.test/offer"), std::string::npos);
}

TEST_F(SubscriptionPageRulesTest, PagesTakeTheSheetsOfTheirSite) {
    const struct {
        const char* address;
        bool withGeneric;
        const char* siteHas;
        const char* siteHasNot;
    } cases[] = {
        {"http://other.test/", true, "", ".deal"},
        {"http://www.shop.test/", true, ".deal{display:none!important}", ".banner"},
        // The excepted generic rule leaves the shared sheet and comes back on other sites only.
        {"http://news.test/", true, "", ".sponsor"},
        {"http://plain.test/", false, "", ".banner"},
        {"http://quiet.test/", false, "", ".deal"},
        {"about:blank", false, "", ".deal"},
    };
    CFixedHtmlView& view = openPage("page")->view();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        view.navigate(c.address);
        run();
        EXPECT_EQ(generic(view).find(".banner{display:none!important}") != std::string::npos,
                  c.withGeneric);
        // find("") returns 0, so an empty siteHas makes this check pass for any sheet.
        EXPECT_NE(site(view).find(c.siteHas), std::string::npos);
        EXPECT_EQ(site(view).find(c.siteHasNot), std::string::npos);
    }
    // .sponsor has an exception on news.test, so it is moved out of the generic sheet and into the
    // site sheet of every other site.
    view.navigate("http://other.test/");
    run();
    EXPECT_NE(site(view).find(".sponsor"), std::string::npos);
    EXPECT_EQ(generic(view).find(".sponsor"), std::string::npos);
}

TEST_F(SubscriptionPageRulesTest, SheetsFollowTheContentFilterAndTheImage) {
    CFixedHtmlView& view = openPage("page")->view();
    view.navigate("http://shop.test/");
    run();
    // Asserted first so that the emptiness checks below show the toggle clearing a sheet that was
    // filled.
    ASSERT_FALSE(site(view).empty());

    filters().toggleContentFilter();  // off
    // Both sheets empty at once, with no run() between the toggle and the reads.
    EXPECT_TRUE(generic(view).empty());
    EXPECT_TRUE(site(view).empty());
    filters().toggleContentFilter();  // on again
    EXPECT_FALSE(generic(view).empty());
    EXPECT_NE(site(view).find(".deal"), std::string::npos);

    // A new image without generic rules leaves the generic sheet empty, and the site sheet is
    // exactly one line: the selector, the hiding declaration, then a newline.
    filters().setSubscriptionImage(compileRules({"shop.test##.other"}));
    EXPECT_TRUE(generic(view).empty());
    EXPECT_EQ(site(view), ".other{display:none!important}\n");
    // With no image at all the view gets no site sheet.
    filters().setSubscriptionImage(nullptr);
    EXPECT_TRUE(site(view).empty());
}

}  // namespace
}  // namespace velvane
