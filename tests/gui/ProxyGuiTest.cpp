// The proxy server in the whole program: pages fetched through a real HTTP proxy on 127.0.0.1,
// switched off and on without a restart, and a bypassed host going direct.
#include <gtest/gtest.h>

#include <string>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "TestHttpProxy.h"
#include "app/settings/IniFile.h"
#include "gtk/GtkProgram.h"
#include "proxy/CProxy.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"

namespace velvane::gui {
namespace {

class ProxyGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"start", "second", "direct", "bypassed", "again"})
            server_.serveHtml(std::string("/") + name + ".html", name, "<p>page</p>");
        // Loopback pages bypass a proxy through "<local>": nothing is bypassed here.
        const IniFile settings(folder_.settingsFile());
        settings.writeInt("Settings", "EnableProxy", 1);
        settings.writeString("Settings", "CurrentProxy",
                             "127.0.0.1:" + std::to_string(proxy_.port()));
        settings.writeString("Settings", "CurrentProxyName", "Test proxy");
        settings.writeString("Settings", "ProxyByPass", "");
        program_ = folder_.startProgram(server_.url("/start.html"));
        frame_ = program_->app().frame();
    }
    void TearDown() override {
        if (program_) program_->app().exitSequence(true);
    }
    bool shows(const std::string& title) {
        return waitUntil(
            [&] { return frame_->activePage() && frame_->activePage()->title == title; });
    }
    void load(const std::string& name) {
        frame_->activePage()->view().navigate(server_.url("/" + name + ".html"));
        ASSERT_TRUE(shows(name));
    }

    ProgramFolder folder_;
    LoopbackServer server_;
    TestHttpProxy proxy_;
    std::unique_ptr<GtkProgram> program_;
    CMainFrame* frame_ = nullptr;
};

TEST_F(ProxyGuiTest, PagesGoThroughTheProxyUntilItIsSwitchedOff) {
    ASSERT_TRUE(shows("start"));
    EXPECT_TRUE(proxy_.sawAddress(server_.url("/start.html")));
    load("second");
    EXPECT_TRUE(proxy_.sawAddress(server_.url("/second.html")));

    frame_->onCommand(cmd::EnableProxy);
    EXPECT_EQ(frame_->settings().enableProxy, 0);
    load("direct");
    EXPECT_FALSE(proxy_.sawAddress(server_.url("/direct.html")));
    EXPECT_EQ(server_.requestsFor("/direct.html").size(), 1u);

    // On again, with the loopback address in the bypass list: that host goes direct.
    frame_->settings().proxyByPass = "127.0.0.1";
    frame_->onCommand(cmd::EnableProxy);
    EXPECT_EQ(frame_->settings().enableProxy, 1);
    load("bypassed");
    EXPECT_FALSE(proxy_.sawAddress(server_.url("/bypassed.html")));

    frame_->settings().proxyByPass = "";
    frame_->proxy().apply();
    load("again");
    EXPECT_TRUE(proxy_.sawAddress(server_.url("/again.html")));
}

}  // namespace
}  // namespace velvane::gui
