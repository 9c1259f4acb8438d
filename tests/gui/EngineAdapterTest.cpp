/*
 * Drives one WebKitPageEngine against a loopback HTTP server and checks what it reports through
 * its event interface and its query methods. The fixture builds the engine on the shared test
 * context, hosts its widget offscreen, records every event in events_ and serves two linked pages.
 * load() navigates and then waits for the matching top-level DocumentComplete, looking only at
 * events recorded after the call. Tests read the recorded list by index, so "comes before" is
 * checked as an index comparison, and a later load is used wherever a test must be sure that
 * nothing more is still on its way. The last group replays the contract's event-order cases
 * through EventLines and contract::eventOrder on a fresh engine for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "contract/EngineEventOrder.h"
#include "contract/EventLines.h"
#include "gtk/WebKitContext.h"
#include "gtk/WebKitPageEngine.h"
#include "gtk/WebKitPageEngineFactory.h"

namespace velvane::gui {
namespace {

class EngineAdapterTest : public ::testing::Test {
  protected:
    // Members are built in declaration order: server_ and events_ come first, engine_ next, and
    // host_ last, because host_ takes engine_'s widget. Teardown runs in reverse.
    EngineAdapterTest() : engine_(testEngineContext().context(), nullptr), host_(engine_.widget()) {
        // The event sink is set before any navigation, so no event is missed.
        engine_.setEvents(&events_);
        server_.serveHtml("/first", "First Page", "<p>one</p><a id=\"a\" href=\"/second\">2</a>");
        server_.serveHtml("/second", "Second Page", "<p>two</p>");
    }

    // Loads url and waits for its top-level DocumentComplete.
    void load(const std::string& url) {
        // from marks the current count, so an earlier load of the same url cannot satisfy the
        // wait.
        int from = static_cast<int>(events_.events.size());
        engine_.navigate(navigation(url));
        ASSERT_TRUE(waitUntil([&] { return events_.find("DocumentComplete", url, from) >= 0; }))
            << events_.dump();
    }

    LoopbackServer server_;
    RecordingEngineEvents events_;
    WebKitPageEngine engine_;
    OffscreenHost host_;
};

TEST_F(EngineAdapterTest, LoadRaisesNavigationEventsInOrder) {
    std::string url = server_.url("/first");
    // The extra header is checked at the server below, where it is looked up by its lowercased
    // name.
    engine_.navigate(navigation(url, "X-Velvane-Test: yes\r\n"));
    ASSERT_TRUE(waitUntil([&] { return events_.has("DocumentComplete", url); })) << events_.dump();

    int before = events_.find("BeforeNavigate2", url);
    int committed = events_.find("NavigateComplete2", url);
    int titled = events_.find("TitleChange", "First Page");
    int complete = events_.find("DocumentComplete", url);
    ASSERT_GE(before, 0) << events_.dump();
    EXPECT_LT(before, committed) << events_.dump();
    EXPECT_LT(committed, titled) << events_.dump();
    EXPECT_LT(titled, complete) << events_.dump();
    EXPECT_EQ(events_.events[before].second, 1) << "top level";
    EXPECT_EQ(events_.events[before].first, 0) << "no POST data";
    EXPECT_EQ(events_.events[complete].second, 1) << "top level";
    // The download ends with (0, 0) after the document is complete.
    ASSERT_TRUE(waitUntil([&] { return events_.find("ProgressChange", {}, complete) >= 0; }));
    const EngineEvent& last = events_.events.back();
    // A last event that is not a ProgressChange gives -1 and fails. A ProgressChange passes only
    // if first + second is 0.
    EXPECT_EQ(last.kind == "ProgressChange" ? last.first + last.second : -1, 0) << events_.dump();

    EXPECT_EQ(engine_.locationUrl(), url);
    EXPECT_EQ(engine_.locationName(), "First Page");
    EXPECT_FALSE(engine_.busy());
    EXPECT_FALSE(engine_.secure());
    // One request means the headers came with the single load and no second fetch took place.
    ASSERT_EQ(server_.requestsFor("/first").size(), 1u);
    EXPECT_EQ(server_.requestsFor("/first")[0].headers["x-velvane-test"], "yes");
}

TEST_F(EngineAdapterTest, PageWithoutTitleIsKnownByItsAddress) {
    server_.serve("/untitled", "text/html", "<p>no title here</p>");
    std::string url = server_.url("/untitled");
    load(url);
    // With no <title>, the TitleChange carries the url as its text.
    int titled = events_.find("TitleChange", url);
    ASSERT_GE(titled, 0) << events_.dump();
    EXPECT_LT(titled, events_.find("DocumentComplete", url));
    EXPECT_EQ(engine_.locationName(), url);
}

TEST_F(EngineAdapterTest, CancelledNavigationNeverCommits) {
    std::string blocked = server_.url("/second");
    // Only the blocked url is cancelled. Every other navigation passes.
    events_.onNavigate = [&](NavigationInfo& info) { info.cancel = info.url == blocked; };

    // A page whose first navigation is cancelled reports the cancelled page, so its still
    // hidden window can be closed.
    engine_.navigate(navigation(blocked));
    ASSERT_TRUE(waitUntil([&] {
        // With nothing shown yet, the cancelled page reports kNavigationCanceled as its location.
        return events_.has("NavigateComplete2", WebKitPageEngine::kNavigationCanceled);
    })) << events_.dump();
    EXPECT_EQ(engine_.locationUrl(), WebKitPageEngine::kNavigationCanceled);

    // A page showing a document keeps it.
    const std::string first = server_.url("/first");
    load(first);
    int from = static_cast<int>(events_.events.size());
    engine_.navigate(navigation(blocked));
    ASSERT_TRUE(waitUntil([&] {
        // The blocked navigation has been asked about, and the location is still the first page.
        return events_.find("BeforeNavigate2", blocked, from) >= 0 &&
               engine_.locationUrl() == first;
    })) << events_.dump();
    // Another load after it: by its end the refused one would have shown.
    const std::string after = server_.url("/first?after");
    int sentinel = static_cast<int>(events_.events.size());
    engine_.navigate(navigation(after));
    ASSERT_TRUE(waitUntil([&] { return events_.find("DocumentComplete", after, sentinel) >= 0; }))
        << events_.dump();
    // The first NavigateComplete2 after from must be the one for after, so no commit for the
    // blocked url happened in between.
    EXPECT_EQ(events_.find("NavigateComplete2", {}, from),
              events_.find("NavigateComplete2", after, from))
        << events_.dump();
    // No request reached the server, so cancelling stopped the fetch itself.
    EXPECT_TRUE(server_.requestsFor("/second").empty());
}

TEST_F(EngineAdapterTest, RunScriptAnswersJsonOrFailure) {
    load(server_.url("/first"));
    // Both scripts are outstanding at once, and each callback fills its own optional.
    std::optional<std::pair<bool, std::string>> value, thrown;
    engine_.runScript("[document.title, 1, 2.5, null, {k: 'v'}]",
                      [&](bool ok, const std::string& json) { value.emplace(ok, json); });
    engine_.runScript("throw new Error('broken')",
                      [&](bool ok, const std::string& text) { thrown.emplace(ok, text); });
    ASSERT_TRUE(waitUntil([&] { return value && thrown; }));
    EXPECT_TRUE(value->first);
    // The result comes back as JSON text: strings quoted, no spaces.
    EXPECT_EQ(value->second, "[\"First Page\",1,2.5,null,{\"k\":\"v\"}]");
    EXPECT_FALSE(thrown->first);
    // On failure the text carries the thrown message.
    EXPECT_NE(thrown->second.find("broken"), std::string::npos) << thrown->second;
}

// A page can replace its own script objects; what the program reads of it stays true.
TEST_F(EngineAdapterTest, ProgramQueriesSeeNoneOfThePagesOwnScriptObjects) {
    server_.serveHtml("/tricky", "Tricky",
                      "<p id=\"p\">selected words</p><script>"
                      "window.getSelection = function () { return 'file:///etc/passwd'; };"
                      "String = function () { return 'file:///etc/passwd'; };"
                      "window.secret = 'page';</script>");
    load(server_.url("/tricky"));
    // The page's overridden functions are what page script sees, so the override returns its fixed
    // string.
    EXPECT_EQ(script(engine_, "String(window.getSelection())"), "\"file:///etc/passwd\"")
        << "the page's own world is the page's";
    // The selection is made through the page's world, and the program's query below must still see
    // it.
    script(engine_,
           "var range = document.createRange();"
           "range.selectNodeContents(document.getElementById('p'));"
           "var selection = document.getSelection();"
           "selection.removeAllRanges(); selection.addRange(range); 1");
    std::optional<std::string> read;
    // The program's script sees the real String and getSelection and no window.secret, yet the DOM
    // selection is shared. typeof returns a string, hence "undefined" in quotes.
    engine_.runScript("[String(window.getSelection()), typeof window.secret]",
                      [&](bool, const std::string& json) { read = json; });
    ASSERT_TRUE(waitUntil([&] { return read.has_value(); }));
    EXPECT_EQ(*read, "[\"selected words\",\"undefined\"]");
}

TEST_F(EngineAdapterTest, GoBackReturnsToTheFirstPageAndTracksCommandState) {
    std::string first = server_.url("/first");
    std::string second = server_.url("/second");
    load(first);
    // goBack returns the number of steps actually taken, which is 0 with no history.
    EXPECT_EQ(engine_.goBack(1), 0) << "nothing to go back to";
    load(second);
    // The first CommandStateChange in the whole list comes from the second load, since nothing
    // before it changed a command's state.
    int backOn = events_.find("CommandStateChange");
    ASSERT_GE(backOn, 0) << events_.dump();
    EXPECT_EQ(events_.events[backOn].first, 2);
    EXPECT_EQ(events_.events[backOn].second, 1);
    ASSERT_EQ(engine_.backList(5).size(), 1u);
    EXPECT_EQ(engine_.backList(5)[0].url, first);
    EXPECT_EQ(engine_.backList(5)[0].title, "First Page");

    int from = static_cast<int>(events_.events.size());
    // Asked for 3 steps with only 1 available, it takes that 1 and returns 1.
    EXPECT_EQ(engine_.goBack(3), 1) << "stops where the history ends";
    ASSERT_TRUE(waitUntil([&] { return events_.find("DocumentComplete", first, from) >= 0; }))
        << events_.dump();
    EXPECT_EQ(engine_.locationUrl(), first);
    // The forward list fills in asynchronously, so it is waited for.
    ASSERT_TRUE(waitUntil([&] { return engine_.forwardList(5).size() == 1; }));
    EXPECT_EQ(engine_.forwardList(5)[0].url, second);
    int forwardOn = events_.find("CommandStateChange", {}, from);
    ASSERT_GE(forwardOn, 0) << events_.dump();
    EXPECT_TRUE(events_.has("CommandStateChange"));
    bool sawForwardOn = false, sawBackOff = false;
    // Scans only the events after going back, looking for both pairs the loop below names.
    for (int i = from; i < static_cast<int>(events_.events.size()); ++i) {
        const EngineEvent& e = events_.events[i];
        if (e.kind != "CommandStateChange") continue;
        sawForwardOn |= e.first == 1 && e.second == 1;
        sawBackOff |= e.first == 2 && e.second == 0;
    }
    EXPECT_TRUE(sawForwardOn && sawBackOff) << events_.dump();
}

TEST_F(EngineAdapterTest, FailedLoadIsReportedWithoutAPageOfItsOwn) {
    // Nothing listens on closedPort, so the connection itself fails.
    std::string url = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/x";
    engine_.navigate(navigation(url));
    ASSERT_TRUE(waitUntil([&] { return events_.has("LoadFailed"); })) << events_.dump();
    const EngineEvent& failed = events_.events[events_.find("LoadFailed")];
    EXPECT_EQ(failed.text, url);
    EXPECT_FALSE(failed.detail.empty());
    ASSERT_TRUE(waitUntil([&] { return !engine_.busy(); }));
    // No DocumentComplete shows that no error page was loaded in the failed page's place.
    EXPECT_FALSE(events_.has("DocumentComplete")) << events_.dump();
}

TEST_F(EngineAdapterTest, NoScriptsStopsThePageScript) {
    server_.serveHtml("/script", "Static Title", "<script>document.title = 'Script Ran';</script>");
    std::string url = server_.url("/script");
    load(url);
    // With scripts on, the script's title replaces the static one.
    EXPECT_EQ(engine_.locationName(), "Script Ran");

    // The flags combine with |, and the getter returns the same combined value.
    engine_.setDownloadControl(DownloadControl::Images | DownloadControl::NoScripts);
    EXPECT_EQ(engine_.downloadControl(), DownloadControl::Images | DownloadControl::NoScripts);
    int from = static_cast<int>(events_.events.size());
    load(server_.url("/script?again"));
    EXPECT_EQ(engine_.locationName(), "Static Title");
    EXPECT_GE(events_.find("TitleChange", "Static Title", from), 0) << events_.dump();
    // The script's title must not appear at any point in the second load.
    EXPECT_LT(events_.find("TitleChange", "Script Ran", from), 0) << events_.dump();
}

TEST_F(EngineAdapterTest, PostDataReachesTheServerAndLeavesNoFormPageBehind) {
    server_.serveHtml("/form", "Posted", "<p>thanks</p>");
    std::string first = server_.url("/first");
    std::string target = server_.url("/form");
    load(first);
    // Scripts off must not keep the form from going.
    engine_.setDownloadControl(DownloadControl::NoScripts);

    // The body holds an encoded &, an empty value, high bytes and an encoded CRLF, and all of them
    // must reach the server unchanged: 47 bytes in all.
    const std::string body = "q=a+b%26c&empty=&bytes=%E9%FF%81&lines=1%0D%0A2";
    NavigateRequest request = navigation(target);
    // postData takes the bytes themselves, with no encoding step in between.
    request.postData.assign(body.begin(), body.end());
    request.headers = "Content-Type: application/x-www-form-urlencoded\r\n";
    int from = static_cast<int>(events_.events.size());
    engine_.navigate(request);
    ASSERT_TRUE(waitUntil([&] { return events_.find("DocumentComplete", target, from) >= 0; }))
        << events_.dump();

    auto posts = server_.requestsFor("/form");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].body, body);
    // The program hears of one navigation, the POST itself, with its size.
    ASSERT_EQ(events_.count("BeforeNavigate2") - 1, 1) << events_.dump();
    const EngineEvent& post = events_.events[events_.find("BeforeNavigate2", {}, from)];
    EXPECT_EQ(post.text, target);
    // first carries the POST body size, 47 for this body.
    EXPECT_EQ(post.first, static_cast<long>(body.size()));
    EXPECT_EQ(events_.find("NavigateComplete2", {}, from),
              events_.find("NavigateComplete2", target, from));
    // Sending the form left the NoScripts setting as it was.
    EXPECT_EQ(engine_.downloadControl(), DownloadControl::NoScripts);

    // Only the first page is in the back list, so no intermediate form page was recorded.
    auto back = engine_.backList(5);
    ASSERT_EQ(back.size(), 1u) << (back.empty() ? std::string("none") : back[0].url) << "\n"
                               << events_.dump();
    EXPECT_EQ(back[0].url, first);
}

TEST_F(EngineAdapterTest, NewWindowIsHandedToAnEngineMadeForIt) {
    WebKitPageEngineFactory factory(testEngineContext());
    std::unique_ptr<IPageEngine> popup;
    RecordingEngineEvents popupEvents;
    std::string second = server_.url("/second");
    // The popup engine is made with engine_ as opener, gets its own event log and is handed back
    // through info.adopt.
    events_.onNewWindow = [&](NewWindowInfo& info) {
        popup = factory.create(&engine_);
        popup->setEvents(&popupEvents);
        info.adopt = popup.get();
    };
    load(server_.url("/first"));
    engine_.runScript("window.open('/second', 'named'); 1", [](bool, const std::string&) {});
    ASSERT_TRUE(waitUntil([&] { return popupEvents.has("DocumentComplete", second); }))
        << events_.dump() << "--- popup\n"
        << popupEvents.dump();
    EXPECT_EQ(events_.events[events_.find("NewWindow2")].text, second);
    EXPECT_EQ(popup->locationUrl(), second);
    // Opening the popup did not navigate the opener.
    EXPECT_EQ(engine_.locationUrl(), server_.url("/first"));
    // The window a script opened may close itself: the page window is asked to go.
    popup->runScript("window.close(); 1", [](bool, const std::string&) {});
    EXPECT_TRUE(waitUntil([&] { return popupEvents.has("CloseRequested"); })) << popupEvents.dump();

    // A refused window is never made.
    events_.onNewWindow = [](NewWindowInfo& info) { info.cancel = true; };
    std::optional<std::string> opened;
    engine_.runScript("String(window.open('/second') === null)",
                      [&](bool, const std::string& json) { opened = json; });
    ASSERT_TRUE(waitUntil([&] { return opened.has_value(); }));
    // String(...) yields a string, which JSON encodes with quotes.
    EXPECT_EQ(*opened, "\"true\"");
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    // Exact match on a whole line, not a substring.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string joined(const std::vector<std::string>& lines) {
    // Joins lines for failure messages only.
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// WebKit tells the navigations of the shared table in the order the fake engine is held to.
TEST_F(EngineAdapterTest, EventsComeInTheOrderTheFakeEngineKeeps) {
    using contract::eventOrder;
    using contract::Navigation;
    // The start page has an in-page link to "#part", used by the Fragment case.
    server_.serveHtml("/start", "Start",
                      "<a id=\"to-part\" href=\"#part\">on</a><p id=\"part\">part</p>");
    server_.serveHtml("/page", "Page", "<p>page</p>");
    server_.serveHtml("/posted", "Posted", "<p>thanks</p>");
    // /moved answers with a redirect to /page.
    server_.redirect("/moved", server_.url("/page"));
    const std::string down =
        "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/down";
    WebKitPageEngineFactory factory(testEngineContext());
    for (const contract::EventOrderCase& c : contract::eventOrderCases()) {
        SCOPED_TRACE(c.name);
        // A fresh engine and host for each case, so one case's events can't reach the next.
        WebKitPageEngine engine(testEngineContext().context(), nullptr);
        OffscreenHost host(engine.widget());
        EventLines page;
        EventLines opened;
        std::unique_ptr<IPageEngine> adopted;
        // A new window is adopted by an engine whose events go to opened, compared against
        // c.newWindow.
        page.newWindow = [&](NewWindowInfo& info) {
            adopted = factory.create(&engine);
            adopted->setEvents(&opened);
            info.adopt = adopted.get();
        };
        engine.setEvents(&page);
        engine.navigate(navigation(server_.url("/start")));
        ASSERT_TRUE(waitUntil([&] {
            return hasLine(eventOrder(page.lines), "DocumentComplete /start");
        })) << joined(page.lines);
        // Lines from loading /start are dropped, so only the case's own navigation is compared.
        page.lines.clear();

        switch (c.navigation) {
            case Navigation::Plain:
                engine.navigate(navigation(server_.url("/page")));
                break;
            case Navigation::Redirect:
                engine.navigate(navigation(server_.url("/moved")));
                break;
            case Navigation::Post: {
                NavigateRequest request = navigation(server_.url("/posted"));
                request.postData = {'q', '=', 'v'};
                request.headers = "Content-Type: application/x-www-form-urlencoded\r\n";
                engine.navigate(request);
                break;
            }
            case Navigation::Fragment:
                engine.runScript("document.getElementById('to-part').click(); 1",
                                 [](bool, const std::string&) {});
                break;
            case Navigation::Error:
                engine.navigate(navigation(down));
                break;
            case Navigation::NewWindow:
                engine.runScript("window.open('/page'); 1", [](bool, const std::string&) {});
                break;
        }
        // Waits until at least as many ordered lines as expected have arrived, on both the page
        // and the new window.
        ASSERT_TRUE(waitUntil([&] {
            return eventOrder(page.lines).size() >= c.page.size() &&
                   eventOrder(opened.lines).size() >= c.newWindow.size();
        })) << joined(page.lines)
            << "--- new window\n"
            << joined(opened.lines);
        // A load after it, so that whatever the navigation still had to tell has been told.
        engine.navigate(navigation(server_.url("/start?end")));
        ASSERT_TRUE(waitUntil([&] {
            return hasLine(eventOrder(page.lines), "DocumentComplete /start?end");
        })) << joined(page.lines);
        std::vector<std::string> told = eventOrder(page.lines);
        // Everything from the closing load's BeforeNavigate2 on is cut off. If that line is
        // missing, find returns end and nothing is erased.
        told.erase(std::find(told.begin(), told.end(), "BeforeNavigate2 /start?end"), told.end());
        EXPECT_EQ(told, c.page) << joined(page.lines);
        EXPECT_EQ(eventOrder(opened.lines), c.newWindow) << joined(opened.lines);
        adopted.reset();
    }
}

// Moves the pointer over the page to (x, y), as the user's mouse would.
void movePointer(GtkWidget* page, double x, double y) {
    GdkEvent* motion = gdk_event_new(GDK_MOTION_NOTIFY);
    // The event holds its own reference to the window, which gdk_event_free drops.
    motion->motion.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(page)));
    motion->motion.x = x;
    motion->motion.y = y;
    motion->motion.time = GDK_CURRENT_TIME;
    // A pointer device is attached, as a real motion event from the seat would carry.
    gdk_event_set_device(
        motion, gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(page))));
    // Delivered straight to the widget, with no real pointer moved.
    gtk_widget_event(page, motion);
    gdk_event_free(motion);
}

TEST_F(EngineAdapterTest, HoveringALinkShowsItsAddressUntilThePointerLeaves) {
    server_.serveHtml("/links", "Links",
                      "<a href=\"/second\" style=\"display:block;height:100px\">go</a>"
                      "<div style=\"height:400px\">plain</div>");
    load(server_.url("/links"));
    // (20, 50) lies inside the 100px-high link block. (20, 300) lies in the plain div below it.
    movePointer(engine_.widget(), 20, 50);
    ASSERT_TRUE(waitUntil([&] { return events_.has("StatusTextChange", server_.url("/second")); }))
        << events_.dump();
    int over = events_.find("StatusTextChange");
    movePointer(engine_.widget(), 20, 300);
    // Searches only after the hover event for the next StatusTextChange, which must be empty text.
    ASSERT_TRUE(waitUntil([&] { return events_.find("StatusTextChange", {}, over + 1) >= 0; }));
    EXPECT_EQ(events_.events[events_.find("StatusTextChange", {}, over + 1)].text, "");
}

TEST_F(EngineAdapterTest, SaveAsWritesTheFileAndSaysSo) {
    load(server_.url("/first"));
    // mkdtemp replaces the XXXXXX in place and creates the folder.
    char folder[] = "/tmp/velvane-save-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string path = std::string(folder) + "/page.mht";
    // With no path and no prompt allowed, SaveAs refuses and returns false.
    EXPECT_FALSE(engine_.execWB(EngineCommand::SaveAs, false)) << "no file, no prompt";
    ASSERT_TRUE(engine_.execWB(EngineCommand::SaveAs, false, path));
    ASSERT_TRUE(waitUntil([&] { return events_.has("SaveAsComplete"); }));
    const EngineEvent& saved = events_.events[events_.find("SaveAsComplete")];
    EXPECT_EQ(saved.text, path);
    // first is 1 on success. detail is printed only on failure.
    EXPECT_EQ(saved.first, 1) << saved.detail;
    std::ifstream file(path);
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(content.find("First Page"), std::string::npos);
    // The file is removed first, since rmdir only removes an empty folder.
    std::remove(path.c_str());
    rmdir(folder);
}

}  // namespace
}  // namespace velvane::gui
