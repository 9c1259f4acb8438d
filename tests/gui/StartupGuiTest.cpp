// The first start of a new user, and what a running instance knows about its dialogs.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "MessageRecorder.h"
#include "ProgramFolder.h"
#include "app/HomePage.h"
#include "gtk/GtkProgram.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane::gui {
namespace {

TEST(StartupGuiTest, FirstStartShowsTheHomePage) {
    ProgramFolder folder;
    folder.setSetting("StartupMode", 2);  // the shipped "Last Visited", with nothing visited yet
    auto program = folder.startProgram();
    CMainFrame& frame = *program->app().frame();
    const std::string home = HomePage::address(program->app().paths());
    ASSERT_TRUE(waitUntil([&] {
        return frame.pageCount() == 1 && frame.page(0).title == "Home Page";
    })) << "pages: "
        << frame.pageCount();
    EXPECT_EQ(frame.page(0).view().location(), home);
    // The search box is there, with no network needed to show it.
    EXPECT_EQ(script(frame.page(0).view().engine(),
                     "document.querySelector('form input[type=search]') !== null"),
              "true");
    program->app().exitSequence(true);
}

// Answers the first modal dialog that comes up, after noting whether the program counted it.
void answerModalDialog(GtkDialogs& dialogs, std::optional<bool>& countedWhileOpen) {
    Glib::signal_timeout().connect(
        [&dialogs, &countedWhileOpen] {
            for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
                auto* dialog = dynamic_cast<Gtk::Dialog*>(window);
                if (!dialog || !dialog->get_visible()) continue;
                countedWhileOpen = dialogs.modalDialogOpen();
                dialog->response(Gtk::RESPONSE_CANCEL);
                return false;
            }
            return true;
        },
        50);
}

TEST(StartupGuiTest, EveryModalDialogIsCounted) {
    ProgramFolder folder;
    auto program = folder.startProgram();
    CMainFrame& frame = *program->app().frame();
    ASSERT_FALSE(program->dialogs().modalDialogOpen());

    // Dialogs with views of their own: the language, the aliases, the filters' options.
    for (int command : {cmd::SelectLanguage, cmd::SetUrlAlias, cmd::Options}) {
        SCOPED_TRACE(command);
        std::optional<bool> counted;
        answerModalDialog(program->dialogs(), counted);
        frame.onCommand(command);
        ASSERT_TRUE(waitUntil([&] { return counted.has_value(); })) << "no dialog came up";
        EXPECT_TRUE(*counted);
        EXPECT_FALSE(program->dialogs().modalDialogOpen());
    }
    program->app().exitSequence(true);
}

// A folder the program may not write to for as long as the object lives: a read-only mount of
// itself for root (whom permissions do not stop), its write permissions taken away for others.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const std::string& path) : path_(path) {
        if (::geteuid() != 0) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_directory()) denied_.push_back(entry.path().string());
            denied_.push_back(path);
            for (const auto& folder : denied_) ::chmod(folder.c_str(), 0555);
            return;
        }
        if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            why_ = "a read-only mount needs the right to mount";
            return;
        }
        mounted_ = true;
        if (::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            why_ = "the mount could not be made read-only";
    }
    ~ReadOnlyFolder() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
        for (const auto& folder : denied_) ::chmod(folder.c_str(), 0755);
    }
    // Why the folder could not be made read-only; empty when it is.
    const std::string& why() const { return why_; }

  private:
    std::string path_;
    bool mounted_ = false;
    std::vector<std::string> denied_;
    std::string why_;
};

TEST(StartupGuiTest, ReadOnlyProgramFolderShowsItsPageAndSaysOnceThatNothingIsSaved) {
    ProgramFolder folder;
    LoopbackServer server;
    server.serveHtml("/page", "Page", "<p>page</p>");
    ReadOnlyFolder readOnly(folder.path());
    if (!readOnly.why().empty()) GTEST_SKIP() << readOnly.why();
    MessageRecorder messages;
    auto program = folder.startProgram(server.url("/page"));
    CMainFrame& frame = *program->app().frame();
    ASSERT_TRUE(waitUntil([&] {
        return frame.activePage() && frame.activePage()->title == "Page" &&
               !messages.texts().empty();
    }));
    EXPECT_EQ(program->app().paths().userFolder, folder.path() + "User/");
    EXPECT_NE(messages.texts()[0].find(folder.path() + "User/"), std::string::npos)
        << messages.texts()[0];

    // Work that writes: a second page, a closed one, the settings and every file at exit.
    CChildFrame* second = frame.windows().open(
        {.mode = OpenMode::AlwaysNew, .url = server.url("/page"), .activate = true});
    ASSERT_TRUE(waitUntil([&] { return second->title == "Page"; }));
    frame.onCommand(cmd::Close);
    ASSERT_TRUE(waitUntil([&] { return frame.pageCount() == 1; }));
    program->app().exitSequence(true);
    ASSERT_TRUE(waitForPostedWork());
    EXPECT_EQ(messages.texts().size(), 1u);
}

}  // namespace
}  // namespace velvane::gui
