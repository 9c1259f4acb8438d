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
#include "gtk/WebKitPageEngine.h"
#include "tools/CDownloads.h"
#include "tools/CExternalTools.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"
#include "windows/SessionController.h"

namespace velvane::gui {
namespace {

namespace fs = std::filesystem;

// Bytes that differ all through, so a lost or repeated block shows.
std::string fileBody(std::size_t size) {
    // Each byte comes from a shift-and-xor update of a fixed seed, so the same size always gives
    // the same bytes on the server side and in the check.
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
    // Each byte is xored in and then multiplied, so the order of bytes matters: a swapped or
    // repeated block changes the result. A failure prints two numbers instead of megabytes.
    std::uint64_t hash = 1469598103934665603ull;
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

std::string readAll(const std::string& path) {
    // A missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An attachment whose second half the server sends only when the test lets it go.
LoopbackServer::Page heldAttachment(const std::string& body) {
    // holdSecondHalf stops the response halfway until releaseHeld(), so the test can act while the
    // download is still Running.
    return {.contentType = "application/octet-stream",
            .body = body,
            .headers = {{"Content-Disposition", "attachment"}},
            .holdSecondHalf = true};
}

// Set to null when the view is destroyed.
class ViewWatch {
  public:
    explicit ViewWatch(CChildFrame& window)
        : view_(dynamic_cast<WebKitPageEngine&>(window.view().engine()).webView()) {
        // GObject sets view_ to null when the view is finalized, and destroyed() reads exactly
        // that.
        g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    }
    ~ViewWatch() {
        // The weak pointer is removed only while the view lives. Once view_ is null, GObject has
        // already dropped it.
        if (view_)
            g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    }
    // Copies are deleted because the weak pointer is registered at this object's own view_
    // address.
    ViewWatch(const ViewWatch&) = delete;
    ViewWatch& operator=(const ViewWatch&) = delete;
    bool destroyed() const { return view_ == nullptr; }

  private:
    WebKitWebView* view_;
};

class DownloadsGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        downloadFolder_ = folder_.path() + "Downloads/";
        // Written before start(), so the program's download folder is the one the tests inspect.
        SettingsStore(folder_.settingsFile())
            .writeString("Settings", "DownloadFolder", downloadFolder_);
        server_.serveHtml("/page", "Links", "<a id=\"file\" href=\"/file.bin\">file</a>");
    }
    void TearDown() override {
        // The program exits even when an ASSERT ended the test early.
        if (program_) program_->app().exitSequence(true);
    }
    bool start() {
        program_ = folder_.startProgram(server_.url("/page"));
        if (!program_) return false;
        frame_ = program_->app().frame();
        // True only once the page titled "Links" is active, so clickLink finds the link.
        return waitUntil(
            [&] { return frame_->activePage() && frame_->activePage()->title == "Links"; });
    }
    void clickLink() {
        // The click is made by page script on the link with id "file", which points at /file.bin.
        script(frame_->activePage()->view().engine(), "document.getElementById('file').click()");
    }
    std::string frameTitle() { return program_->window().window().get_title().raw(); }
    // The last download, once it has ended.
    const DownloadItem* ended() {
        // A reference to the live list, so the wait sees entries added later.
        const auto& items = frame_->downloads().list().items();
        if (!waitUntil(
                [&] { return !items.empty() && items.back().state != DownloadState::Running; }))
            return nullptr;
        // A pointer into the list. It stays valid only as long as the list does not grow or
        // reallocate.
        return &items.back();
    }
    void expectWhole(const DownloadItem* item, const std::string& body) {
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->state, DownloadState::Finished);
        EXPECT_EQ(checksum(readAll(item->path)), checksum(body));
        // No .part file is left, so the finished file is the only thing in place.
        EXPECT_FALSE(fs::exists(item->path + ".part"));
    }

    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
    CMainFrame* frame_ = nullptr;
    std::string downloadFolder_;
};

TEST_F(DownloadsGuiTest, ALinkToAServedFileDownloadsItWhole) {
    // 3 MiB plus 17 bytes, an odd size, so a lost final partial block shows up in the size.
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
    // downloadFolder_ ends in "/", so its parent_path is the folder itself. For ".../Downloads/"
    // that gives ".../Downloads", which must equal the file's parent.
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

TEST_F(DownloadsGuiTest, AWindowOpenedForAnAddressThatTurnsIntoADownloadGoesAndTheFileArrives) {
    const std::string body = fileBody(512 * 1024);
    server_.serve("/handed.bin", heldAttachment(body));
    server_.serveHtml("/blank-link", "Blank link",
                      "<a href=\"/handed.bin\" target=\"_blank\" "
                      "style=\"display:block;height:60px\">file</a>");
    ASSERT_TRUE(start());
    CChildFrame* links = frame_->activePage();
    // Each case opens a page window whose address turns into a download. The loop below checks the
    // same outcome for both.
    const struct {
        const char* name;
        std::function<CChildFrame*()> open;
    } cases[] = {
        {"an address opened in a page window of its own",
         [&] { return frame_->open({.url = server_.url("/handed.bin"), .activate = true}); }},
        {"a link with a blank target",
         [&]() -> CChildFrame* {
             // The link's page opens beside, and its link is clicked as a user would.
             CChildFrame* page =
                 frame_->open({.url = server_.url("/blank-link"), .activate = true});
             if (!waitUntil([&] { return page->title == "Blank link"; })) return nullptr;
             auto* engine = dynamic_cast<WebKitPageEngine*>(&page->view().engine());
             // The link is a 60px-high block at the top, so point (20, 30) lies on it.
             if (!waitForElementAt(*engine, 20, 30, "a")) return nullptr;
             clickAt(engine->widget(), 20, 30);
             // Three windows: Links, the blank-link page and the one the link opened.
             if (!waitUntil([&] { return frame_->windows().allWindows().size() == 3; }))
                 return nullptr;
             // The newest window is last in the list.
             return frame_->windows().allWindows().back().get();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int undoBefore = frame_->sessions().closedPages().size();
        const std::size_t downloadsBefore = frame_->downloads().list().items().size();
        CChildFrame* opened = c.open();
        ASSERT_NE(opened, nullptr);
        // The count minus the window just opened is what should remain once it goes: case one
        // gives 2 - 1 = 1, case two gives 3 - 1 = 2.
        const std::size_t windowsBefore = frame_->windows().allWindows().size() - 1;
        ViewWatch view(*opened);
        const auto& items = frame_->downloads().list().items();
        // The window and its view go while the file is still on its way, and leave no undo
        // entry; the download goes on without them.
        ASSERT_TRUE(waitUntil([&] {
            // All three must hold together: a new download entry, one window fewer, and the view
            // finalized.
            return items.size() > downloadsBefore &&
                   frame_->windows().allWindows().size() == windowsBefore && view.destroyed();
        }));
        // Still Running because the server is holding back the second half.
        EXPECT_EQ(items.back().state, DownloadState::Running);
        EXPECT_EQ(frame_->sessions().closedPages().size(), undoBefore);
        EXPECT_EQ(frame_->windows().findTab(links), 0);
        // Exactly one held response is released, the one for this case.
        ASSERT_EQ(server_.releaseHeld(), 1);
        expectWhole(ended(), body);
        // No percentage stays in the title once the closed window's load is gone.
        EXPECT_EQ(frameTitle().find('%'), std::string::npos) << frameTitle();
    }
    // Each of the two cases adds exactly one download.
    EXPECT_EQ(frame_->downloads().list().items().size(), 2u);
}

TEST_F(DownloadsGuiTest, AnAddressThatTurnsIntoADownloadLeavesAUsedPageWindowAsItWas) {
    const std::string body = fileBody(256 * 1024);
    server_.serve("/handed.bin", heldAttachment(body));
    ASSERT_TRUE(start());
    CChildFrame* links = frame_->activePage();
    // As an address typed for the current page window.
    links->view().navigate(server_.url("/handed.bin"));
    const auto& items = frame_->downloads().list().items();
    ASSERT_TRUE(waitUntil([&] { return !items.empty(); }));
    ASSERT_EQ(server_.releaseHeld(), 1);
    expectWhole(ended(), body);
    ASSERT_EQ(frame_->windows().windowCount(), 1);
    EXPECT_EQ(frame_->activePage(), links);
    // The page's requested address, location and empty back list show that the download left no
    // trace in this page's history.
    EXPECT_EQ(links->view().nav.requestedAddress(), server_.url("/page"));
    EXPECT_EQ(links->view().engine().locationUrl(), server_.url("/page"));
    EXPECT_TRUE(links->view().engine().backList(5).empty());
    EXPECT_TRUE(waitUntil([&] { return frameTitle().find('%') == std::string::npos; }))
        << frameTitle();
    EXPECT_NE(frameTitle().find("Links"), std::string::npos) << frameTitle();
}

TEST_F(DownloadsGuiTest, ACancelledDownloadLeavesNoFile) {
    server_.serve(
        "/file.bin",
        LoopbackServer::Page{"application/octet-stream", fileBody(48 * 1024 * 1024), 200, {}});
    ASSERT_TRUE(start());
    CDownloads& downloads = frame_->downloads();
    // Cancelled as soon as it has its file, from the next pass of the main loop.
    bool cancelled = false;
    // The callback runs on each change of the list. The cancelled flag makes only the first change
    // act.
    downloads.whenChanged([&] {
        if (cancelled || downloads.list().items().empty()) return;
        cancelled = true;
        const int id = downloads.list().items().back().id;
        // The cancel is deferred to an idle pass so it doesn't run inside the change notification.
        // downloads is captured by reference and id by value.
        Glib::signal_idle().connect_once([&downloads, id] { downloads.cancel(id); });
    });
    clickLink();
    ASSERT_TRUE(waitUntil([&] {
        // engineDownloads() being 0 means the engine side has ended as well, not only the list
        // entry.
        return cancelled && program_->downloads()->engineDownloads() == 0 &&
               downloads.list().items().back().state != DownloadState::Running;
    }));
    EXPECT_EQ(downloads.list().items().back().state, DownloadState::Cancelled);
    // An empty folder means neither the file nor a .part remains. On failure the message names the
    // first entry found.
    EXPECT_TRUE(fs::is_empty(downloadFolder_)) << fs::directory_iterator(downloadFolder_)->path();
}

TEST_F(DownloadsGuiTest, AToolGetsThePageAddressAsOneArgument) {
    const std::string tool =
        folder_.writeFile("record-args.sh",
                          "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.args.tmp\"\n"
                          "mv \"$0.args.tmp\" \"$0.args\"\n");
    // The owner must be able to execute the script.
    fs::permissions(tool, fs::perms::owner_all);
    // The query holds a space, a semicolon, quotes and $(...). A shell would split or expand them,
    // so receiving it as one intact argument shows no shell reinterpreted it.
    const std::string page = "/page?q=a b;'x'\"y\"$(id)";
    server_.serveHtml("/page", "Links", "<p>tool</p>");
    program_ = folder_.startProgram(server_.url(page));
    ASSERT_TRUE(program_);
    frame_ = program_->app().frame();
    ASSERT_TRUE(
        waitUntil([&] { return frame_->activePage() && frame_->activePage()->title == "Links"; }));
    // The address is taken from the engine, so the check uses the form the engine reports rather
    // than the raw text above.
    const std::string address = frame_->activePage()->view().engine().locationUrl();
    frame_->externalTools().replaceTools(
        {{"Record", "\"" + tool + "\"", "--url $current_url --flag", "", false, false, false}});
    frame_->onCommand(cmd::ExternalToolBase);
    ASSERT_TRUE(waitUntil([&] { return fs::exists(tool + ".args"); }));
    // Three NUL-terminated arguments in order, with the address as the single middle one.
    EXPECT_EQ(readAll(tool + ".args"), "--url" + std::string(1, '\0') + address +
                                           std::string(1, '\0') + "--flag" + std::string(1, '\0'));
}

}  // namespace
}  // namespace velvane::gui
