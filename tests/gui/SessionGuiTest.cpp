// Closed pages and the pages of a run that crashed, in the real program.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "ProgramProcess.h"
#include "gtk/GtkProgram.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane::gui {
namespace {

// Writes in binary so the CRLF line ends stay as given; the temporary stream closes at the end of
// the statement, so the file is complete before the next step.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Reads the whole file; a file that does not exist yet reads as an empty string, so callers simply
// keep polling.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Serves /One, /Two and /Three, each titled with its name; a test sets what it needs in the folder
// before calling start().
class SessionGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"One", "Two", "Three"})
            server_.serveHtml(std::string("/") + name, name, std::string("<p>") + name + "</p>");
        folder_.setSetting("NewSequence", 0);  // new tabs at the end of the row
    }
    void TearDown() override {
        if (program_) program_->app().exitSequence(true);
    }
    void start() {
        program_ = folder_.startProgram();
        ASSERT_NE(program_->app().frame(), nullptr);
    }
    CWindowManager& windows() { return program_->app().frame()->windows(); }
    // Tab titles in the order of the row.
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (int i = 0; i < windows().windowCount(); ++i)
            out.push_back(windows().tabWindow(i)->title);
        return out;
    }

    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
};

TEST_F(SessionGuiTest, AltZReopensClosedPagesNewestFirst) {
    folder_.setSetting("StartupMode", 6);
    start();
    const std::vector<std::string> names{"One", "Two", "Three"};
    // Each page is opened alone, loaded and closed, so the closed pages are recorded in the order
    // One, Two, Three.
    for (const std::string& name : names) {
        windows().openUrl(server_.url("/" + name), false);
        ASSERT_TRUE(waitUntil([&] { return titles().size() == 1 && titles()[0] == name; }))
            << name << " did not load";
        windows().closeWindow(windows().tabWindow(0));
        ASSERT_TRUE(waitUntil([&] { return windows().windowCount() == 0; }));
    }

    GtkWidget* toplevel = GTK_WIDGET(program_->window().window().gobj());
    for (std::size_t reopened = 1; reopened <= names.size(); ++reopened) {
        // Alt+Z; new tabs go at the end of the row, so the last tab is the page just reopened:
        // Three on the first press, Two on the second, One on the third.
        keyEvent(toplevel, GDK_KEY_z, GDK_MOD1_MASK);
        ASSERT_TRUE(waitUntil([&] {
            return titles().size() == reopened && titles().back() == names[names.size() - reopened];
        })) << "after "
            << reopened << " presses: " << titles().size() << " tabs";
    }
    EXPECT_EQ(titles(), (std::vector<std::string>{"Three", "Two", "One"}));
}

TEST_F(SessionGuiTest, AfterACrashThePageManagerReopensThePagesOfTheCurrentVisit) {
    // The first run restores two pages and keeps them in the current-visit file.
    folder_.setSetting("StartupMode", 3);
    const std::string lastVisit = folder_.path() + "User/LastVisit.ini";
    writeText(lastVisit, "[LastVisit]\r\nname0=One\r\nurl0=" + server_.url("/One") +
                             "\r\nname1=Two\r\nurl1=" + server_.url("/Two") + "\r\n");
    const std::string visiting = folder_.path() + "User/Visiting.ini";
    {
        // The first run is a separate process, ended when this scope closes.
        ProgramProcess first(folder_, {});
        // Waits up to 60 seconds for the current-visit file to hold both restored addresses.
        ASSERT_TRUE(waitUntil(
            [&] {
                const std::string text = fileText(visiting);
                return text.find(server_.url("/One")) != std::string::npos &&
                       text.find(server_.url("/Two")) != std::string::npos;
            },
            60s))
            << "the current-visit file was never written";
        // The last visit of an older run must not come back: the crash recovery drops it.
        writeText(lastVisit, "[LastVisit]\r\nurl0=" + server_.url("/Three") + "\r\n");
        // Killed, so the program never runs its exit sequence and the Running setting stays at 1,
        // which the next line checks.
        first.kill();
    }
    ASSERT_EQ(folder_.setting("Running"), 1);

    // Records that the dialog named "page-manager" came up and answers it with OK.
    bool offered = false;
    answerDialogWhenShown([](Gtk::Dialog& dialog) { return dialog.get_name() == "page-manager"; },
                          [&](Gtk::Dialog&) { offered = true; }, Gtk::RESPONSE_OK);
    folder_.setSetting("StartupMode", 6);
    start();
    EXPECT_TRUE(offered);
    ASSERT_TRUE(waitUntil([&] { return titles().size() == 2 && titles()[0] == "One"; }))
        << titles().size() << " tabs";
    // The second page waits for its load until it is shown, with its title meanwhile.
    EXPECT_EQ(titles()[1], "Two");
    // Requests to /Two are counted before its tab is shown, so a later rise proves that showing it
    // starts the load.
    const std::size_t asked = server_.requestsFor("/Two").size();
    windows().activateTab(1, true);
    EXPECT_TRUE(waitUntil([&] { return server_.requestsFor("/Two").size() > asked; }));
    // /Three was only in the last-visit file, rewritten after the visit file; it must never be
    // requested.
    EXPECT_TRUE(server_.requestsFor("/Three").empty());
}

}  // namespace
}  // namespace velvane::gui
