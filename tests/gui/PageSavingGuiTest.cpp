// Page saving and the link list in the whole program: a page saved with its whole content opens
// from disk with its image and style sheet after its server is gone; the link list shows every
// link of the page, its frames' too, and opens the ticked ones.
#include <gtest/gtest.h>
#include <gtkmm/toolbutton.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <memory>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "gtk/GtkProgram.h"
#include "pagedata/LinkList.h"
#include "pagedata/PageSaving.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane::gui {
namespace {

namespace fs = std::filesystem;

constexpr char kPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
    "\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63"
    "\xfc\xcf\xc0\x50\x0f\x00\x04\x85\x01\x80\x84\xa9\x8c\x21\x00\x00\x00\x00\x49\x45\x4e\x44"
    "\xae\x42\x60\x82";

// Clicks the link list's tool bar button of command id.
void click(Gtk::Window& window, int id) {
    // Buttons are named "link-list-" plus the command id; emitting "clicked" on the GObject runs
    // the button's handlers directly.
    auto& button = named<Gtk::ToolButton>(window, "link-list-" + std::to_string(id));
    g_signal_emit_by_name(button.gobj(), "clicked");
}

class PageSavingGuiTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (program_) program_->app().exitSequence(true);
    }
    // Uses EXPECT rather than ASSERT so it can still return the frame; it waits for both the title
    // and a complete document.
    CMainFrame& start(const std::string& url, const std::string& title) {
        program_ = folder_.startProgram(url);
        CMainFrame& frame = *program_->app().frame();
        EXPECT_TRUE(waitUntil([&] {
            return frame.activePage() && frame.activePage()->title == title &&
                   script(engine(frame), "document.readyState") == "\"complete\"";
        }));
        return frame;
    }
    // Needs an active page; callers use it only after start() has waited for one.
    static IPageEngine& engine(CMainFrame& frame) { return frame.activePage()->view().engine(); }

    ProgramFolder folder_;
    // Held by pointer so a test can destroy the server partway through and prove that the rest
    // comes from disk.
    std::unique_ptr<LoopbackServer> server_ = std::make_unique<LoopbackServer>();
    std::unique_ptr<GtkProgram> program_;
};

TEST_F(PageSavingGuiTest, WholeContentOpensOfflineWithItsImageAndStyleSheet) {
    // sizeof kPng - 1 drops the literal's closing NUL, and passing the length keeps any zero bytes
    // inside it.
    server_->serve("/dot.png", "image/png", std::string(kPng, sizeof kPng - 1));
    server_->serve("/look.css", "text/css", "#box{width:123px}");
    server_->serveHtml("/page", "Saved",
                       "<link rel=\"stylesheet\" href=\"look.css\">"
                       "<div id=\"box\">box</div><img id=\"dot\" src=\"/dot.png\">");
    CMainFrame& frame = start(server_->url("/page"), "Saved");
    const fs::path saveFolder = folder_.path() + "saved";
    // Settings are changed in memory after the program has started and before AutoSave reads them;
    // the folder ends in a slash.
    frame.settings().defaultDir = saveFolder.string() + "/";
    frame.settings().autoSave = static_cast<int>(AutoSaveForm::WholeContent);
    frame.settings().cateWithSite = 0;

    frame.onCommand(cmd::AutoSave);
    const fs::path page = saveFolder / "Saved.htm";
    const fs::path resources = saveFolder / "Saved_files";
    // Waits until both resources exist in Saved_files next to Saved.htm; on failure it reports
    // whether the page file was written.
    ASSERT_TRUE(waitUntil([&] {
        return fs::exists(resources / "dot.png") && fs::exists(resources / "look.css");
    })) << "saved: "
        << fs::exists(page);
    // Lets every pending write finish before the server goes away.
    frame.pageSaving().waitForWriters();

    // From here the page can only come from disk.
    server_.reset();
    frame.activePage()->view().navigate("file://" + page.string());
    ASSERT_TRUE(waitUntil([&] {
        return script(engine(frame), "location.protocol+document.readyState") ==
               "\"file:complete\"";
    }));
    // A naturalWidth of 1 shows the saved image decoded, and the 123px width shows the saved style
    // sheet applied.
    EXPECT_EQ(script(engine(frame), "document.getElementById('dot').naturalWidth"), "1");
    EXPECT_EQ(script(engine(frame), "getComputedStyle(document.getElementById('box')).width"),
              "\"123px\"");
}

TEST_F(PageSavingGuiTest, LinkListShowsEveryLinkAndOpensTheTickedOnes) {
    // Each target page is titled and filled with its own name.
    for (const char* name : {"a", "b", "c", "d"})
        server_->serveHtml(std::string("/") + name, name, name);
    server_->serveHtml("/links", "Links",
                       "<a href=\"/a\">first</a><a href=\"/b\">second</a><a href=\"/c\">third</a>"
                       "<iframe src=\"/inner\"></iframe>");
    server_->serveHtml("/inner", "Inner", "<a href=\"/d\">framed</a>");
    CMainFrame& frame = start(server_->url("/links"), "Links");
    // Waits until the frame's link exists, so that the list counts it too.
    ASSERT_TRUE(waitUntil([&] {
        return script(engine(frame),
                      "document.querySelector('iframe').contentDocument.links.length") == "1";
    }));

    frame.onCommand(cmd::LinkList);
    LinkListModel& model = frame.linkList().model();
    // Four rows: the three top-level links, then the framed one last.
    ASSERT_TRUE(waitUntil([&] { return model.rowCount() == 4; }));
    EXPECT_EQ(model.row(3).title, "framed");
    Gtk::Window* window = nullptr;
    // The list opens as a toplevel named "link-list"; only a visible one is taken.
    for (Gtk::Window* top : Gtk::Window::list_toplevels())
        if (top->get_name() == "link-list" && top->get_visible()) window = top;
    ASSERT_NE(window, nullptr);

    // Odd ticks the first and the third row.
    click(*window, cmd::LinkListOdd);
    click(*window, cmd::LinkListOpen);
    // Three windows: the links page plus the two ticked links.
    ASSERT_TRUE(waitUntil([&] { return frame.windows().windowCount() == 3; }));
    EXPECT_TRUE(waitUntil([&] {
        return !server_->requestsFor("/a").empty() && !server_->requestsFor("/c").empty();
    }));
    // /b was not ticked and was never requested.
    EXPECT_TRUE(server_->requestsFor("/b").empty());
}

}  // namespace
}  // namespace velvane::gui
