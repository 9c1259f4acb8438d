// The whole program inside the test process: real main window, real engine, pages on loopback.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "gtk/GtkProgram.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"

namespace velvane::gui {
namespace {

// Each test starts the program on the fixture's folder, optionally on a loopback address, keeps it
// in a local pointer and ends it with exitSequence before the fixture's folder and server go away.
// The checks read the frame's pages, the GTK window's title and size, the server's request log and
// the settings file the program writes.
class ProgramGuiTest : public ::testing::Test {
  protected:
    // An empty argument starts the program with no address.
    std::unique_ptr<GtkProgram> startProgram(const std::string& argument = {}) {
        return folder_.startProgram(argument);
    }

    ProgramFolder folder_;
    LoopbackServer server_;
};

TEST_F(ProgramGuiTest, PageFromTheCommandLineLoadsAndNamesTheWindow) {
    server_.serveHtml("/first", "First Page", "<p>hello</p>");
    auto program = startProgram(server_.url("/first"));
    CMainFrame& frame = *program->app().frame();
    ASSERT_TRUE(waitUntil([&] {
        return frame.activePage() && frame.activePage()->title == "First Page";
    })) << "no title";
    // While the page still loads the window's title shows the progress instead.
    EXPECT_TRUE(waitUntil([&] {
        // The window title is the page title followed by " - VelvaneBrowser"; this wait comes
        // after the page title, since the window shows the progress until the load ends.
        return program->window().window().get_title() == "First Page - VelvaneBrowser";
    })) << program->window().window().get_title();
    // The address the page asked for equals the exact URL given as the argument.
    EXPECT_EQ(frame.activePage()->view().nav.requestedAddress(), server_.url("/first"));
    // Running reads 1 while the program runs; the exit test sees it back at 0.
    EXPECT_EQ(folder_.setting("Running"), 1);
    program->app().exitSequence(true);
}

TEST_F(ProgramGuiTest, TwoPagesLiveInTwoPageWindows) {
    server_.serveHtml("/one", "One", "<p>1</p>");
    server_.serveHtml("/two", "Two", "<p>2</p>");
    auto program = startProgram(server_.url("/one"));
    CMainFrame& frame = *program->app().frame();
    ASSERT_TRUE(waitUntil([&] { return frame.pageCount() == 1 && frame.page(0).title == "One"; }));

    // AlwaysNew with activate: a second page window that becomes the active one, at index 1.
    frame.open({.mode = OpenMode::AlwaysNew, .url = server_.url("/two"), .activate = true});
    ASSERT_TRUE(waitUntil([&] { return frame.pageCount() == 2 && frame.page(1).title == "Two"; }));
    EXPECT_EQ(frame.activeIndex(), 1);
    EXPECT_EQ(frame.page(0).title, "One");
    // Each page window has an engine object of its own.
    EXPECT_NE(&frame.page(0).view().engine(), &frame.page(1).view().engine());

    // Back to the first tab: its page is still there, not reloaded.
    const auto loadsOfOne = server_.requestsFor("/one").size();
    frame.onTabSelected(0);
    ASSERT_TRUE(waitUntil([&] { return frame.activeIndex() == 0; }));
    EXPECT_EQ(program->window().window().get_title(), "One - VelvaneBrowser");
    EXPECT_EQ(server_.requestsFor("/one").size(), loadsOfOne);

    // Close closes the active one and leaves the other.
    frame.onCommand(cmd::Close);
    ASSERT_TRUE(waitUntil([&] { return frame.pageCount() == 1; }));
    EXPECT_EQ(frame.page(0).title, "Two");
    program->app().exitSequence(true);
}

TEST_F(ProgramGuiTest, TypedAddressNavigatesTheActivePage) {
    server_.serveHtml("/typed", "Typed", "<p>typed</p>");
    auto program = startProgram();
    CMainFrame& frame = *program->app().frame();
    // The spaces before and after the address must be ignored.
    frame.onAddressGo("  " + server_.url("/typed") + " ");
    ASSERT_TRUE(
        waitUntil([&] { return frame.activePage() && frame.activePage()->title == "Typed"; }));
    program->app().exitSequence(true);
}

TEST_F(ProgramGuiTest, ExitWritesTheMarkerAndTheWindowRectangle) {
    auto program = startProgram();
    ASSERT_TRUE(waitUntil([&] { return program->window().visible(); }));
    // 800 by 600 is what the display and the saved settings are checked against below and after
    // exit.
    program->window().setRect(Rect{30, 40, 800, 600});
    // The display confirms the size; no configuration from before the change comes after it.
    ASSERT_TRUE(waitUntil([&] {
        Glib::RefPtr<Gdk::Window> shown = program->window().window().get_window();
        const Rect kept = program->window().normalRect();
        return shown && shown->get_width() == 800 && shown->get_height() == 600 &&
               kept.width == 800 && kept.height == 600;
    }));
    // A page still loading would make the exit ask first.
    ASSERT_TRUE(waitUntil([&] { return !program->app().frame()->anyPageBusy(); }));
    // With false the exit is not forced and returns true only if nothing held it up; the busy wait
    // above keeps a loading page from asking.
    ASSERT_TRUE(program->app().exitSequence(false));
    EXPECT_TRUE(program->finished());
    EXPECT_EQ(folder_.setting("Running"), 0);
    EXPECT_EQ(folder_.setting("Zoomed"), 0);
    EXPECT_EQ(folder_.setting("width"), 800);
    EXPECT_EQ(folder_.setting("height"), 600);
    // -99 is the fallback of setting(), so any other value shows that top and left were written.
    EXPECT_NE(folder_.setting("top"), -99);
    EXPECT_NE(folder_.setting("left"), -99);
}

}  // namespace
}  // namespace velvane::gui
