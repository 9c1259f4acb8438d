// The collector window in the whole program: a script from the script collector runs in a real
// page, and the exit leaves the three pages in their files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "gtk/CollectorWindow.h"
#include "gtk/GtkProgram.h"
#include "pagedata/CCollectors.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"

namespace velvane::gui {
namespace {

class CollectorGuiTest : public ::testing::Test {
  protected:
    // Every program in a test starts from this fixture's own folder, so each test begins with
    // fresh settings and user files.
    std::unique_ptr<GtkProgram> startProgram(const std::string& argument = {}) {
        return folder_.startProgram(argument);
    }

    // The collector window, once the delayed initialisation has made it.
    static CollectorWindow* collectorWindow(CMainFrame& frame) {
        // The collector window is made by a delayed step after startup. This returns nullptr if it
        // never appears within waitUntil's limit.
        if (!waitUntil([&] { return frame.collectors().windowExists(); })) return nullptr;
        // dynamic_cast also yields nullptr when the view is not a CollectorWindow, and the tests
        // assert against that.
        return dynamic_cast<CollectorWindow*>(frame.collectors().view());
    }

    std::string userFile(const std::string& name) const {
        // Read in binary so the \r\n line ends written at exit are compared byte for byte. A
        // missing file gives an empty string.
        std::ifstream in(folder_.path() + "User/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ProgramFolder folder_;
    LoopbackServer server_;
};

TEST_F(CollectorGuiTest, SelectedScriptRunsInThePage) {
    server_.serveHtml("/page", "Before", "<p id=\"p\">page</p>");
    auto program = startProgram(server_.url("/page"));
    CMainFrame& frame = *program->app().frame();
    // Waiting for the title ensures the element with id "p" exists before the script reads it.
    ASSERT_TRUE(
        waitUntil([&] { return frame.activePage() && frame.activePage()->title == "Before"; }));
    CollectorWindow* window = collectorWindow(frame);
    ASSERT_NE(window, nullptr);
    // The window already exists while hidden. cmd::Collector below is what shows it.
    EXPECT_FALSE(window->visible());

    frame.onCommand(cmd::Collector);
    ASSERT_TRUE(waitUntil([&] { return window->window().get_visible(); }));

    const std::string script =
        "<script language=\"JavaScript\">\r\n"
        "document.title = 'Ran ' + document.getElementById('p').textContent;\r\n"
        "</script>";
    auto buffer = window->textView(CollectorPage::Script).get_buffer();
    // A header line comes before the script and only the script is selected, so a run that used
    // the whole buffer would differ.
    buffer->set_text("my scripts\r\n" + script + "\r\n");
    // Buffer offsets count characters. The text is ASCII, so the byte size equals the character
    // count: "my scripts\r\n" gives offset 12.
    auto start = buffer->get_iter_at_offset(static_cast<int>(std::string("my scripts\r\n").size()));
    auto end = start;
    end.forward_chars(static_cast<int>(Glib::ustring(script).size()));
    buffer->select_range(start, end);

    // The script page need not be the one shown.
    auto* outputButton =
        dynamic_cast<Gtk::RadioToolButton*>(window->button(cmd::CollectorShowOutput));
    ASSERT_NE(outputButton, nullptr);
    // Switching to the Output page checks that running works while the Script page is not the one
    // shown.
    outputButton->set_active(true);
    EXPECT_EQ(window->shownPage(), CollectorPage::Output);
    // The "clicked" signal is emitted on the underlying GObject, so the button's handler runs just
    // as it would for a real click.
    g_signal_emit_by_name(window->button(cmd::CollectorRunScript)->gobj(), "clicked");
    // "Ran page" can only appear if the script ran inside the page and read p's text.
    EXPECT_TRUE(waitUntil([&] { return frame.activePage()->title == "Ran page"; }))
        << frame.activePage()->title;
    program->app().exitSequence(true);
}

TEST_F(CollectorGuiTest, ExitLeavesThePagesInTheirFilesAndTheWindowRectangle) {
    // Written before startProgram so the program reads it at startup.
    folder_.setSetting("OutputSaveTime", 0, "Collector");
    auto program = startProgram();
    CMainFrame& frame = *program->app().frame();
    CollectorWindow* window = collectorWindow(frame);
    ASSERT_NE(window, nullptr);

    CCollectors& collectors = frame.collectors();
    collectors.addLine("Cats => http://cats.test/\r\n", 0);
    collectors.addLine("Page Saved => /tmp/a.htm <= http://a.test/", 12);
    auto script = window->textView(CollectorPage::Script).get_buffer();
    // The script is typed with \n, and the file at exit holds \r\n, so the saving step converts
    // line ends.
    script->set_text("typed\nscript");

    frame.onCommand(cmd::Collector);
    ASSERT_TRUE(waitUntil([&] { return window->window().get_visible(); }));
    // Sets the size so the rectangle saved at exit can be checked against 420 x 260.
    window->window().resize(420, 260);
    // The window has its new size once the display has confirmed it.
    ASSERT_TRUE(waitUntil([&] {
        int width = 0, height = 0;
        window->window().get_size(width, height);
        return width == 420 && height == 260;
    }));
    // A page still loading would make the exit ask first.
    ASSERT_TRUE(waitUntil([&] { return !frame.anyPageBusy(); }));
    // The call returns true here, meaning the exit went ahead without asking.
    ASSERT_TRUE(program->app().exitSequence(false));
    // The collector line already ends in \r\n and the file adds another, giving a doubled line
    // end.
    EXPECT_EQ(userFile("CollectorText.txt"), "Cats => http://cats.test/\r\n\r\n");
    EXPECT_EQ(userFile("CollectorOutput.txt"), "Page Saved => /tmp/a.htm <= http://a.test/\r\n");
    EXPECT_EQ(userFile("CollectorScript.txt"), "typed\r\nscript");
    EXPECT_EQ(folder_.setting("width", -99, "Collector"), 420);
    EXPECT_EQ(folder_.setting("height", -99, "Collector"), 260);
    // Only checked for presence, since where the window lands on screen is outside the test's
    // control.
    EXPECT_NE(folder_.setting("left", -99, "Collector"), -99);
    EXPECT_NE(folder_.setting("top", -99, "Collector"), -99);
}

}  // namespace
}  // namespace velvane::gui
