// The page tools in the whole program, on pages served on 127.0.0.1: auto scroll, auto refresh,
// the background colour, text size and a chosen encoding.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "app/settings/AppSettings.h"
#include "gtk/GtkProgram.h"
#include "gtk/MainWindow.h"
#include "navigation/AutoScroll.h"
#include "navigation/PageTools.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"

namespace velvane::gui {
namespace {

// Each test serves one page from the loopback server, starts the whole program on it and waits for
// the page's title. It then drives a page tool by its command id or a key press and reads the
// outcome back from the page with script. Script results come back as text with strings in double
// quotes, so numbers are read after substr(1) drops the leading quote. Members are destroyed in
// reverse order, so the program goes before the server and the folder.
class PageToolsGuiTest : public ::testing::Test {
  protected:
    // Starts the program on path and waits for the page titled title.
    CMainFrame& start(const std::string& path, const std::string& title) {
        // Every test serves its page before calling start, so the first load already finds it.
        program_ = folder_.startProgram(server_.url(path));
        CMainFrame& frame = *program_->app().frame();
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that
        // returns a value; a page that never gets its title fails the test, but start still
        // returns the frame.
        EXPECT_TRUE(
            waitUntil([&] { return frame.activePage() && frame.activePage()->title == title; }));
        return frame;
    }
    // The engine of whichever page is active at the time of the call, so after a tab change it is
    // the other page's engine.
    IPageEngine& engine(CMainFrame& frame) { return frame.activePage()->view().engine(); }
    std::string value(CMainFrame& frame, const std::string& code) {
        return script(engine(frame), code);
    }

    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
};

TEST_F(PageToolsGuiTest, AutoScrollMovesALongPageDownAndStopsAtItsEnd) {
    server_.serveHtml("/long", "Long", "<div style=\"height:3000px\">long</div>");
    CMainFrame& frame = start("/long", "Long");
    // The furthest scroll position, clamped at 0 for a page shorter than the window; for example,
    // scrollHeight 3016 and innerHeight 600 give "2416".
    const std::string end =
        "String(Math.max(0, document.scrollingElement.scrollHeight - window.innerHeight))";
    const std::string at = "String(Math.round(window.scrollY))";
    // Near the end already, so that a few seconds reach it.
    value(frame,
          "window.scrollTo(0, document.scrollingElement.scrollHeight - "
          "window.innerHeight - 120); 1");
    // The answer reads as "2296" with its quotes; substr(1) drops the first quote and std::stoi
    // stops at the closing one, giving 2296.
    const int start = std::stoi(value(frame, at).substr(1));
    // The speed is chosen before auto scroll is switched on.
    frame.onCommand(cmd::ScrollSpeedFast);
    frame.onCommand(cmd::AutoScroll);
    // running is asked about one page view, the active page's.
    ASSERT_TRUE(frame.pageTools().autoScroll().running(frame.activePage()->view()));

    // Movement is proven first, by more than 20px past the starting position, and only then comes
    // the longer 20s wait for the very end.
    ASSERT_TRUE(waitUntil([&] { return std::stoi(value(frame, at).substr(1)) > start + 20; }));
    ASSERT_TRUE(waitUntil([&] { return value(frame, at) == value(frame, end); }, 20s));
    // Ticks keep coming and the page stays at its end.
    const std::string last = value(frame, at);
    EXPECT_EQ(value(frame, at), last);
    EXPECT_EQ(value(frame, at), value(frame, end));
    // The program is ended inside the test, before the fixture's members are destroyed.
    program_->app().exitSequence(true);
}

TEST_F(PageToolsGuiTest, AutoRefreshReloadsUntilSwitchedOff) {
    // Both settings go into the settings file before the program starts, so they are there when it
    // reads its settings.
    folder_.setSetting("AutoRefresh", 1);
    folder_.setSetting("AutoRefreshActive", 1);
    server_.serveHtml("/a", "A", "<p>a</p>");
    server_.serveHtml("/b", "B", "<p>b</p>");
    CMainFrame& frame = start("/a", "A");
    CChildFrame* a = frame.activePage();
    // Switches auto refresh on for page a; three requests are its first load plus at least two
    // reloads.
    frame.onCommand(cmd::AutoRefresh);
    ASSERT_TRUE(waitUntil([&] { return server_.requestsFor("/a").size() >= 3; }));

    // b keeps refreshing on its own timer, the clock the test watches after a is off.
    frame.open({.url = server_.url("/b"), .activate = true});
    ASSERT_TRUE(waitUntil([&] { return frame.activePage()->title == "B"; }));
    // The same command, now on the active page b, switches on b's own refresh.
    frame.onCommand(cmd::AutoRefresh);
    // The command acts on the active page, so a is made active again by the index of the pointer
    // kept earlier.
    frame.activate(frame.indexOf(a));
    ASSERT_TRUE(waitUntil([&] { return frame.activePage() == a; }));
    // The second press on a switches it off; both request counts are taken right after.
    frame.onCommand(cmd::AutoRefresh);
    const std::size_t stopped = server_.requestsFor("/a").size();
    const std::size_t b = server_.requestsFor("/b").size();
    // Three more requests for b show that several refresh periods passed, and a's count must not
    // have moved in that time.
    ASSERT_TRUE(waitUntil([&] { return server_.requestsFor("/b").size() >= b + 3; }));
    EXPECT_EQ(server_.requestsFor("/a").size(), stopped);
    program_->app().exitSequence(true);
}

TEST_F(PageToolsGuiTest, BackgroundColourReachesTheBodyAndStaysThere) {
    server_.serveHtml("/page", "Page",
                      "<div id=\"own\" style=\"background-color:rgb(0, 0, 255)\">own</div>");
    CMainFrame& frame = start("/page", "Page");
    // The colour is written straight into the frame's settings, then the command applies it to the
    // current page; #ff8000 in hex pairs is 255, 128, 0.
    frame.settings().bgColor = "#ff8000";
    frame.onCommand(cmd::BackgroundColorCurrent);
    const std::string body = "getComputedStyle(document.body).backgroundColor";
    // On failure the streamed value shows the colour actually read.
    ASSERT_TRUE(waitUntil([&] { return value(frame, body) == "\"rgb(255, 128, 0)\""; }))
        << value(frame, body);
    // The page cannot undo it, and its own elements keep their colours.
    value(frame, "document.body.style.backgroundColor = 'white'; 1");
    EXPECT_EQ(value(frame, body), "\"rgb(255, 128, 0)\"");
    EXPECT_EQ(value(frame, "getComputedStyle(document.getElementById('own')).backgroundColor"),
              "\"rgb(0, 0, 255)\"");
    program_->app().exitSequence(true);
}

TEST_F(PageToolsGuiTest, CtrlUpEnlargesTheText) {
    server_.serveHtml("/text", "Text", "<span id=\"t\" style=\"font-size:16px\">text</span>");
    CMainFrame& frame = start("/text", "Text");
    const std::string height =
        "String(document.getElementById('t').getBoundingClientRect().height)";
    // The height of the 16px span before the key press, read with substr(1) like the scroll
    // values.
    const double before = std::stod(value(frame, height).substr(1));
    // The key goes to the top-level GTK window, so it passes through the program's keyboard
    // handling, not a direct command.
    keyEvent(GTK_WIDGET(program_->window().window().gobj()), GDK_KEY_Up, GDK_CONTROL_MASK);
    // The menu state is checked right after the key, before the page is known to have re-rendered.
    EXPECT_TRUE(frame.commands().isChecked(cmd::TextSizeLarge));
    // More than 10% taller counts as enlarged; for example, a height of 19 must pass 20.9.
    EXPECT_TRUE(
        waitUntil([&] { return std::stod(value(frame, height).substr(1)) > before * 1.1; }));
    // Text zoom only: the page's own zoom is left to the zoom commands.
    EXPECT_EQ(value(frame, "String(document.body.style.zoom)"), "\"\"");
    program_->app().exitSequence(true);
}

TEST_F(PageToolsGuiTest, ChosenEncodingReadsAPageServedWithoutCharset) {
    // "Привет" in windows-1251.
    const std::string bytes = "\xCF\xF0\xE8\xE2\xE5\xF2";
    // Served as plain "text/html" with no charset, so the engine picks the decoding by itself.
    server_.serve(
        "/cyrillic", "text/html",
        "<html><head><title>Cyr</title></head><body><p id=\"p\">" + bytes + "</p></body></html>");
    CMainFrame& frame = start("/cyrillic", "Cyr");
    // The guard avoids calling textContent on null while the paragraph is not in the document yet.
    const std::string text =
        "document.getElementById('p') ? "
        "document.getElementById('p').textContent : ''";
    // Without the chosen encoding, the bytes must not read as the expected word.
    EXPECT_NE(value(frame, text), "\"Привет\"");
    frame.onCommand(cmd::EncodingCyrillicWindows);
    EXPECT_TRUE(waitUntil([&] { return value(frame, text) == "\"Привет\""; }))
        << value(frame, text);
    // The command's menu item shows the chosen encoding as checked.
    EXPECT_TRUE(frame.commands().isChecked(cmd::EncodingCyrillicWindows));
    program_->app().exitSequence(true);
}

}  // namespace
}  // namespace velvane::gui
