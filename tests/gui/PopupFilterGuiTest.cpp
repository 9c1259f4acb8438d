// The ad filters in the whole program: popups a page opens by itself or on a click, the content
// script, the flying-ad script and the dialog filter, on pages served on loopback.
#include <gtest/gtest.h>

#include <fstream>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "gtk/GtkProgram.h"
#include "gtk/WebKitPageEngine.h"
#include "pagedata/CCollectors.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"

namespace velvane::gui {
namespace {

// Each test serves pages from loopback, starts the program on an address and waits until the first
// page reports a complete load. It then checks what the filters did through the collectors'
// filtered item count, the number of pages, the server's request log and script run in the page.
// The fixture turns the filter sound off before any program starts. Its destructor ends a still
// running program, so a failing assertion does not leave it open.
class PopupFilterGuiTest : public ::testing::Test {
  protected:
    // Kills are counted the same with or without their sound; the test machine has none.
    PopupFilterGuiTest() { folder_.setSetting("PlayPopupFilterSound", 0); }
    // program_ is set only once start has been called; a test that fails before that has nothing
    // to end.
    ~PopupFilterGuiTest() override {
        if (program_) program_->app().exitSequence(true);
    }

    CMainFrame& start(const std::string& address) {
        program_ = folder_.startProgram(address);
        CMainFrame& frame = *program_->app().frame();
        // The wait is for a complete load rather than a title, since these tests check what
        // happened while the page loaded.
        EXPECT_TRUE(waitUntil([&] {
            return frame.activePage() &&
                   frame.activePage()->view().nav.loadProgress() == Progress::Complete;
        })) << "the first page did not load";
        return frame;
    }

    // The reference dynamic_cast throws std::bad_cast if the page runs on an engine other than
    // WebKitPageEngine.
    static GtkWidget* widgetOf(CChildFrame& window) {
        return dynamic_cast<WebKitPageEngine&>(window.view().engine()).widget();
    }

    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
};

TEST_F(PopupFilterGuiTest, LoadTimePopupIsKilledAndCountedWhileAClickedOneOpens) {
    server_.serveHtml("/ad", "Ad", "<p>ad</p>");
    server_.serveHtml("/clicked", "Clicked", "<p>asked for</p>");
    // The link is a 300 by 80 block at the page's top left, so the point 40,30 lies on it; the
    // script calls window.open during load, with no click.
    server_.serveHtml("/page", "Page",
                      "<a href='/clicked' target='_blank' style='display:block;width:300px;"
                      "height:80px;background:#ddd'>open</a>"
                      "<script>window.open('/ad', '_blank');</script>");
    CMainFrame& frame = start(server_.url("/page"));
    // The load-time popup counts as one filtered item before anything is clicked.
    ASSERT_TRUE(waitUntil([&] { return frame.collectors().filteredItemCount() == 1; }));

    GtkWidget* page = widgetOf(*frame.activePage());
    // The click is sent only once the engine reports a link under that point.
    ASSERT_TRUE(waitForPointerTarget(page, 40, 30, PointerTarget::Link));
    clickAt(page, 40, 30);
    ASSERT_TRUE(waitUntil([&] { return frame.pageCount() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return frame.page(1).title == "Clicked"; }));
    // By the time the clicked one has loaded, the killed one would long have had its window and
    // its request.
    EXPECT_EQ(frame.pageCount(), 2);
    // No request for /ad at all means the popup was stopped before it loaded, not closed
    // afterwards.
    EXPECT_TRUE(server_.requestsFor("/ad").empty());
    EXPECT_EQ(frame.collectors().filteredItemCount(), 1);
}

TEST_F(PopupFilterGuiTest, AWindowTheProgramsScriptOpensIsAllowed) {
    server_.serveHtml("/opened", "Opened", "<p>opened</p>");
    server_.serveHtml("/page", "Page", "<p>page</p>");
    CMainFrame& frame = start(server_.url("/page"));
    // This is the same window.open as a page would make, but run through the program's own script
    // runner on the active engine; it must open and fetch a second page with nothing counted.
    frame.collectors().scriptRunner().execute("window.open('/opened', '_blank');", "javascript",
                                              &frame.activePage()->view().engine());
    ASSERT_TRUE(waitUntil([&] { return frame.pageCount() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return !server_.requestsFor("/opened").empty(); }));
    EXPECT_EQ(frame.collectors().filteredItemCount(), 0);
}

TEST_F(PopupFilterGuiTest, ListedIframeBecomesTheBlankContent) {
    std::ofstream(folder_.path() + "User/Filter.ini", std::ios::binary)
        << "[UrlFilter]\r\nurl1=*/ads/*\r\n";
    server_.serveHtml("/ads/frame.htm", "Frame", "<p>ad</p>");
    server_.serveHtml("/site/ok.htm", "Ok", "<p>ok</p>");
    server_.serveHtml("/site/page", "Page",
                      "<iframe id='ad' src='../ads/frame.htm'></iframe>"
                      "<iframe id='ok' src='ok.htm'></iframe>");
    CMainFrame& frame = start(server_.url("/site/page"));
    IPageEngine& engine = frame.activePage()->view().engine();
    // The wait ends when one element named ad is in the document; the listed iframe with id ad
    // must then be gone while the other iframe stays. Numbers and booleans come back without
    // quotes.
    ASSERT_TRUE(waitUntil(
        [&] { return script(engine, "document.getElementsByTagName('ad').length") == "1"; }));
    EXPECT_EQ(script(engine, "document.getElementById('ad') === null"), "true");
    EXPECT_EQ(script(engine, "document.getElementById('ok') !== null"), "true");
}

TEST_F(PopupFilterGuiTest, FlyingScriptHidesAFloatingAdAndKeepsTheHeader) {
    // The header is also fixed and also links to another host, yet the test expects it to stay
    // shown; the flying block sits fixed at the bottom right, holding a large image that links to
    // an ad host.
    server_.serveHtml(
        "/page", "Page",
        "<div id='header' style='position:fixed;top:0;left:0;right:0;height:40px'>"
        "<a href='http://elsewhere.test/'><img src='http://elsewhere.test/logo.png' "
        "width='20' height='20'></a> Header</div>"
        "<div id='flying' style='position:fixed;right:10px;bottom:10px;width:120px;"
        "height:200px'><a href='http://ads.elsewhere.test/go'>"
        "<img src='http://ads.elsewhere.test/b.png' width='100' height='180'></a></div>"
        "<p style='margin-top:60px'>text</p>");
    CMainFrame& frame = start(server_.url("/page"));
    IPageEngine& engine = frame.activePage()->view().engine();
    auto display = [&](const std::string& id) {
        return script(engine, "getComputedStyle(document.getElementById('" + id + "')).display");
    };
    ASSERT_TRUE(waitUntil([&] { return display("flying") == "\"none\""; }));
    EXPECT_EQ(display("header"), "\"block\"");
}

TEST_F(PopupFilterGuiTest, LoadTimeAlertIsFilteredAndCounted) {
    // The alert runs during load; it must count as one filtered item and open no other page.
    server_.serveHtml("/page", "Page", "<script>alert('Buy now');</script><p>page</p>");
    CMainFrame& frame = start(server_.url("/page"));
    ASSERT_TRUE(waitUntil([&] { return frame.collectors().filteredItemCount() == 1; }));
    EXPECT_EQ(frame.pageCount(), 1);
}

}  // namespace
}  // namespace velvane::gui
