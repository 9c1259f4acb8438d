// The request filter and window.external in the web-process extension, on pages served on
// loopback: what the engine loads, what the page's scripts see and what the program hears.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "engine/ExternalCall.h"
#include "engine/HostInterface.h"
#include "filters/RequestFilterSync.h"
#include "filters/match/FilterStateMessage.h"
#include "gtk/WebKitContext.h"
#include "gtk/WebKitPageEngine.h"
#include "pagedata/CCollectors.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"

namespace velvane::gui {
namespace {

// An image of 5 x 7 pixels: a page that got the transparent 1 x 1 image instead tells them apart.
const std::string kImage =
    "<svg xmlns='http://www.w3.org/2000/svg' width='5' height='7'><rect width='5' height='7' "
    "fill='red'/></svg>";

class FilterGuiTest : public ::testing::Test {
  protected:
    FilterGuiTest() { server_.serve("/img/ok.svg", "image/svg+xml", kImage); }
    ~FilterGuiTest() override {
        // The context is shared by every GUI test: leave its processes filtering nothing.
        broadcast(FilterState{});
    }

    static void broadcast(const FilterState& state) {
        testEngineContext().broadcast(FilterStateMessage::kName, FilterStateMessage::encode(state));
    }
    static FilterState listing(std::vector<std::string> filter,
                               std::vector<std::string> unfilter = {}) {
        FilterState state;
        state.contentFilterOn = true;
        state.recordContentEvents = true;
        state.contentFilter = std::move(filter);
        state.contentUnfilter = std::move(unfilter);
        return state;
    }

    // A fresh engine (its own web process) showing url.
    std::unique_ptr<WebKitPageEngine> load(const std::string& url) {
        auto engine = std::make_unique<WebKitPageEngine>(testEngineContext().context(), nullptr);
        host_ = std::make_unique<OffscreenHost>(engine->widget());
        engine->setEvents(&events_);
        engine->navigate(navigation(url));
        EXPECT_TRUE(waitUntil([&] { return events_.has("DocumentComplete"); })) << events_.dump();
        return engine;
    }

    // Payloads of the extension messages of that name, in order.
    std::vector<std::string> messages(const std::string& name) const {
        std::vector<std::string> payloads;
        for (const EngineEvent& event : events_.events)
            if (event.kind == "ExtensionMessage" && event.text == name)
                payloads.push_back(event.detail);
        return payloads;
    }

