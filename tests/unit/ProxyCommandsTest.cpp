/*
 * Drives CProxy through the frame's commands and menus while a fake network proxy records every
 * configuration applied to it. The fixture writes a Proxy.ini with two proxy server categories,
 * one web proxy category and one translation proxy category. proxy() attaches the fake, loads and
 * starts up only on its first call, so a test can set the desktop proxy or settings_ before that.
 * Building the proxy server menu numbers the servers, so tests build it before sending
 * ProxyServerBase commands. Results are read from settings_, from the last applied configuration
 * and from the check state of commands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowManagerFixture.h"
#include "engine/CExternalObject.h"
#include "engine/HostInterface.h"
#include "fake/FakePageEngine.h"
#include "proxy/CProxy.h"
#include "ui/CommandIds.h"
#include "ui/MenuLayouts.h"

namespace velvane {
namespace {

// Stores each configuration passed to apply() in `applied` and answers with `accept`, so a test
// can make the network refuse a setting; desktopProxy() returns whatever the test put in
// `desktop`.
class FakeNetworkProxy : public INetworkProxy {
  public:
    bool apply(const NetworkProxyConfig& config) override {
        applied.push_back(config);
        return accept;
    }
    DesktopProxy desktopProxy() override { return desktop; }
    // Reports no settings program, and openSettings ignores its callback.
    bool hasSettingsProgram() const override { return false; }
    void openSettings(std::function<void()>) override {}

    std::vector<NetworkProxyConfig> applied;
    DesktopProxy desktop;
    bool accept = true;
};

class ProxyCommandsTest : public WindowManagerFixture {
  protected:
    ProxyCommandsTest() {
        // Near holds One, a "--" separator and Three, which has speed 5; Far holds Four. Numbering
        // across categories skips the separator: One is 0, Three is 1 and Four is 2. The web
        // category's entry uses %s, and the translation entry uses %S.
        IniTestFolder::put(paths_.userFolder + "Proxy.ini",
                           "[Proxy]\r\nCategoryName=Near\r\nProxyByPass=<local>\r\n"
                           "proxy1=10.0.0.1:3128\r\nalias1=One\r\nproxy2=10.0.0.2:8080\r\n"
                           "alias2=--\r\nproxy3=10.0.0.3:80\r\nalias3=Three\r\nspeed3=5\r\n"
                           "[Proxy1]\r\nCategoryName=Far\r\nProxyByPass=*.far.test\r\n"
                           "proxy1=10.1.0.1:3128\r\nalias1=Four\r\n"
                           "[Proxy2]\r\nCategoryName=Web Proxy\r\nProxyType=1\r\n"
                           "proxy1=http://web.test/?u=%s\r\nalias1=Reader\r\n"
                           "[Proxy3]\r\nCategoryName=Translation Proxy\r\nProxyType=1\r\n"
                           "Translation=1\r\nproxy1=http://tr.test/%S\r\nalias1=Tr\r\n");
    }
    // setNetwork comes before load and startUp so that the configuration startUp applies is
    // recorded by the fake.
    CProxy& proxy() {
        if (!started_) {
            frame().proxy().setNetwork(&network_);
            frame().proxy().load();
            frame().proxy().startUp();
            started_ = true;
        }
        return frame().proxy();
    }
    // Needs at least one recorded apply; proxy() supplies one, because start-up applies a
    // configuration even when the proxy is disabled.
    const NetworkProxyConfig& last() { return network_.applied.back(); }
    // Assumes the view's engine is a FakePageEngine, so the test can inspect navigations and clear
    // the records.
    FakePageEngine& engine(CChildFrame* window) {
        return static_cast<FakePageEngine&>(window->view().engine());
    }

    FakeNetworkProxy network_;
    bool started_ = false;
};

// The proxy server menu has six items: Set Proxy first, the desktop proxy third, and one submenu
// per proxy server category at positions 4 and 5. The web menu has five items, with the first web
// proxy at 2 and the first translation proxy at 4.
TEST_F(ProxyCommandsTest, TheServerMenuNumbersProxiesAcrossCategoriesWithSpeeds) {
    network_.desktop = {DesktopProxy::Source::Environment, "desk.test:3128", "localhost"};
    proxy();
    const auto menu = frame().submenuItems(menu_marker::ProxyServers);
    ASSERT_EQ(menu.size(), 6u);
    EXPECT_EQ(menu[0].id, cmd::SetProxy);
    EXPECT_EQ(menu[2].id, cmd::UsePlatformProxy);
    // The caption carries the desktop proxy's address and the source it came from.
    EXPECT_EQ(menu[2].caption, "IE Proxy Server(desk.test:3128) - environment");
    // Two proxy server categories: a submenu each.
    ASSERT_EQ(menu[4].kind, MenuItem::Kind::Submenu);
    EXPECT_EQ(menu[4].caption, "Near");
    ASSERT_EQ(menu[4].children.size(), 3u);
    EXPECT_EQ(menu[4].children[0].id, cmd::ProxyServerBase + 0);
    // An entry without a speed is shown as Normal; Three, with speed 5, is shown as Faster.
    EXPECT_EQ(menu[4].children[0].caption, "One(Normal)");
    EXPECT_EQ(menu[4].children[1].kind, MenuItem::Kind::Separator);
    EXPECT_EQ(menu[4].children[2].caption, "Three(Faster)");
    // Far's first entry is number 2, not 3, because Near's separator takes no number.
    EXPECT_EQ(menu[5].children[0].id, cmd::ProxyServerBase + 2);

    const auto web = frame().submenuItems(menu_marker::WebProxies);
    ASSERT_EQ(web.size(), 5u);
    EXPECT_EQ(web[2].id, cmd::WebProxyBase);
    EXPECT_EQ(web[4].id, cmd::TranslationProxyBase);
}

TEST_F(ProxyCommandsTest, ChoosingTheCurrentProxyAgainSwitchesItOffAndOnAgain) {
    proxy();
    EXPECT_EQ(last().mode, NetworkProxyConfig::Mode::NoProxy);  // applied at start, disabled
    frame().submenuItems(menu_marker::ProxyServers);            // the menu numbers the proxies
    command(cmd::ProxyServerBase + 2);
    EXPECT_EQ(settings_.enableProxy, 1);
    EXPECT_EQ(settings_.currentProxyName, "Four");
    EXPECT_EQ(last().defaultProxy, "http://10.1.0.1:3128");
    EXPECT_EQ(last().ignoreHosts, std::vector<std::string>{"*.far.test"});
    EXPECT_TRUE(frame().commands().isChecked(cmd::ProxyServerBase + 2));

    // Choosing the current proxy while it is on switches it off, and choosing it again switches it
    // back on with a custom configuration.
    command(cmd::ProxyServerBase + 2);
    EXPECT_EQ(settings_.enableProxy, 0);
    EXPECT_EQ(last().mode, NetworkProxyConfig::Mode::NoProxy);
    command(cmd::ProxyServerBase + 2);
    EXPECT_EQ(settings_.enableProxy, 1);
    EXPECT_EQ(last().mode, NetworkProxyConfig::Mode::Custom);

    // EnableProxy acts as a toggle and also clears its own check mark.
    command(cmd::EnableProxy);
    EXPECT_EQ(settings_.enableProxy, 0);
    EXPECT_FALSE(frame().commands().isChecked(cmd::EnableProxy));
}

// enableProxy is set before start-up while no proxy is chosen, so the desktop proxy becomes the
// current one under its fixed name.
TEST_F(ProxyCommandsTest, TheDesktopProxyStandsInWhenNothingIsChosen) {
    settings_.enableProxy = 1;
    network_.desktop = {DesktopProxy::Source::Environment, "desk.test:3128", "<local>"};
    proxy();
    EXPECT_EQ(settings_.currentProxy, "desk.test:3128");
    EXPECT_EQ(settings_.currentProxyName, "IE Proxy Server");
    EXPECT_EQ(last().defaultProxy, "http://desk.test:3128");
    EXPECT_TRUE(frame().commands().isChecked(cmd::UsePlatformProxy));
    command(cmd::UsePlatformProxy);  // the second time switches it off
    EXPECT_EQ(settings_.enableProxy, 0);
}

TEST_F(ProxyCommandsTest, EnablingWithoutAnyProxyAndUsingAnEmptyDesktopProxyBothSaySo) {
    settings_.enableProxy = 1;
    // Prepares an OK answer for the box with this text, which start-up shows when the proxy is
    // enabled but none is chosen.
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "Please select a proxy server");
    proxy();
    EXPECT_EQ(settings_.enableProxy, 0);

    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "IE proxy server is empty");
    // The default desktop proxy has no address, so choosing it shows a message and leaves the
    // proxy off.
    command(cmd::UsePlatformProxy);
    EXPECT_EQ(settings_.enableProxy, 0);
}

TEST_F(ProxyCommandsTest, ARefusedSettingIsReportedAndTheChoiceKept) {
    proxy();
    frame().submenuItems(menu_marker::ProxyServers);
    // From here on, the fake network refuses every setting.
    network_.accept = false;
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "Fail to set proxy server");
    command(cmd::ProxyServerBase + 0);
    // Even after the refusal, the chosen address stays current and the proxy stays enabled.
    EXPECT_EQ(settings_.currentProxy, "10.0.0.1:3128");
    EXPECT_EQ(settings_.enableProxy, 1);
}

TEST_F(ProxyCommandsTest, WebProxyRewritesTheViewsNavigationsUntilSwitchedOff) {
    proxy();
    CChildFrame* page = openPage("a", true);
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "Please select a proxy before enable");
    // No web proxy is chosen yet, so enabling shows a message and the view stays unproxied.
    command(cmd::EnableWebProxy);
    EXPECT_FALSE(page->view().webProxyOn);

    // With the origin set to the web proxy button, choosing a web proxy applies it to the current
    // view and reloads the page.
    proxy().setWebMenuOrigin(CProxy::WebMenuOrigin::WebProxyButton);
    engine(page).clearRecords();
    command(cmd::WebProxyBase);
    EXPECT_TRUE(page->view().webProxyOn);
    EXPECT_EQ(settings_.defaultWebProxy, "http://web.test/?u=%s");
    // The page reloads through the proxy.
    ASSERT_EQ(engine(page).navigations().size(), 1u);
    // With %s, the page address is percent-encoded before it goes into the proxy template.
    EXPECT_EQ(engine(page).navigations()[0].url, "http://web.test/?u=http%3A%2F%2Fsite.test%2Fa");
    EXPECT_TRUE(frame().commands().isChecked(cmd::WebProxyBase));
    // The page keeps the address asked for once the engine is at the proxied one.
    ASSERT_EQ(engine(page).locationUrl(), "http://web.test/?u=http%3A%2F%2Fsite.test%2Fa");
    EXPECT_EQ(page->view().location(), url("a"));
    EXPECT_EQ(page->view().nav.requestedAddress(), url("a"));

    // A window opened from this page takes the web proxy over.
    CChildFrame* child = wm().open({.url = url("c"), .source = &page->view()});
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->view().webProxyOn);
    EXPECT_EQ(engine(child).navigations().back().url,
              "http://web.test/?u=http%3A%2F%2Fsite.test%2Fc");

    command(cmd::WebProxyBase);  // the same proxy again: off
    EXPECT_FALSE(page->view().webProxyOn);
    engine(page).clearRecords();
    page->view().navigate(url("b"));
    EXPECT_EQ(engine(page).navigations().back().url, url("b"));
}

// With the Go button as the origin, the translation proxy is applied only to the address the
// addressGo hook navigates to. %S inserts that address unencoded, and the view's web proxy stays
// off.
TEST_F(ProxyCommandsTest, AProxyChosenFromGoTakesOnlyTheTypedAddress) {
    proxy();
    CChildFrame* page = openPage("a", true);
    std::vector<std::string> typed;
    proxy().hooks.addressGo = [&] {
        page->view().navigate(url("typed"));
        typed.push_back(engine(page).navigations().back().url);
    };
    proxy().setWebMenuOrigin(CProxy::WebMenuOrigin::GoButton);
    command(cmd::TranslationProxyBase);
    EXPECT_EQ(typed, std::vector<std::string>{"http://tr.test/http://site.test/typed"});
    EXPECT_FALSE(page->view().webProxyOn);
}

// A page can add a proxy once; the same address again is refused. proxiesChanged requests a
// settings save, and listSaveTask gives a task only while the list has unsaved changes. Running
// the task writes the file and clears the pending change.
TEST_F(ProxyCommandsTest, PagesAddProxiesAndTheListIsWrittenOnceChanged) {
    proxy();
    bool saveRequested = false;
    proxy().hooks.requestSettingsSave = [&] { saveRequested = true; };
    EXPECT_FALSE(proxy().listSaveTask());
    auto& external = frame().host().external().hooks();
    ASSERT_TRUE(external.addProxy);
    EXPECT_TRUE(external.addProxy("10.9.9.9:80", "Page", 4, 1));
    EXPECT_FALSE(external.addProxy("10.9.9.9:80", "Page", 4, 1));
    external.proxiesChanged();
    EXPECT_TRUE(saveRequested);
    auto task = proxy().listSaveTask();
    ASSERT_TRUE(task);
    task();
    EXPECT_FALSE(proxy().listSaveTask());
    const ProxyList back =
        ProxyList::read(paths_.userFolder + "Proxy.ini", "<local>", ProxyCategoryNames{});
    EXPECT_EQ(back.categories()[0].proxies.back().address, "10.9.9.9:80");
}

TEST_F(ProxyCommandsTest, SetProxyOkTakesTheChosenServerWithItsCategorysBypassAndTheWebProxy) {
    proxy();
    CChildFrame* page = openPage("a", true);
    EXPECT_FALSE(frame().commands().isEnabled(cmd::SetProxy));
    bool opened = false;
    proxy().dialogs.setProxy = [&](SetProxyDialogModel& model) {
        opened = true;
        EXPECT_FALSE(model.choice().enableProxy);
        // The dialog's choice is built from two selections: a proxy server from Far, then a web
        // proxy from the web category.
        model.selectCategory(1);  // Far
        model.selectProxy(0);
        model.setEnableProxy(true);
        model.selectCategory(2);  // Web Proxy
        model.selectProxy(0);
        model.setEnableWebProxy(true);
        EXPECT_EQ(model.insertProxy({"Other", "http://o.test/%s", 3, -1}), 0);
        return true;
    };
    ASSERT_TRUE(frame().commands().isEnabled(cmd::SetProxy));
    command(cmd::SetProxy);
    ASSERT_TRUE(opened);
    EXPECT_EQ(settings_.enableProxy, 1);
    EXPECT_EQ(settings_.currentProxy, "10.1.0.1:3128");
    EXPECT_EQ(settings_.currentProxyName, "Four");
    // The bypass combines Far's entry with the default <local>.
    EXPECT_EQ(settings_.proxyByPass, "*.far.test <local>");
    EXPECT_EQ(last().mode, NetworkProxyConfig::Mode::Custom);
    // The new proxy was inserted after the selected row, which it then is.
    EXPECT_TRUE(page->view().webProxyOn);
    EXPECT_EQ(page->view().webProxy, "http://o.test/%s");
    EXPECT_EQ(settings_.defaultWebProxy, "http://o.test/%s");
    EXPECT_EQ(proxy().list().webCategory()->proxies.size(), 2u);
    EXPECT_TRUE(proxy().listSaveTask());

    // Cancel changes nothing.
    proxy().dialogs.setProxy = [](SetProxyDialogModel& model) {
        model.setEnableProxy(false);
        return false;
    };
    command(cmd::SetProxy);
    EXPECT_EQ(settings_.enableProxy, 1);
}

// While the desktop proxy is current, the dialog shows no server. OK with the proxy off applies
// exactly one NoProxy configuration and ignores the proxy selected in Near, so the current address
// stays the desktop one.
TEST_F(ProxyCommandsTest, SetProxyWithTheDesktopProxyCurrentOnlySwitchesItOnOrOff) {
    network_.desktop = {DesktopProxy::Source::Environment, "10.5.5.5:3128", "localhost"};
    proxy();
    command(cmd::UsePlatformProxy);
    ASSERT_EQ(settings_.currentProxyName, "IE Proxy Server");
    const std::size_t applied = network_.applied.size();
    proxy().dialogs.setProxy = [](SetProxyDialogModel& model) {
        EXPECT_EQ(model.choice().proxyServer, "");
        model.selectCategory(0);
        model.selectProxy(0);
        model.setEnableProxy(false);
        return true;
    };
    command(cmd::SetProxy);
    EXPECT_EQ(settings_.enableProxy, 0);
    EXPECT_EQ(settings_.currentProxy, "10.5.5.5:3128");
    ASSERT_EQ(network_.applied.size(), applied + 1);
    EXPECT_EQ(last().mode, NetworkProxyConfig::Mode::NoProxy);
}

}  // namespace
}  // namespace velvane
