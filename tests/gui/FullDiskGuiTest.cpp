// The whole program on a program folder whose disk is full from the start: it browses, the user
// hears once that nothing can be saved, and every file it had stays whole.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "MessageRecorder.h"
#include "ProgramFolder.h"
#include "app/settings/IniCache.h"
#include "gtk/GtkProgram.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane::gui {
namespace {

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every regular file below folder by its path relative to it, with its bytes.
std::map<std::string, std::string> filesBelow(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = fileBytes(entry.path());
    return files;
}

// The program folder moved onto a small file system of its own (a tmpfs mounted over it) and
// that file system filled to its last byte, for as long as the object lives.
class FullDiskFolder {
  public:
    static constexpr const char* kFiller = "filler";

    explicit FullDiskFolder(const std::string& path) : path_(path) {
        const std::string staging =
            fs::path(path).parent_path().parent_path().string() + "/staging";
        fs::copy(path, staging, fs::copy_options::recursive);
        if (::mount("velvane-full", path.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0) {
            why_ = "a tmpfs mount needs the right to mount";
            return;
        }
        mounted_ = true;
        fs::copy(staging, path, fs::copy_options::recursive);
        fill(path + kFiller);
    }
    ~FullDiskFolder() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    FullDiskFolder(const FullDiskFolder&) = delete;
    FullDiskFolder& operator=(const FullDiskFolder&) = delete;

    // Why the folder could not be put on a full disk; empty when it is.
    const std::string& why() const { return why_; }

  private:
    // Writes ever smaller pieces until not a single byte more fits.
    void fill(const std::string& file) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            why_ = "no filler file";
            return;
        }
        const std::string block(64 * 1024, 'x');
        for (std::size_t piece = block.size(); piece > 0;) {
            if (::write(fd, block.data(), piece) < 0) {
                if (errno != ENOSPC) why_ = "the filler could not be written";
                piece /= 2;
            }
        }
        if (::write(fd, "x", 1) >= 0) why_ = "the disk is not full";
        ::close(fd);
    }

    std::string path_;
    bool mounted_ = false;
    std::string why_;
};

TEST(FullDiskGuiTest, BrowsingOnAFullDiskSaysOnceThatNothingIsSavedAndKeepsEveryFileWhole) {
    ProgramFolder folder;
    folder.setSetting("NewSequence", 1);
    LoopbackServer server;
    server.serveHtml("/page", "Page", "<p>page</p>");
    FullDiskFolder full(folder.path());
    if (!full.why().empty()) GTEST_SKIP() << full.why();
    const std::map<std::string, std::string> before = filesBelow(folder.path());

    MessageRecorder messages;
    auto program = folder.startProgram(server.url("/page"));
    CMainFrame& frame = *program->app().frame();
    ASSERT_TRUE(waitUntil([&] {
        return frame.activePage() && frame.activePage()->title == "Page" &&
               !messages.texts().empty();
    }));
    EXPECT_NE(messages.texts()[0].find(folder.path() + "User/"), std::string::npos)
        << messages.texts()[0];
    EXPECT_NE(messages.texts()[0].find("full"), std::string::npos) << messages.texts()[0];

    // A page window opened and closed, an option changed in the dialog, and the exit.
    CChildFrame* second = frame.windows().open(
        {.mode = OpenMode::AlwaysNew, .url = server.url("/page"), .activate = true});
    ASSERT_TRUE(waitUntil([&] { return second->title == "Page"; }));
    frame.onCommand(cmd::Close);
    ASSERT_TRUE(waitUntil([&] { return frame.pageCount() == 1; }));
    bool changed = false;
    answerDialogWhenShown([](Gtk::Dialog& dialog) { return dialog.get_name() == "options-dialog"; },
                          [&changed](Gtk::Dialog& dialog) {
                              auto& list = named<Gtk::ListBox>(dialog, "options-page-list");
                              list.select_row(*list.get_row_at_index(1));  // Window
                              named<Gtk::ComboBoxText>(dialog, "NewSequence").set_active(0);
                              changed = true;
                          },
                          Gtk::RESPONSE_OK);
    frame.onCommand(cmd::Options);
    ASSERT_TRUE(changed);
    EXPECT_EQ(frame.settings().newSequence, 0);
    EXPECT_TRUE(program->app().exitSequence(true));
    ASSERT_TRUE(waitForPostedWork());
    program.reset();
    EXPECT_EQ(messages.texts().size(), 1u);

    // Nothing could be written: every file is as it was, and none was added but the collector's
    // pages, which the exit writes as they are (empty, which takes no space); no empty copy of a
    // default file, no temporary file.
    IniCache::instance().clear();
    const std::map<std::string, std::string> after = filesBelow(folder.path());
    for (const auto& [name, bytes] : before) {
        SCOPED_TRACE(name);
        const auto now = after.find(name);
        ASSERT_NE(now, after.end()) << "removed";
        EXPECT_EQ(now->second.size(), bytes.size());
        EXPECT_TRUE(now->second == bytes);
    }
    for (const auto& [name, bytes] : after) {
        const bool collectorPage = name.starts_with("User/Collector") && name.ends_with(".txt");
        EXPECT_TRUE(before.count(name) || (collectorPage && bytes.empty()))
            << "added: " << name << " (" << bytes.size() << " bytes)";
    }
}

}  // namespace
}  // namespace velvane::gui