    LoopbackServer server_;
    RecordingEngineEvents events_;
    std::unique_ptr<OffscreenHost> host_;
};

TEST_F(FilterGuiTest, ListedImageGetsTheTransparentImageAndNeverReachesTheServer) {
    server_.serve("/ADS/Banner.GIF", "image/svg+xml", kImage);
    server_.serveHtml("/page", "Page",
                      "<img id='ad' src='/ADS/Banner.GIF'><img id='escaped' src='/%61Ds/Esc.GIF'>"
                      "<img id='ok' src='/img/ok.svg'>");
    // Sent before the page's process starts: the process gets it with its start data.
    broadcast(listing({"  */ads/*  "}));
    auto engine = load(server_.url("/page"));
    ASSERT_TRUE(waitUntil(
        [&] { return script(*engine, "document.getElementById('ok').naturalWidth") == "5"; }));
    EXPECT_EQ(script(*engine, "[ad.naturalWidth, ad.naturalHeight]"), "[1,1]");
    EXPECT_TRUE(server_.requestsFor("/ADS/Banner.GIF").empty());
    // An escaped letter is the same letter to the server: it is filtered as one.
    EXPECT_EQ(script(*engine, "[escaped.naturalWidth, escaped.naturalHeight]"), "[1,1]");
    for (const auto& request : server_.requests())
        EXPECT_EQ(request.path.find("Esc.GIF"), std::string::npos) << request.path;
    ASSERT_TRUE(
        waitUntil([&] { return !messages(RequestFilterSync::kContentFilteredMessage).empty(); }));
    ASSERT_TRUE(waitUntil(
        [&] { return messages(RequestFilterSync::kContentFilteredMessage).size() == 2; }));
    auto filtered = messages(RequestFilterSync::kContentFilteredMessage);
    std::sort(filtered.begin(), filtered.end());
    EXPECT_EQ(filtered, (std::vector<std::string>{server_.url("/%61ds/esc.gif"),
                                                  server_.url("/ads/banner.gif")}));

    // Switched off while the process runs: the image comes from the server again, unreported.
    FilterState off = listing({"*/ads/*"});
    off.contentFilterOn = false;
    broadcast(off);
    // The process has taken the new state before the reload reaches it.
    ASSERT_TRUE(extensionRoundTrip(*engine, events_));
    engine->refresh(RefreshLevel::Completely);
    ASSERT_TRUE(waitUntil([&] { return !server_.requestsFor("/ADS/Banner.GIF").empty(); }));
    EXPECT_TRUE(waitUntil([&] { return script(*engine, "ad.naturalWidth") == "5"; }));
    EXPECT_EQ(messages(RequestFilterSync::kContentFilteredMessage).size(), 2u);
}

TEST_F(FilterGuiTest, WhatTheProcessStartHookSendsIsInTheNewProcessFromItsFirstRequest) {
    WebKitContext::Options options;
    options.ephemeral = true;
    options.extensionUserData = WebKitContext::executableFolder();
    WebKitContext context(options);
    // Nothing was broadcast before: only the hook hands the lists over.
    context.setProcessStartHook([&context] {
        context.broadcast(FilterStateMessage::kName,
                          FilterStateMessage::encode(listing({"*/ads/*"})));
    });
    server_.serve("/ads/start.svg", "image/svg+xml", kImage);
    server_.serveHtml("/page", "Page", "<img src='/ads/start.svg'><img id='ok' src='/img/ok.svg'>");
    auto engine = std::make_unique<WebKitPageEngine>(context.context(), nullptr);
    OffscreenHost host(engine->widget());
    engine->setEvents(&events_);
    engine->navigate(navigation(server_.url("/page")));
    ASSERT_TRUE(waitUntil([&] { return !server_.requestsFor("/img/ok.svg").empty(); }));
    ASSERT_TRUE(waitUntil([&] { return events_.has("DocumentComplete"); })) << events_.dump();
    EXPECT_TRUE(server_.requestsFor("/ads/start.svg").empty());
    context.setProcessStartHook({});
}

TEST_F(FilterGuiTest, ExternalObjectAnswersItsFourNamesAndAdContentInAnyCase) {
    server_.serveHtml("/page", "Page", "<p>page</p>");
    broadcast(listing({"*/ads/*", "*doubleclick*"}, {"*/ads/ok*"}));
    auto engine = load(server_.url("/page"));

    EXPECT_EQ(script(*engine,
                     "[external.vbIsAdContent('HTTP://SITE.TEST/ADS/BANNER.GIF'),"
                     " external.vbIsAdContent('http://site.test/img/a.gif'),"
                     " external.vbIsAdContent('http://site.test/ads/ok.gif'),"
                     " external.vbIsAdContent()]"),
              "[true,false,false,false]");
    EXPECT_EQ(script(*engine,
                     "[typeof external.addFavorite, typeof external.AddFavorite,"
                     " typeof external.ADDFAVORITE, typeof external.addProxy,"
                     " typeof external.vbExec, typeof external.VBEXEC, typeof external.vbexec,"
                     " typeof external.AddProxy, typeof external.toString,"
                     " typeof external.AddSearchProvider, 'vbExec' in external,"
                     " 'VBEXEC' in external]"),
              "[\"function\",\"function\",\"function\",\"function\",\"function\",\"undefined\","
              "\"undefined\",\"undefined\",\"undefined\",\"undefined\",true,false]");

    // The other calls reach the view with the frame's address as the engine knows it.
    script(*engine,
           "history.replaceState(null, '', '/elsewhere?x');"
           "external.AddFavorite('http://fav.test/', 'Fav\\nline'); external.vbExec(32975); 1");
    ASSERT_TRUE(waitUntil([&] { return messages(ExternalCall::kMessageName).size() == 2; }));
    const auto favorite = ExternalCall::decode(messages(ExternalCall::kMessageName)[0]);
    ASSERT_TRUE(favorite);
    EXPECT_EQ(favorite->method, "addFavorite");
    EXPECT_EQ(favorite->arguments, (std::vector<std::string>{"http://fav.test/", "Fav\nline"}));
    EXPECT_EQ(favorite->frameAddress, server_.url("/elsewhere?x"));
    const auto exec = ExternalCall::decode(messages(ExternalCall::kMessageName)[1]);
    ASSERT_TRUE(exec);
    EXPECT_EQ(exec->method, "vbExec");
    EXPECT_EQ(exec->arguments, std::vector<std::string>{"32975"});
}

TEST_F(FilterGuiTest, UnhandledScriptErrorsAreReportedAndHandledOnesAreNot) {
    server_.serveHtml("/broken", "Broken", "<script>missingFunction();</script>");
    server_.serveHtml("/handled", "Handled",
                      "<script>window.onerror = function() { return true; };"
                      "missingFunction();</script>");
    // The engine keeps the console to itself in sessions that store nothing: this test needs
    // a context with a data folder.
    char pattern[] = "/tmp/velvane-console-XXXXXX";
    const std::string data = ::mkdtemp(pattern);
    WebKitContext::Options options;
    options.dataFolder = data;
    options.extensionUserData = WebKitContext::executableFolder();
    {
        WebKitContext context(options);
        auto open = [&](const std::string& path) {
            auto engine = std::make_unique<WebKitPageEngine>(context.context(), nullptr);
            host_ = std::make_unique<OffscreenHost>(engine->widget());
            engine->setEvents(&events_);
            const int before = events_.count("DocumentComplete");
            engine->navigate(navigation(server_.url(path)));
            EXPECT_TRUE(waitUntil([&] { return events_.count("DocumentComplete") > before; }));
            return engine;
        };
        auto handled = open("/handled");
        // Once the page stops handling its errors, a later one is the first report: the one it
        // handled during its load was never sent.
        script(*handled, "window.onerror = null; setTimeout(function() { laterFunction(); }); 1");
        ASSERT_TRUE(
            waitUntil([&] { return !messages(HostInterface::kScriptErrorMessage).empty(); }));
        EXPECT_NE(messages(HostInterface::kScriptErrorMessage)[0].find("laterFunction"),
                  std::string::npos)
            << messages(HostInterface::kScriptErrorMessage)[0];
        auto broken = open("/broken");
        ASSERT_TRUE(
            waitUntil([&] { return messages(HostInterface::kScriptErrorMessage).size() == 2; }));
        EXPECT_NE(messages(HostInterface::kScriptErrorMessage)[1].find("missingFunction"),
                  std::string::npos);
        broken.reset();
        handled.reset();
        host_.reset();
    }
    std::filesystem::remove_all(data);
}

TEST_F(FilterGuiTest, AFilePageCannotTakeTheAddressOfAnotherFile) {
    char pattern[] = "/tmp/velvane-filter-XXXXXX";
    const std::string root = ::mkdtemp(pattern);
    std::filesystem::create_directories(root + "/prog/Resource");
    std::ofstream(root + "/prog/Resource/page.htm") << "<p>own</p>";
    std::ofstream(root + "/evil.htm")
        << "<script>try { history.pushState(null, '', 'file://" << root
        << "/prog/Resource/page.htm'); } catch (e) {} external.vbExec(32975);</script>";
    auto engine = load("file://" + root + "/evil.htm");
    ASSERT_TRUE(waitUntil([&] { return !messages(ExternalCall::kMessageName).empty(); }));
    const auto call = ExternalCall::decode(messages(ExternalCall::kMessageName)[0]);
    ASSERT_TRUE(call);
    EXPECT_FALSE(CExternalObject::isProgramFolderPage(call->frameAddress, root + "/prog/"))
        << call->frameAddress;
    std::filesystem::remove_all(root);
}

TEST_F(FilterGuiTest, AnExternalObjectKeptFromAnEarlierDocumentOfAFrameDoesNothing) {
    char pattern[] = "/tmp/velvane-stale-XXXXXX";
    const std::string root = ::mkdtemp(pattern);
    std::filesystem::create_directories(root + "/prog/Resource");
    std::ofstream(root + "/prog/Resource/page.htm") << "<p>own</p>";
    // The frame starts on a blank document of the page's own origin, whose external object the
    // page keeps; then the frame moves on to a page of the program folder.
    std::ofstream(root + "/keeper.htm")
        << "<iframe id='f' src='about:blank'></iframe><script>"
           "var kept = document.getElementById('f').contentWindow.external;"
           "document.getElementById('f').onload = function() {"
           "  kept.vbExec(32975); document.title = 'Called'; };"
           "document.getElementById('f').src = 'file://"
        << root << "/prog/Resource/page.htm';</script>";
    auto engine = load("file://" + root + "/keeper.htm");
    ASSERT_TRUE(waitUntil([&] { return script(*engine, "document.title") == "\"Called\""; }));
    // Whatever the kept object sent has arrived.
    ASSERT_TRUE(extensionRoundTrip(*engine, events_));
    for (const std::string& payload : messages(ExternalCall::kMessageName)) {
        const auto call = ExternalCall::decode(payload);
        ASSERT_TRUE(call);
        EXPECT_FALSE(CExternalObject::isProgramFolderPage(call->frameAddress, root + "/prog/"))
            << call->frameAddress;
    }
    std::filesystem::remove_all(root);
}

// The whole program: Filter.ini, the settings and the collector file.
class ProgramFilterGuiTest : public ::testing::Test {
  protected:
    std::string userFile(const std::string& name) const {
        std::ifstream in(folder_.path() + "User/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Starts the program and waits until the content lists have gone out: a running web
    // process takes them before any later load, and one that starts later has them from its
    // start.
    std::unique_ptr<GtkProgram> startFiltering() {
        auto program = folder_.startProgram();
        CMainFrame& frame = *program->app().frame();
        EXPECT_TRUE(waitUntil(
            [&] { return !frame.host().requestFilter().sentState().contentFilter.empty(); }));
        return program;
    }
    // Whether the output collector shows text (the window is made by the delayed
    // initialisation).
    static bool outputShows(CMainFrame& frame, const std::string& text) {
        ICollectorView* view = frame.collectors().view();
        return view && view->text(CollectorPage::Output).find(text) != std::string::npos;
    }
    static bool pageTitled(CMainFrame& frame, const std::string& title) {
        return frame.activePage() && frame.activePage()->title == title;
    }

    ProgramFolder folder_;
    LoopbackServer server_;
};

TEST_F(ProgramFilterGuiTest, FilteredImageIsRecordedInTheOutputCollector) {
    std::filesystem::create_directories(folder_.path() + "User");
    std::ofstream(folder_.path() + "User/Filter.ini", std::ios::binary)
        << "[UrlFilter]\r\nurl1=*/ads/*\r\n";
    folder_.setSetting("OutputSaveUrlFilter", 1, "Collector");
    folder_.setSetting("OutputSaveTime", 0, "Collector");
    server_.serve("/Ads/Top.GIF", "image/svg+xml", kImage);
    server_.serveHtml("/page", "Page", "<img src='/Ads/Top.GIF'>");

    auto program = startFiltering();
    CMainFrame& frame = *program->app().frame();
    frame.open({.url = server_.url("/page"), .activate = true});
    ASSERT_TRUE(waitUntil([&] { return pageTitled(frame, "Page"); }));
    ASSERT_TRUE(waitUntil([&] { return outputShows(frame, server_.url("/ads/top.gif")); }));
    EXPECT_TRUE(server_.requestsFor("/Ads/Top.GIF").empty());

    // A page still loading would make the exit ask first.
    ASSERT_TRUE(waitUntil([&] { return !frame.anyPageBusy(); }));
    ASSERT_TRUE(program->app().exitSequence(false));
    EXPECT_EQ(userFile("CollectorOutput.txt"),
              "Content Filter => " + server_.url("/ads/top.gif") + "\r\n");
}

TEST_F(ProgramFilterGuiTest, TheFirstPageOfAFreshProgramIsFiltered) {
    std::filesystem::create_directories(folder_.path() + "User");
    std::ofstream(folder_.path() + "User/Filter.ini", std::ios::binary)
        << "[UrlFilter]\r\nurl1=*/ads/*\r\n";
    server_.serve("/ads/first.svg", "image/svg+xml", kImage);
    server_.serve("/img/ok.svg", "image/svg+xml", kImage);
    server_.serveHtml("/frame", "Frame",
                      "<img src='/ads/first.svg'><img id='ok' src='/img/ok.svg'>");
    server_.serveHtml("/page", "Page", "<iframe id='inner' src='/frame'></iframe>");

    // The page is the program's first: its web process starts with it.
    auto program = folder_.startProgram(server_.url("/page"));
    CMainFrame& frame = *program->app().frame();
    ASSERT_TRUE(waitUntil([&] { return !server_.requestsFor("/img/ok.svg").empty(); }));
    ASSERT_TRUE(waitUntil([&] {
        return frame.activePage() &&
               frame.activePage()->view().nav.loadProgress() == Progress::Complete;
    }));
    EXPECT_TRUE(server_.requestsFor("/ads/first.svg").empty());
}

TEST_F(ProgramFilterGuiTest, VbExecRunsOnlyForPagesOfTheProgramFolder) {
    const std::string call = "<script>external.vbExec(" + std::to_string(cmd::StatusBar) +
                             "); document.title = 'Called';</script>";
    server_.serveHtml("/web", "Web", call);
    auto program = folder_.startProgram();
    CMainFrame& frame = *program->app().frame();
    const bool statusBar = frame.view().statusBarVisible();

    frame.open({.url = server_.url("/web"), .activate = true});
    ASSERT_TRUE(waitUntil([&] { return pageTitled(frame, "Called"); }));
    // A file beside the program folder, not in it.
    const std::string beside = folder_.writeFile("beside.htm", call);
    frame.open({.url = "file://" + beside, .activate = true});
    ASSERT_TRUE(waitUntil([&] {
        return pageTitled(frame, "Called") &&
               frame.activePage()->view().engine().locationUrl() == "file://" + beside;
    }));
    // A round trip to the page: the call it made before has been answered.
    script(frame.activePage()->view().engine(), "1");
    EXPECT_EQ(frame.view().statusBarVisible(), statusBar);

    std::ofstream(folder_.path() + "Resource/own-test.htm", std::ios::binary) << call;
    frame.open({.url = "file://" + folder_.path() + "Resource/own-test.htm", .activate = true});
    EXPECT_TRUE(waitUntil([&] { return frame.view().statusBarVisible() != statusBar; }));
    program->app().exitSequence(true);
}

TEST_F(ProgramFilterGuiTest, VbExecIsRefusedToDataPagesAndToFramesOfAnOutsidePage) {
    const std::string call = "external.vbExec(" + std::to_string(cmd::StatusBar) + ");";
    auto program = folder_.startProgram();
    CMainFrame& frame = *program->app().frame();
    const bool statusBar = frame.view().statusBarVisible();
    const std::string own = "file://" + folder_.path() + "Resource/";
    std::ofstream(folder_.path() + "Resource/calls-test.htm", std::ios::binary)
        << "<script>" << call << "</script>";
    std::ofstream(folder_.path() + "Resource/plain-test.htm", std::ios::binary) << "<p>own</p>";
    // Pages beside the program folder: one that embeds a program page that calls, and one that
    // calls through a program page's frame and then moves that frame to a page of its own.
    const std::string embeds = folder_.writeFile(
        "embeds.htm",
        "<iframe src='" + own + "calls-test.htm' onload=\"document.title='Embedded'\"></iframe>");
    const std::string calling = folder_.writeFile("calling.htm", "<script>" + call + "</script>");
    const std::string moves = folder_.writeFile(
        "moves.htm", "<iframe id='f' src='" + own +
                         "plain-test.htm'></iframe><script>var f = document.getElementById('f');"
                         "var loads = 0; f.onload = function() {"
                         "  try { f.contentWindow.external.vbExec(" +
                         std::to_string(cmd::StatusBar) +
                         "); } catch (e) {}"
                         "  if (++loads == 1) f.src = 'file://" +
                         calling + "'; else document.title = 'Moved'; };</script>");
    const struct {
        std::string url;
        std::string title;
    } cases[] = {
        {"data:text/html,<title>Data</title><script>" + call + "</script>", "Data"},
        {"file://" + embeds, "Embedded"},
        {"file://" + moves, "Moved"},
    };
    for (const auto& page : cases) {
        SCOPED_TRACE(page.url);
        frame.open({.url = page.url, .activate = true});
        ASSERT_TRUE(waitUntil([&] { return pageTitled(frame, page.title); }));
        // A round trip to the page: the calls it made before have been answered.
        script(frame.activePage()->view().engine(), "1");
        EXPECT_EQ(frame.view().statusBarVisible(), statusBar);
    }

    // The same call from the program's own page is carried out.
    frame.open({.url = own + "calls-test.htm", .activate = true});
    EXPECT_TRUE(waitUntil([&] { return frame.view().statusBarVisible() != statusBar; }));
    program->app().exitSequence(true);
}

}  // namespace
}  // namespace velvane::gui
