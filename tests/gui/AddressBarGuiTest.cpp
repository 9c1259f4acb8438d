// Keys typed into the real address bar, as the X server delivers them.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "app/settings/IniFile.h"
#include "gtk/AddressBar.h"
#include "gtk/GtkProgram.h"
#include "navigation/CAddressController.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"

// The X window of a toolkit window; declared here because the X11 headers clash with the test
// framework's names.
extern "C" unsigned long gdk_x11_window_get_xid(GdkWindow* window);

namespace velvane::gui {
namespace {

// Runs xdotool with the arguments; false when it could not run or failed.
bool xdotool(std::vector<std::string> arguments) {
    // The vector is taken by value, so data() gives writable buffers that outlive the spawn;
    // G_SPAWN_SEARCH_PATH finds xdotool on PATH.
    arguments.insert(arguments.begin(), "xdotool");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int status = -1;
    GError* error = nullptr;
    const gboolean ran = g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                                      nullptr, nullptr, nullptr, &status, &error);
    if (error) g_error_free(error);
    // Both the spawn and the exit status must succeed; the error text is discarded.
    return ran && g_spawn_check_wait_status(status, nullptr);
}

class AddressBarGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skips rather than fails without xdotool, since every test drives keys through it.
        if (!g_find_program_in_path("xdotool")) GTEST_SKIP() << "xdotool is not installed";
        server_.serveHtml("/start.html", "Start", "<p>start</p>");
        server_.serveHtml("/hello.html", "Hello", "<p>completed</p>");
        server_.serveHtml("/alias.html", "Aliased", "<p>alias</p>");
        server_.serveHtml("/picked.html", "Picked", "<p>from the list</p>");
        // Ctrl+Enter makes a bare word into an address on the loopback server.
        const IniFile settings(folder_.settingsFile());
        // With these, "hello" and Ctrl+Enter should become url("/") + "hello" + ".html", which the
        // first test checks as /hello.html.
        settings.writeString("Domains", "CE1", server_.url("/"));
        settings.writeString("Domains", "CE2", ".html");
        // Typing start1 and Enter should open the U0 address, as AliasOpensItsAddress checks.
        settings.writeString("Alias", "A0", "start1");
        settings.writeString("Alias", "U0", server_.url("/alias.html"));
        // Two typed addresses seed the list; gone.html is never served, and the list test deletes
        // an entry before opening picked.html.
        const IniFile platformValues(folder_.path() + "User/Platform.ini");
        const std::string typed = "Software\\Microsoft\\Internet Explorer\\TypedURLs";
        platformValues.writeString(typed, "url1", server_.url("/gone.html"));
        platformValues.writeString(typed, "url2", server_.url("/picked.html"));

        GtkProgram::Options options = folder_.programOptions();
        program_ = std::make_unique<GtkProgram>(options);
        CommandLine line;
        line.fileArgument = server_.url("/start.html");
        // Starting on the start page leaves one tab titled Start before any test types.
        ASSERT_EQ(program_->start(line), CVelvaneApp::StartResult::Run);
        frame_ = program_->app().frame();
        ASSERT_TRUE(waitUntil([&] { return activeTitle() == "Start"; }));
    }

    void TearDown() override {
        if (program_) program_->app().exitSequence(true);
    }

    std::string activeTitle() {
        CChildFrame* page = frame_->activePage();
        // An empty title when no page is active, so waitUntil keeps polling instead of
        // dereferencing null.
        return page ? page->title : std::string();
    }

    // Puts the keyboard focus into the empty address field of the program's window.
    void focusAddressField() {
        Gtk::Window& window = program_->window().window();
        window.present();
        // The toolkit window has no X window until it is mapped, and the xid lookup needs one.
        ASSERT_TRUE(waitUntil([&] { return window.get_window() && window.get_mapped(); }));
        const auto xid = gdk_x11_window_get_xid(window.get_window()->gobj());
        // --sync makes xdotool wait until focus has moved, so typed keys reach this window.
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", std::to_string(xid)}));
        AddressBar& bar = program_->window().addressBar();
        bar.entry().set_text("");
        bar.entry().grab_focus();
        ASSERT_TRUE(waitUntil([&] { return bar.entry().has_focus(); }));
    }

    void type(const std::string& text) {
        // The wait confirms every key arrived, and the failure message shows what the bar holds.
        ASSERT_TRUE(xdotool({"type", "--delay", "30", text}));
        ASSERT_TRUE(waitUntil([&] { return program_->window().addressBar().text() == text; }))
            << "typed: " << program_->window().addressBar().text();
    }

    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
    CMainFrame* frame_ = nullptr;
};

TEST_F(AddressBarGuiTest, CtrlEnterCompletesABareWord) {
    focusAddressField();
    type("hello");
    ASSERT_TRUE(xdotool({"key", "ctrl+Return"}));
    ASSERT_TRUE(waitUntil([&] { return activeTitle() == "Hello"; })) << activeTitle();
    // The address comes from completion, not the typed word; one page shows it navigated in place,
    // and one request shows a single load.
    EXPECT_EQ(frame_->activePage()->view().nav.requestedAddress(), server_.url("/hello.html"));
    EXPECT_EQ(frame_->pageCount(), 1);
    EXPECT_EQ(server_.requestsFor("/hello.html").size(), 1u);
    const auto& typed = frame_->address().typedAddresses().entries();
    ASSERT_FALSE(typed.empty());
    EXPECT_EQ(typed.front(), server_.url("/hello.html"));
}

TEST_F(AddressBarGuiTest, AliasOpensItsAddress) {
    focusAddressField();
    type("start1");
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return activeTitle() == "Aliased"; })) << activeTitle();
    // The bar shows the alias target's address in place of the typed alias.
    EXPECT_EQ(program_->window().addressBar().text(), server_.url("/alias.html"));
    EXPECT_TRUE(server_.requestsFor("/hello.html").empty());
}

TEST_F(AddressBarGuiTest, ListKeysDeleteAnEntryAndPickAnother) {
    focusAddressField();
    AddressBar& bar = program_->window().addressBar();
    ASSERT_TRUE(xdotool({"key", "F9"}));
    // The size check confirms Delete removed the entry from the typed list itself, not just from
    // the open list.
    ASSERT_TRUE(waitUntil([&] { return bar.listOpen(); }));
    ASSERT_TRUE(xdotool({"key", "Delete"}));
    ASSERT_TRUE(
        waitUntil([&] { return frame_->address().typedAddresses().entries().size() == 1; }));
    EXPECT_EQ(frame_->address().typedAddresses().entries().front(), server_.url("/picked.html"));
    // Return opens the remaining entry and closes the list; gone.html is never requested.
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return activeTitle() == "Picked"; })) << activeTitle();
    EXPECT_FALSE(bar.listOpen());
    EXPECT_TRUE(server_.requestsFor("/gone.html").empty());
}

}  // namespace
}  // namespace velvane::gui
