// The browser's own downloads in the whole program, and an external tool that records its
// arguments: served files arrive whole in the download folder, a cancelled one leaves nothing,
// and a tool gets the page's address as one argument.
#include <glibmm/main.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "app/settings/SettingsStore.h"
#include "gtk/DownloadsWindow.h"
#include "gtk/GtkProgram.h"
#include "tools/CDownloads.h"
#include "tools/CExternalTools.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CMainFrame.h"

namespace velvane::gui {
namespace {

namespace fs = std::filesystem;

// Bytes that differ all through, so a lost or repeated block shows.
std::string fileBody(std::size_t size) {
    std::string body(size, '\0');
    std::uint32_t state = 2463534242u;
    for (char& c : body) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = static_cast<char>(state & 0xFF);
    }
    return body;
}

std::uint64_t checksum(const std::string& bytes) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DownloadsGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        downloadFolder_ = folder_.path() + "Downloads/";
        SettingsStore(folder_.settingsFile())
            .writeString("Settings", "DownloadFolder", downloadFolder_);
        server_.serveHtml("/page", "Links", "<a id=\"file\" href=\"/file.bin\">file</a>");
    }
    void TearDown() override {
        if (program_) program_->app().exitSequence(true);
    }
    bool start() {
        program_ = folder_.startProgram(server_.url("/page"));
        if (!program_) return false;
        frame_ = program_->app().frame();
        return waitUntil(
            [&] { return frame_->activePage() && frame_->activePage()->title == "Links"; });
    }
    void clickLink() {
        script(frame_->activePage()->view().engine(), "document.getElementById('file').click()");
    }

    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
    CMainFrame* frame_ = nullptr;
    std::string downloadFolder_;
};

TEST_F(DownloadsGuiTest, ALinkToAServedFileDownloadsItWhole) {
    const std::string body = fileBody(3 * 1024 * 1024 + 17);
    server_.serve(
        "/file.bin",
        LoopbackServer::Page{"application/octet-stream",
                             body,
                             200,
                             {{"Content-Disposition", "attachment; filename=\"../data.bin\""}}});
    ASSERT_TRUE(start());
    frame_->onCommand(cmd::Downloads);
    DownloadsWindow* window = program_->downloads()->window();
    ASSERT_NE(window, nullptr);
    clickLink();
    const auto& items = frame_->downloads().list().items();
    ASSERT_TRUE(
        waitUntil([&] { return !items.empty() && items.back().state != DownloadState::Running; }));
    ASSERT_EQ(items.back().state, DownloadState::Finished);
    // The suggested "../data.bin" stays inside the folder.
    const std::string path = items.back().path;
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(downloadFolder_).parent_path());
    EXPECT_NE(path.find("data.bin"), std::string::npos) << path;
    const std::string written = readAll(path);
    EXPECT_EQ(written.size(), body.size());
    EXPECT_EQ(checksum(written), checksum(body));
    EXPECT_FALSE(fs::exists(path + ".part"));
    // The window shows it complete.
    EXPECT_TRUE(waitUntil([&] { return window->fractionOf(items.back().id) == 1.0; }));
    // The page stayed where it was, and nothing was opened.
    EXPECT_EQ(frame_->activePage()->title, "Links");
}

TEST_F(DownloadsGuiTest, ACancelledDownloadLeavesNoFile) {
    server_.serve(
        "/file.bin",
        LoopbackServer::Page{"application/octet-stream", fileBody(48 * 1024 * 1024), 200, {}});
    ASSERT_TRUE(start());
    CDownloads& downloads = frame_->downloads();
    // Cancelled as soon as it has its file, from the next pass of the main loop.
    bool cancelled = false;
    downloads.whenChanged([&] {
        if (cancelled || downloads.list().items().empty()) return;
        cancelled = true;
        const int id = downloads.list().items().back().id;
        Glib::signal_idle().connect_once([&downloads, id] { downloads.cancel(id); });
    });
    clickLink();
    ASSERT_TRUE(waitUntil([&] {
        return cancelled && program_->downloads()->engineDownloads() == 0 &&
               downloads.list().items().back().state != DownloadState::Running;
    }));
    EXPECT_EQ(downloads.list().items().back().state, DownloadState::Cancelled);
    EXPECT_TRUE(fs::is_empty(downloadFolder_)) << fs::directory_iterator(downloadFolder_)->path();
}

TEST_F(DownloadsGuiTest, AToolGetsThePageAddressAsOneArgument) {
    const std::string tool =
        folder_.writeFile("record-args.sh",
                          "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.args.tmp\"\n"
                          "mv \"$0.args.tmp\" \"$0.args\"\n");
    fs::permissions(tool, fs::perms::owner_all);
    const std::string page = "/page?q=a b;'x'\"y\"$(id)";
    server_.serveHtml("/page", "Links", "<p>tool</p>");
    program_ = folder_.startProgram(server_.url(page));
    ASSERT_TRUE(program_);
    frame_ = program_->app().frame();
    ASSERT_TRUE(
        waitUntil([&] { return frame_->activePage() && frame_->activePage()->title == "Links"; }));
    const std::string address = frame_->activePage()->view().engine().locationUrl();
    frame_->externalTools().replaceTools(
        {{"Record", "\"" + tool + "\"", "--url $current_url --flag", "", false, false, false}});
    frame_->onCommand(cmd::ExternalToolBase);
    ASSERT_TRUE(waitUntil([&] { return fs::exists(tool + ".args"); }));
    EXPECT_EQ(readAll(tool + ".args"), "--url" + std::string(1, '\0') + address +
                                           std::string(1, '\0') + "--flag" + std::string(1, '\0'));
}

}  // namespace
}  // namespace velvane::gui
