// A filter list subscribed to in the running program: fetched from a loopback server, compiled,
// and applied by the web process to a page whose scripts come from two loopback sites.
#include <gtest/gtest.h>

#include <string>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "filters/subscriptions/CSubscriptions.h"
#include "gtk/GtkProgram.h"
#include "text/TextFunctions.h"
#include "tools/CDownloads.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane::gui {
namespace {

// Each test starts the program itself; members are destroyed in reverse order, so program_ goes
// before the servers and the folder it uses.
class SubscriptionsGuiTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // A test that stopped before startProgram leaves program_ null, and then there is nothing
        // to shut down.
        if (program_) program_->app().exitSequence(true);
    }

    ProgramFolder folder_;
    LoopbackServer server_;
    LoopbackServer otherSite_{"127.0.0.2"};
    std::unique_ptr<GtkProgram> program_;
};

TEST_F(SubscriptionsGuiTest, ASubscribedListBlocksAThirdPartyScriptButNotAFirstPartyOne) {
    server_.serve("/list.txt", "text/plain",
                  "[Adblock Plus 2.0]\n! Title: Loopback List\n||127.0.0.2^$third-party\n");
    server_.serve("/first.js", "application/javascript", "window.firstRan = true;");
    otherSite_.serve("/third.js", "application/javascript", "window.thirdRan = true;");
    server_.serveHtml("/page", "Scripts",
                      "<script src='/first.js'></script><script src='" +
                          otherSite_.url("/third.js") +
                          "'></script><script>document.title = 'Ran';</script>");
    // Written into the folder before startProgram so the started program reads it.
    folder_.setSetting("UseUrlFilter", 1);
    program_ = folder_.startProgram();
    ASSERT_TRUE(program_);
    CVelvaneApp& app = program_->app();
    // Subscriptions are only used once the program's delayed initialisation has finished.
    ASSERT_TRUE(waitUntil([&] { return app.delayedInitialisationDone(); }));
    CMainFrame& frame = *app.frame();
    CSubscriptions& subscriptions = frame.subscriptions();

    // The test expects addAddress to return false for this address; the list is then fetched and
    // compiled in the background, so the next line waits until the compiled image exists.
    ASSERT_FALSE(subscriptions.addAddress(server_.url("/list.txt")));
    ASSERT_TRUE(waitUntil([&] { return subscriptions.image() != nullptr; }));
    // The only subscription added, so index 0.
    const Subscription& entry = subscriptions.subscriptions().at(0);
    EXPECT_EQ(entry.title, "Loopback List");
    EXPECT_EQ(entry.networkRules, 1u);
    EXPECT_EQ(entry.error, "");
    // The program's own fetch never shows among the user's downloads.
    EXPECT_TRUE(frame.downloads().list().items().empty());

    frame.windows().openUrl(server_.url("/page"), true);
    // The inline script comes after both script tags, so the title "Ran" means both external
    // scripts have either run or been blocked.
    ASSERT_TRUE(
        waitUntil([&] { return frame.activePage() && frame.activePage()->title == "Ran"; }));
    IPageEngine& engine = frame.activePage()->view().engine();
    EXPECT_EQ(script(engine, "window.firstRan === true"), "true");
    EXPECT_EQ(script(engine, "window.thirdRan === undefined"), "true");
    // The other site never got the request, so the block happened before the network, not after
    // the script arrived.
    EXPECT_TRUE(otherSite_.requestsFor("/third.js").empty());

    // The same script opened as the other site's own page is first-party there and runs.
    otherSite_.serveHtml("/own", "Own",
                         "<script src='/third.js'></script><script>document.title = "
                         "window.thirdRan ? 'Own ran' : 'Own blocked';</script>");
    frame.windows().openUrl(otherSite_.url("/own"), true);
    ASSERT_TRUE(waitUntil(
        [&] { return frame.activePage() && frame.activePage()->title.rfind("Own ", 0) == 0; }));
    EXPECT_EQ(frame.activePage()->title, "Own ran");
}

TEST_F(SubscriptionsGuiTest, ARefusedDownloadKeepsNothingAndSaysWhy) {
    server_.serveHtml("/login", "Sign in", "<form>password</form>");
    // Served with status 404, so the download ends with the server's reason.
    server_.serve("/gone.txt", LoopbackServer::Page{"text/plain", "not here", 404});
    program_ = folder_.startProgram();
    ASSERT_TRUE(program_);
    ASSERT_TRUE(waitUntil([&] { return program_->app().delayedInitialisationDone(); }));
    CMainFrame& frame = *program_->app().frame();
    CSubscriptions& subscriptions = frame.subscriptions();

    // An HTML page given as a list address.
    ASSERT_FALSE(subscriptions.addAddress(server_.url("/login")));
    ASSERT_FALSE(subscriptions.addAddress(server_.url("/gone.txt")));
    // Waits until both entries exist and no update is still running, so both error texts are
    // final.
    ASSERT_TRUE(waitUntil(
        [&] { return subscriptions.subscriptions().size() == 2 && !subscriptions.updating(); }));
    EXPECT_EQ(subscriptions.subscriptions()[0].error, str(ids::SubscriptionWebPage));
    // The engine ends the download with the server's reason.
    EXPECT_EQ(subscriptions.subscriptions()[1].error,
              replaceAll(str(ids::SubscriptionDownloadFailedBecause), "%1", "Not Found"));
    // Neither failed download counts as an update; the source is printed if one does.
    for (const Subscription& entry : subscriptions.subscriptions())
        EXPECT_EQ(entry.lastUpdate, 0) << entry.source;
    // No list compiled, so no image.
    EXPECT_FALSE(subscriptions.image());
    EXPECT_TRUE(frame.downloads().list().items().empty());
}

}  // namespace
}  // namespace velvane::gui
