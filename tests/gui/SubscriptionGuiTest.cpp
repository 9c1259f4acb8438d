// The subscriptions' rules on real pages: what the web process infers of each request's type,
// and the element-hiding sheets the program puts on its pages.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "filters/CAdFilters.h"
#include "filters/RequestFilterSync.h"
#include "filters/match/FilterStateMessage.h"
#include "gtk/GtkProgram.h"
#include "gtk/WebKitContext.h"
#include "gtk/WebKitPageEngine.h"
#include "unit/CompiledRules.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"

namespace velvane::gui {
namespace {

namespace fs = std::filesystem;

const char* const kTypes[] = {"image",          "script", "stylesheet", "subdocument",
                              "xmlhttprequest", "font",   "media",      "ping"};

// Each element of the page loads from /t/<its type>/...; a rule "/t/<type>/$<type>" per type
// blocks exactly the requests whose inferred type is the element's own.
const char* const kTypedPage = R"(<!DOCTYPE html><html><head><title>Typed</title>
<link rel="stylesheet" href="/t/stylesheet/a.css">
<link rel="stylesheet" href="/t/stylesheet/sheet">
<style>@font-face{font-family:F;src:url(/t/font/f.woff2)}p{font-family:F}</style>
<script src="/t/script/a.js"></script>
<script src="/t/script/code"></script>
</head><body><p>text in the font</p>
<img src="/t/image/a.png"><img src="/t/image/b.svg"><img src="/t/image/picture">
<iframe src="/t/subdocument/f.html"></iframe><iframe src="/t/subdocument/frame"></iframe>
<video src="/t/media/v.mp4" preload="auto"></video><audio src="/t/media/sound" preload="auto"></audio>
<script>
fetch('/t/xmlhttprequest/a.json').catch(() => {});
fetch('/t/xmlhttprequest/data').catch(() => {});
const x = new XMLHttpRequest(); x.open('GET', '/t/xmlhttprequest/x.php'); x.send();
navigator.sendBeacon('/t/ping/beacon', 'x');
setTimeout(() => fetch('/done').catch(() => {}), 0);
</script></body></html>)";

class SubscriptionTypeGuiTest : public ::testing::Test {
  protected:
    SubscriptionTypeGuiTest() : imagePath_(folder_.path() + "filters.bin") {}
    ~SubscriptionTypeGuiTest() override {
        // The context is shared by every GUI test: leave its processes filtering nothing.
        broadcast(FilterState{});
    }
    static void broadcast(const FilterState& state) {
        testEngineContext().broadcast(FilterStateMessage::kName, FilterStateMessage::encode(state));
    }
    void writeImage(std::initializer_list<std::string_view> rules) {
        FilterCompiler compiler(kTestSuffixes);
        for (std::string_view line : rules) compiler.add(parseFilterLine(line).network);
        const std::vector<std::uint64_t> words = compiler.compile();
        std::ofstream(imagePath_, std::ios::binary)
            .write(reinterpret_cast<const char*>(words.data()),
                   static_cast<std::streamsize>(words.size() * sizeof(words[0])));
    }

