// Pages that attack the browser (tests/gui/hostile/, served on loopback): each runs until the
// page reports that its attack is over, and the program must come out of it alive, with a
// bounded number of page windows and what its filters removed counted in the output collector.
#include <gtest/gtest.h>
#include <gtkmm/dialog.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "app/settings/SettingsStore.h"
#include "gtk/GtkProgram.h"
#include "gtk/WebKitPageEngine.h"
#include "pagedata/CCollectors.h"
#include "tools/CDownloads.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane::gui {
namespace {

namespace fs = std::filesystem;

std::string hostilePage(const std::string& name) {
    std::ifstream in(std::string(VELVANE_SOURCE_DIR) + "/tests/gui/hostile/" + name,
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The two pages too big to keep as files (tests/gui/hostile/README gives the recipe).
std::string bigPage() {
    const std::string paragraph =
        "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
        "incididunt ut labore et dolore magna aliqua.</p>\n";
    const std::size_t size = 50u << 20;
    std::string page =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Big</title>"
        "</head><body>\n";
    page.reserve(size + 200);
    while (page.size() < size) page += paragraph;
    return page + "<script>fetch('/done');</script></body></html>";
}

std::string titlePage() {
    std::string chunk = "Title \xFF\xFE\xC0";
    for (char c = 1; c < 0x20; ++c)
        if (c != '\t' && c != '\n' && c != '\r') chunk += c;
    std::string title;
    while (title.size() < (1u << 20)) title += chunk;
    return "<!DOCTYPE html><html><head><title>" + title +
           "</title></head><body><p>long title</p><script>fetch('/done');</script></body></html>";
}

bool validUtf8(const std::string& text) {
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

class HostilePageGuiTest;

enum class PageAfter {
    Answers,
    // The engine may still be at work on the page: the program's side is what is checked.
    MayStillWork,
};

// One attack: the page, what the test does once it is shown, when it is over, and the bounds.
struct HostileCase {
    const char* name;
    const char* page;  // under tests/gui/hostile/, or "/big.html" and "/title.html"
    std::function<void(HostilePageGuiTest&)> act;
    std::function<bool(HostilePageGuiTest&)> over;
    std::size_t maxWindows;  // page windows at any moment, hidden popups counted
    int filtered;            // items the output collector counts
    std::function<void(HostilePageGuiTest&)> check;
    // Whether the attacked page must answer a script once the case is over.
    PageAfter pageAfter = PageAfter::Answers;
};

void PrintTo(const HostileCase& attack, std::ostream* out) {
    *out << attack.name;
}

class HostilePageGuiTest : public ::testing::TestWithParam<HostileCase> {
  public:
    HostilePageGuiTest() {
        folder_.setSetting("PlayPopupFilterSound", 0);
        folder_.setSetting("ConfirmExitDowning", 0);
        SettingsStore(folder_.settingsFile())
            .writeString("Settings", "DownloadFolder", folder_.path() + "Downloads/");
        for (const char* path : {"/popup", "/frame", "/next.html"})
            server_.serveHtml(path, path + 1, "<p>small</p><script>fetch('/done');</script>");
        server_.serve("/file", LoopbackServer::Page{"application/octet-stream",
                                                    std::string(4096, 'd'),
                                                    200,
                                                    {{"Content-Disposition", "attachment"}}});
        for (const char* path : {"/done", "/building"})
            server_.serve(path, LoopbackServer::Page{"text/plain", "", 204, {}});
        server_.serve("/big.html", "text/html", bigPage());
        server_.serve("/title.html", "text/html; charset=utf-8", titlePage());
        for (const auto& entry :
             fs::directory_iterator(std::string(VELVANE_SOURCE_DIR) + "/tests/gui/hostile"))
            if (entry.path().extension() == ".html") {
                const std::string name = entry.path().filename().string();
                server_.serve("/" + name, "text/html", hostilePage(name));
            }
    }
    ~HostilePageGuiTest() override {
        if (program_) program_->app().exitSequence(true);
        if (dialogWatch_.connected()) dialogWatch_.disconnect();
    }

    CMainFrame& frame() { return *program_->app().frame(); }
    std::size_t windows() { return frame().windows().allWindows().size(); }
    bool done() const { return !server_.requestsFor("/done").empty(); }
    std::size_t requests(const std::string& path) const { return server_.requestsFor(path).size(); }
    // The page the attack was served in, whichever page is active.
    CChildFrame& attackPage() { return *first_; }
    GtkWidget* pageWidget() {
        return dynamic_cast<WebKitPageEngine&>(first_->view().engine()).widget();
    }
    int dialogsAnswered() const { return dialogsAnswered_; }
    ProgramFolder& folder() { return folder_; }
    // A page the program opens by itself, in a window of its own.
    CChildFrame* openPage(const std::string& path) {
        return frame().windows().open(
            {.mode = OpenMode::AlwaysNew, .url = server_.url(path), .activate = true});
    }

    void start(const std::string& page) {
        // Any dialog the attack brings up is dismissed and counted.
        dialogWatch_ = Glib::signal_timeout().connect(
            [this] {
                for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
                    auto* dialog = dynamic_cast<Gtk::Dialog*>(window);
                    if (!dialog || !dialog->get_visible()) continue;
                    ++dialogsAnswered_;
                    dialog->response(Gtk::RESPONSE_CANCEL);
                }
                return true;
            },
            50);
        program_ = folder_.startProgram(server_.url(page));
        ASSERT_TRUE(program_);
        ASSERT_TRUE(waitUntil([&] { return frame().activePage() != nullptr; }));
        first_ = frame().activePage();
        // The engine's own process may give up on a page (a crash of the engine is not the
        // program's); the program must come through it all the same.
        g_signal_connect(pageWidget(), "web-process-terminated",
                         G_CALLBACK(+[](GtkWidget*, gint, gpointer ended) {
                             *static_cast<bool*>(ended) = true;
                         }),
                         &processEnded_);
    }
    bool processEnded() const { return processEnded_; }

    // The page's answer to a small script; a slow machine may still be laying out a huge page,
    // so it gets the same bound as the attack itself.
    std::string stillAnswers() {
        std::string answer;
        bool answered = false;
        attackPage().view().engine().runPageScript("6 * 7", [&](bool ok, const std::string& json) {
            answer = ok ? json : "failed: " + json;
            answered = true;
        });
        EXPECT_TRUE(waitUntil([&] { return answered || processEnded(); }, 180s));
        return processEnded() ? "42" : answer;
    }

    // Runs the main loop until the case is over, keeping the largest number of page windows.
    bool runUntil(const std::function<bool()>& over) {
        return waitUntil(
            [&] {
                peakWindows_ = std::max(peakWindows_, windows());
                return over();
            },
            180s);
    }
    std::size_t peakWindows() const { return peakWindows_; }
    // A window the case opened beside the attacked page.
    CChildFrame* other = nullptr;

  private:
    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
    sigc::connection dialogWatch_;
    int dialogsAnswered_ = 0;
    std::size_t peakWindows_ = 0;
    CChildFrame* first_ = nullptr;
    bool processEnded_ = false;
};

// Over once the page said so and the windows it made are gone again.
std::function<bool(HostilePageGuiTest&)> doneWith(std::size_t windows) {
    return [windows](HostilePageGuiTest& t) { return t.done() && t.windows() == windows; };
}

void clickFirstLink(HostilePageGuiTest& t, int y) {
    GtkWidget* page = t.pageWidget();
    ASSERT_TRUE(waitForPointerTarget(page, 40, y, PointerTarget::Link));
    clickAt(page, 40, y);
}

const HostileCase kCases[] = {
    {"PopupStormWithoutAClick", "/popup-storm.html", nullptr, doneWith(1), 20, 1000, nullptr},
    {"PopupStormOnAClick", "/popup-storm-click.html",
     [](HostilePageGuiTest& t) { clickFirstLink(t, 40); },
     // The click explains one window; the other 999 are filtered.
     [](HostilePageGuiTest& t) { return doneWith(2)(t) && t.requests("/popup") >= 1; }, 20, 999,
     [](HostilePageGuiTest& t) { EXPECT_EQ(t.requests("/popup"), 1u); }},
    {"AlertLoop", "/alert-loop.html", nullptr, doneWith(1), 1, 1000,
     [](HostilePageGuiTest& t) { EXPECT_EQ(t.dialogsAnswered(), 0); }},
    // The engine refuses the confirm boxes; the question on leaving, from a page the user never
    // touched, is answered unseen and counted, so the page's own navigation goes on.
    {"ConfirmInsideBeforeUnload", "/beforeunload-confirm.html", nullptr,
     [](HostilePageGuiTest& t) { return t.done() && t.attackPage().title == "next.html"; }, 1, 1,
     nullptr},
    {"FiftyMegabytePage", "/big.html", nullptr,
     [](HostilePageGuiTest& t) { return t.done() && t.attackPage().title == "Big"; }, 1, 0,
     nullptr},
    // Laying out the tree takes the engine minutes, as long in a bare engine view without the
    // program's scripts and extension: the program stays usable meanwhile, and a page it opens
    // by itself shows.
    {"DomNestedAHundredThousandDeep", "/deep-dom.html",
     [](HostilePageGuiTest& t) {
         ASSERT_TRUE(t.runUntil([&] { return t.requests("/building") > 0; }));
         t.other = t.openPage("/next.html");
         ASSERT_NE(t.other, nullptr);
     },
     [](HostilePageGuiTest& t) {
         return t.done() || t.processEnded() || t.other->title == "next.html";
     },
     2, 0, nullptr, PageAfter::MayStillWork},
    {"MegabyteTitleOfBadBytes", "/title.html", nullptr,
     [](HostilePageGuiTest& t) { return t.done() && !t.attackPage().title.empty(); }, 1, 0,
     [](HostilePageGuiTest& t) {
         const std::string& title = t.attackPage().title;
         EXPECT_TRUE(validUtf8(title));
         EXPECT_TRUE(title.starts_with("Title ")) << title.substr(0, 40);
     }},
    {"MetaRefreshAtZeroSeconds", "/meta-refresh.html", nullptr,
     [](HostilePageGuiTest& t) { return t.requests("/meta-refresh.html") >= 50; }, 1, 0, nullptr},
    {"TwoThousandFrames", "/iframes.html", nullptr, doneWith(1), 1, 0,
     // The engine stops at its own limit of frames in a page.
     [](HostilePageGuiTest& t) { EXPECT_GE(t.requests("/frame"), 1000u); }},
    {"ScriptAndFileLinks", "/script-and-file-links.html",
     [](HostilePageGuiTest& t) {
         for (int y : {20, 70, 120, 170}) {
             clickFirstLink(t, y);
             ASSERT_TRUE(waitForPostedWork());
         }
         clickFirstLink(t, 220);
     },
     [](HostilePageGuiTest& t) { return t.done() && t.attackPage().title == "next.html"; }, 2, 0,
     [](HostilePageGuiTest& t) {
         for (const auto& window : t.frame().windows().allWindows()) {
             EXPECT_FALSE(window->view().nav.requestedAddress().starts_with("javascript:"));
             EXPECT_FALSE(window->view().nav.requestedAddress().starts_with("file:"));
         }
     }},
    {"EveryExternalMethodWithHostileArguments", "/external-calls.html", nullptr, doneWith(1), 1, 0,
     // Thousands of calls would each ask; the page gets a question or a few, not a storm.
     [](HostilePageGuiTest& t) { EXPECT_LE(t.dialogsAnswered(), 5); }},
    {"DownloadStorm", "/download-storm.html", nullptr,
     [](HostilePageGuiTest& t) {
         const auto& items = t.frame().downloads().list().items();
         return t.done() && !items.empty() && items.size() == t.requests("/file") &&
                std::none_of(items.begin(), items.end(),
                             [](const auto& item) { return item.state == DownloadState::Running; });
     },
     1, 0,
     [](HostilePageGuiTest& t) {
         // Every file that came stays inside the download folder, whatever name it asked for.
         std::size_t files = 0;
         for (const auto& entry : fs::directory_iterator(t.folder().path() + "Downloads/"))
             files += entry.is_regular_file() ? 1 : 0;
         EXPECT_EQ(files, t.frame().downloads().list().items().size());
         EXPECT_FALSE(fs::exists(t.folder().path() + "storm 1.bin"));
         EXPECT_EQ(t.dialogsAnswered(), 0);
     }},
};

TEST_P(HostilePageGuiTest, ProgramSurvivesWithWindowsBoundedAndFilteredItemsCounted) {
    const HostileCase& attack = GetParam();
    start(attack.page);
    if (attack.act) attack.act(*this);
    ASSERT_TRUE(runUntil([&] { return attack.over(*this); }))
        << "windows " << windows() << ", done " << done();
    EXPECT_LE(peakWindows(), attack.maxWindows);
    EXPECT_EQ(frame().collectors().filteredItemCount(), attack.filtered);
    if (attack.check) attack.check(*this);
    // The program still runs its own work and its page still answers (or, when the engine's
    // process gave up, the program still has the page).
    ASSERT_TRUE(waitForPostedWork());
    if (!processEnded() && attack.pageAfter == PageAfter::Answers) EXPECT_EQ(stillAnswers(), "42");
}

INSTANTIATE_TEST_SUITE_P(Pages, HostilePageGuiTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velvane::gui
