/*
 * Tests the proxy helpers that need no window. ProxyList reads and writes Proxy.ini, numbers proxy
 * servers and takes additions from pages. The other helpers cover text import and export,
 * rewriting addresses through a web proxy, building the network configuration, and reading the
 * desktop proxy from environment variables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IniTestFolder.h"
#include "app/settings/IniFile.h"
#include "proxy/DesktopProxyEnvironment.h"
#include "proxy/ProxyConfigBuilder.h"
#include "proxy/ProxyList.h"
#include "proxy/ProxyTextFile.h"
#include "proxy/WebProxyRewrite.h"

namespace velvane {
namespace {

std::vector<std::string> categoryNames(const ProxyList& list) {
    std::vector<std::string> names;
    for (const ProxyCategory& category : list.categories()) names.push_back(category.name);
    return names;
}

// Each test gets its own folder, and file_ names Proxy.ini inside it.
class ProxyFileTest : public ::testing::Test {
  protected:
    IniTestFolder folder_;
    std::string file_ = folder_.file("Proxy.ini");
};

TEST_F(ProxyFileTest, ReadingRulesDefaultsAndMissingRoles) {
    // Mine ends at the empty proxy3, so proxy4 is never read. Other's address is 2000 characters
    // long. [Proxy2] is missing, so reading stops there and [Proxy3] is never reached.
    IniTestFolder::put(file_,
                       "[Proxy]\r\nCategoryName=Mine\r\nproxy1=1.1.1.1:80\r\nalias1=First\r\n"
                       "proxy2=2.2.2.2:8080\r\nspeed2=5\r\nalias2=Second\r\nproxy3=\r\n"
                       "proxy4=4.4.4.4:80\r\n[Proxy1]\r\nCategoryName=Other\r\n"
                       "ProxyByPass=*.test\r\nproxy1=" +
                           std::string(2000, 'h') + "\r\n[Proxy3]\r\nCategoryName=Unreached\r\n");
    // The second argument is the bypass given to categories that have no ProxyByPass.
    const ProxyList list = ProxyList::read(file_, "<local> x.test", {});
    // Only proxy server categories: the web and translation categories join at the end.
    EXPECT_EQ(categoryNames(list),
              (std::vector<std::string>{"Mine", "Other", "Web Proxy", "Translation Proxy"}));
    const ProxyCategory& mine = list.categories()[0];
    ASSERT_EQ(mine.proxies.size(), 2u);  // stops at the first empty proxy<n>
    // An entry without a speed gets 3.
    EXPECT_EQ(mine.proxies[0].speed, 3);
    EXPECT_EQ(mine.proxies[1].speed, 5);
    EXPECT_EQ(mine.bypass, "<local> x.test");  // the setting's value when missing
    EXPECT_EQ(list.categories()[1].bypass, "*.test");
    // The 2000-character address is cut to 1023 characters.
    EXPECT_EQ(list.categories()[1].proxies[0].address.size(), 1023u);
    EXPECT_TRUE(list.categories()[2].isWebProxy());
    EXPECT_TRUE(list.categories()[3].isTranslation());

    // A missing file: the three roles, proxy servers last.
    const ProxyList empty = ProxyList::read(folder_.file("none.ini"), "<local>", {});
    EXPECT_EQ(categoryNames(empty),
              (std::vector<std::string>{"Web Proxy", "Translation Proxy", "Proxy Server"}));
    EXPECT_EQ(empty.categories()[2].bypass, "<local>");
}

TEST_F(ProxyFileTest, WriteReplacesTheFileAndReadsBackTheSame) {
    // The old file has four sections and a comment line.
    IniTestFolder::put(file_,
                       "; old\r\n[Proxy]\r\nCategoryName=A\r\n[Proxy1]\r\nCategoryName=B\r\n"
                       "[Proxy2]\r\nCategoryName=C\r\n[Proxy3]\r\nCategoryName=D\r\n");
    ProxyList list = ProxyList::read(folder_.file("none.ini"), "<local>", {});
    // Index 2 is the proxy server category and index 0 the web category.
    list.categories()[2].proxies.push_back({"Near", "10.0.0.1:3128", 4});
    list.categories()[0].proxies.push_back({"Reader", "http://web.test/?u=%s", 2});
    ASSERT_TRUE(list.write(file_));
    // Writing replaces the whole file: the list has three categories, so no [Proxy3] remains.
    EXPECT_FALSE(IniFile(file_).hasSection("Proxy3"));

    // Each category's bypass was written, so the "ignored" default never appears in what is read
    // back.
    const ProxyList back = ProxyList::read(file_, "ignored", {});
    ASSERT_EQ(categoryNames(back), categoryNames(list));
    for (std::size_t k = 0; k < list.categories().size(); ++k) {
        const ProxyCategory& a = list.categories()[k];
        const ProxyCategory& b = back.categories()[k];
        EXPECT_EQ(a.bypass, b.bypass);
        EXPECT_EQ(a.proxyType, b.proxyType);
        EXPECT_EQ(a.translation, b.translation);
        ASSERT_EQ(a.proxies.size(), b.proxies.size());
        for (std::size_t n = 0; n < a.proxies.size(); ++n) {
            EXPECT_EQ(a.proxies[n].name, b.proxies[n].name);
            EXPECT_EQ(a.proxies[n].address, b.proxies[n].address);
            EXPECT_EQ(a.proxies[n].speed, b.proxies[n].speed);
        }
    }
}

// Only proxy server categories are numbered, the web one is skipped, and "--" separators take no
// number: a1 is 0, a2 is 1 and b1 is 2. Number 3 is out of range and gives nullptr.
TEST(ProxyListTest, ProxyServersAreNumberedAcrossCategoriesSkippingSeparators) {
    ProxyList list;
    list.categories().push_back({"A", 0, 0, "", {{"a1", "1:1"}, {"--", ""}, {"a2", "2:2"}}});
    list.categories().push_back({"Web", 1, 0, "", {{"w", "http://w.test/%s"}}});
    list.categories().push_back({"B", 0, 0, "", {{"b1", "3:3"}}});
    EXPECT_EQ(list.numberProxyServers(), 3);
    const ProxyCategory* owner = nullptr;
    // The optional second argument receives the category that holds the numbered server.
    ASSERT_NE(list.proxyServerNumbered(2, &owner), nullptr);
    EXPECT_EQ(list.proxyServerNumbered(2)->name, "b1");
    EXPECT_EQ(owner->name, "B");
    EXPECT_EQ(list.proxyServerNumbered(1)->name, "a2");
    EXPECT_EQ(list.proxyServerNumbered(3), nullptr);

    // Pages add to the first proxy server category (1) or the web proxies (2), once.
    EXPECT_TRUE(list.addFromPage("9.9.9.9:80", "", 3, 1));
    // An address already in the list is refused, whatever name comes with it.
    EXPECT_FALSE(list.addFromPage("9.9.9.9:80", "again", 3, 1));
    EXPECT_TRUE(list.addFromPage("http://p.test/%s", "P", 2, 2));
    // A target other than 1 or 2 is refused.
    EXPECT_FALSE(list.addFromPage("x", "x", 3, 7));
    // An empty name is replaced by the address.
    EXPECT_EQ(list.categories()[0].proxies.back().name, "9.9.9.9:80");
    EXPECT_EQ(list.categories()[1].proxies.back().name, "P");
}

TEST(ProxyTextFileTest, ImportParsesTheFieldsAndExportReadsBack) {
    ProxyCategory category{"Imported", 0, 0, "<local>", {{"Old", "1.1.1.1:80", 5}}};
    // Each line is an address, then an optional @type, then an optional $ part that is dropped,
    // then #name and &status. Blank lines and lines without an address are skipped. An address
    // already in the category updates its entry rather than adding a new one.
    ProxyTextFile::import(
        "1.1.1.1:80#Renamed&7\r\n"
        "  \r\n"
        "2.2.2.2:1080 @SOCKS$junk#Socks\n"
        "3.3.3.3:80@HTTP&6\n"
        "@HTTP#no address\n",
        category, false);
    ASSERT_EQ(category.proxies.size(), 3u);
    EXPECT_EQ(category.proxies[0].name, "Renamed");  // the same address is updated
    EXPECT_EQ(category.proxies[0].speed, 0);         // a status other than 6 is "Invalid"
    // The SOCKS type turns into a "socks=" prefix on the address.
    EXPECT_EQ(category.proxies[1].address, "socks=2.2.2.2:1080");
    EXPECT_EQ(category.proxies[2].name, "3.3.3.3:80");
    // Status 6 leaves the speed at 3.
    EXPECT_EQ(category.proxies[2].speed, 3);

    // Export leaves the separator out.
    category.proxies.push_back({"--sep", "", 3});
    const std::string text = ProxyTextFile::exportText(category);
    // Each entry is written as address@TYPE#name with CRLF endings. The socks= prefix turns back
    // into @SOCKS, and a missing name falls back to the address.
    EXPECT_EQ(text,
              "1.1.1.1:80@HTTP#Renamed\r\n2.2.2.2:1080@SOCKS#Socks\r\n"
              "3.3.3.3:80@HTTP#3.3.3.3:80\r\n");
    ProxyCategory again{"Again", 0, 0, "", {}};
    ProxyTextFile::import(text, again, true);
    ASSERT_EQ(again.proxies.size(), 3u);
    EXPECT_EQ(again.proxies[1].address, "socks=2.2.2.2:1080");
}

TEST(WebProxyRewriteTest, RewritesOnlyWebAddressesNotYetThroughTheProxy) {
    struct Case {
        const char* address;
        const char* webProxy;
        const char* rewritten;  // nullptr: left alone
    };
    const Case cases[] = {
        {"http://a.test/p?x=1", "http://p.test/?u=%s",
         "http://p.test/?u=http%3A%2F%2Fa.test%2Fp?x=1"},
        {"https://a.test/", "http://p.test/go/%S", "http://p.test/go/https://a.test/"},
        {"www.a.test/", "http://p.test/fetch?", "http://p.test/fetch?http://www.a.test/"},
        {"http://p.test/?u=http%3A%2F%2Fa.test", "http://p.test/?u=%s", nullptr},
        {"http://p.test/fetch?http://a.test/", "http://p.test/fetch?", nullptr},
        {"file:///tmp/a.html", "http://p.test/?u=%s", nullptr},
        {"about:blank", "http://p.test/?u=%s", nullptr},
        {"HTTP://a.test/", "http://p.test/?u=%s", nullptr},
        {"http://a.test/", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto result = rewriteThroughWebProxy(c.address, c.webProxy);
        if (c.rewritten) {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(*result, c.rewritten);
        } else {
            EXPECT_FALSE(result.has_value());
        }
    }
}

TEST(ProxyConfigTest, AddressesAndBypassListsBecomeWhatTheEngineTakes) {
    const auto plain =
        ProxyConfigBuilder::custom("10.0.0.1:3128", "<local> *.corp.test 10.0.0.0/8");
    EXPECT_EQ(plain.mode, NetworkProxyConfig::Mode::Custom);
    EXPECT_EQ(plain.defaultProxy, "http://10.0.0.1:3128");
    EXPECT_EQ(plain.ignoreHosts, (std::vector<std::string>{"localhost", "127.0.0.0/8", "::1",
                                                           "*.corp.test", "10.0.0.0/8"}));

    const auto perScheme =
        ProxyConfigBuilder::custom("http=h.test:80;https=s.test:443;socks=k.test:1080", "");
    EXPECT_EQ(perScheme.defaultProxy, "socks://k.test:1080");
    EXPECT_EQ(perScheme.schemeProxies,
              (std::vector<std::pair<std::string, std::string>>{{"http", "http://h.test:80"},
                                                                {"https", "http://s.test:443"}}));
    EXPECT_TRUE(perScheme.ignoreHosts.empty());
}

TEST(DesktopProxyTest, EnvironmentVariablesGiveTheDesktopProxy) {
    struct Case {
        const char* http;
        const char* https;
        const char* noProxy;
        const char* address;
        const char* bypass;
    };
    // User info and a trailing slash are removed, and no_proxy is split on commas with
    // ".corp.test" becoming "*.corp.test". Equal http and https values give a single address, and
    // different ones give a per-scheme string. With no address, the source is None.
    const Case cases[] = {
        {"", "", "", "", ""},
        {"http://user@proxy.test:3128/", "", "localhost,.corp.test", "proxy.test:3128",
         "localhost *.corp.test"},
        {"proxy.test:3128", "http://proxy.test:3128", "", "proxy.test:3128", ""},
        {"a.test:1", "b.test:2", "", "http=a.test:1;https=b.test:2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The lookup returns an empty string for any variable the case does not set.
        const DesktopProxy proxy = desktopProxyFromEnvironment([&c](const char* name) {
            const std::string n = name;
            if (n == "http_proxy") return std::string(c.http);
            if (n == "https_proxy") return std::string(c.https);
            if (n == "no_proxy") return std::string(c.noProxy);
            return std::string();
        });
        EXPECT_EQ(proxy.address, c.address);
        EXPECT_EQ(proxy.bypass, c.bypass);
        EXPECT_EQ(proxy.source,
                  *c.address ? DesktopProxy::Source::Environment : DesktopProxy::Source::None);
    }
}

}  // namespace
}  // namespace velvane