    ProgramFolder folder_;
    LoopbackServer server_;
    RecordingEngineEvents events_;
    std::string imagePath_;
};

TEST_F(SubscriptionTypeGuiTest, InferredTypesMatchThePagesOwnElements) {
    for (const char* type : kTypes)
        for (const char* name :
             {"a.css", "sheet", "f.woff2", "a.js", "code", "a.png", "b.svg", "picture", "f.html",
              "frame", "v.mp4", "sound", "a.json", "data", "x.php", "beacon"})
            server_.serve(std::string("/t/") + type + "/" + name, "text/plain", "");
    server_.serve("/done", LoopbackServer::Page{"text/plain", "", 204, {}});
    server_.serve("/page", "text/html", kTypedPage);
    writeImage({"/t/image/$image", "/t/script/$script", "/t/stylesheet/$stylesheet",
                "/t/subdocument/$subdocument", "/t/xmlhttprequest/$xmlhttprequest", "/t/font/$font",
                "/t/media/$media", "/t/ping/$ping"});
    FilterState state;
    state.contentFilterOn = true;
    state.recordContentEvents = true;
    state.subscriptionImage = imagePath_;
    state.subscriptionGeneration = 1;
    broadcast(state);

    auto engine = std::make_unique<WebKitPageEngine>(testEngineContext().context(), nullptr);
    OffscreenHost host(engine->widget());
    engine->setEvents(&events_);
    engine->navigate(navigation(server_.url("/page")));
    ASSERT_TRUE(waitUntil([&] { return events_.has("DocumentComplete"); })) << events_.dump();
    ASSERT_TRUE(waitUntil([&] { return !server_.requestsFor("/done").empty(); }));
    // A request the extension reported went out no further; the page's process has reported
    // all of them once a round trip after the last one has come back.
    ASSERT_TRUE(extensionRoundTrip(*engine, events_));

    std::map<std::string, std::pair<int, int>> perType;  // matched, missed
    for (const EngineEvent& event : events_.events)
        if (event.kind == "ExtensionMessage" &&
            event.text == RequestFilterSync::kContentFilteredMessage)
            if (auto at = event.detail.find("/t/"); at != std::string::npos)
                ++perType[event.detail.substr(at + 3, event.detail.find('/', at + 3) - at - 3)]
                      .first;
    for (const auto& request : server_.requests())
        if (request.path.starts_with("/t/"))
            ++perType[request.path.substr(3, request.path.find('/', 3) - 3)].second;
    int matched = 0;
    int missed = 0;
    for (const auto& [type, counts] : perType) {
        std::printf("request type %-15s inferred %d, missed %d\n", type.c_str(), counts.first,
                    counts.second);
        matched += counts.first;
        missed += counts.second;
    }
    std::printf("request types inferred: %d of %d\n", matched, matched + missed);
    // What the engine does not say and no header or extension tells (an extension-less script
    // or style sheet, a beacon) is missed; the rest must be known.
    EXPECT_GE(matched * 10, (matched + missed) * 7);
    EXPECT_EQ(perType["subdocument"].second, 0);
    EXPECT_EQ(perType["image"].second, 0);
}

// The whole program: the sheets the filters put on its pages.
TEST(ProgramSubscriptionGuiTest, ElementsAreHiddenFromTheDocumentsStart) {
    ProgramFolder folder;
    LoopbackServer server;
    folder.setSetting("UseUrlFilter", 1);
    // Each element's display, read by the page's parser as soon as the element is there.
    server.serveHtml("/page", "Page",
                     "<div class='banner' id='banner'>b</div><div class='deal' id='deal'>d</div>"
                     "<div class='never' id='never'>n</div><div class='kept' id='kept'>k</div>"
                     "<div id='plain'>p</div><script>document.title = [banner, deal, never, "
                     "kept, plain].map(e => getComputedStyle(e).display).join(' ');</script>");
    auto program = folder.startProgram();
    CMainFrame& frame = *program->app().frame();
    frame.filters().setSubscriptionImage(compileRules(
        {"##.banner", "127.0.0.1##.deal", "localhost##.never", "##.kept", "127.0.0.1#@#.kept"}));
    frame.open({.url = server.url("/page"), .activate = true});
    ASSERT_TRUE(waitUntil([&] {
        return frame.activePage() && frame.activePage()->title.find(' ') != std::string::npos;
    }));
    EXPECT_EQ(frame.activePage()->title, "none none block block block");

    // Off with the content filter, without a reload.
    frame.filters().toggleContentFilter();
    EXPECT_TRUE(waitUntil([&] {
        return script(frame.activePage()->view().engine(), "getComputedStyle(banner).display") ==
               "\"block\"";
    }));
}

}  // namespace
}  // namespace velvane::gui
