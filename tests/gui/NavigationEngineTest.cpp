// The navigation side of the WebKit engine adapter on real pages: input before the page sees it,
// what BeforeNavigate2 tells, script dialogs, error pages and certificate failures.
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "gtk/WebKitContext.h"
#include "gtk/WebKitPageEngine.h"
#include "gtk/WebKitPageEngineFactory.h"

namespace velvane::gui {
namespace {

// Each test gets a fresh WebKit page engine on the shared test context, hosted offscreen and
// reporting to its own recorder. The loopback server serves /second to every test.
class NavigationEngineTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so engine_ exists before host_ takes its widget.
    // Because events_ is declared before engine_, it outlives the engine that points at it.
    NavigationEngineTest()
        : engine_(testEngineContext().context(), nullptr), host_(engine_.widget()) {
        // The recorder is attached before the first navigation, so none of the engine's events are
        // missed.
        engine_.setEvents(&events_);
        server_.serveHtml("/second", "Second", "<p>two</p>");
    }

    void load(const std::string& url) {
        // Only events recorded after this index count, so reloading an address already loaded
        // waits for the new DocumentComplete rather than matching the old one.
        int from = static_cast<int>(events_.events.size());
        engine_.navigate(navigation(url));
        ASSERT_TRUE(waitUntil([&] { return events_.find("DocumentComplete", url, from) >= 0; }))
            << events_.dump();
    }

    // Runs script in the page and waits for its answer (the JSON of its value). Everything the
    // page sent before the answer has arrived by then.
    std::string run(const std::string& script) {
        std::optional<std::string> answer;
        // The success flag is ignored: an error still ends the wait, with whatever JSON the engine
        // hands back.
        engine_.runScript(script, [&](bool, const std::string& json) { answer = json; });
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); })) << script;
        // On timeout the EXPECT above records the failure and the caller gets an empty string.
        return answer.value_or("");
    }

    // Returns the first recorded navigation whose address matches exactly, or nullptr if there is
    // none.
    const NavigationInfo* navigationTo(const std::string& url) const {
        for (const NavigationInfo& info : events_.navigations)
            if (info.url == url) return &info;
        return nullptr;
    }

    GtkWidget* page() { return engine_.widget(); }

    LoopbackServer server_;
    RecordingEngineEvents events_;
    WebKitPageEngine engine_;
    OffscreenHost host_;
};

// The link is 80px tall at the top of the page, so (20, 40) lies on it and y from 80 to 380 lies
// on the plain div. Each mousedown that reaches the page puts a running count in the title, which
// shows which presses got through.
constexpr const char* kPointerPage =
    "<a id=\"l\" href=\"/second\" style=\"display:block;height:80px\">link</a>"
    "<div style=\"height:300px\">plain</div>"
    "<script>var downs = 0;"
    "addEventListener('mousedown', function () { document.title = 'down ' + (++downs); });"
    "</script>";

TEST_F(NavigationEngineTest, ButtonsReachTheLogicBeforeThePage) {
    server_.serveHtml("/pointer", "Pointer", kPointerPage);
    load(server_.url("/pointer"));

    // Consumed: the page never hears of the press.
    events_.onInput = [](const PageInput& input) { return input.button == 1; };
    // The pointer is moved to the press point first, so the press comes at the place the pointer
    // already is.
    pointerMotion(page(), 30, 200);
    // The handler consumes button 1, so the synthetic press is reported as handled.
    EXPECT_TRUE(buttonEvent(page(), GDK_BUTTON_PRESS, 1, 30, 200));
    ASSERT_EQ(events_.inputs.size(), 1u);
    EXPECT_EQ(events_.inputs[0].kind, PageInput::Kind::ButtonPress);
    EXPECT_EQ(events_.inputs[0].button, 1);
    EXPECT_EQ(events_.inputs[0].x, 30);
    EXPECT_EQ(events_.inputs[0].y, 200);
    // A release carries the held button in its state mask, as a real one would.
    buttonEvent(page(), GDK_BUTTON_RELEASE, 1, 30, 200, GDK_BUTTON1_MASK);
    ASSERT_EQ(events_.inputs.size(), 2u);
    EXPECT_EQ(events_.inputs[1].kind, PageInput::Kind::ButtonRelease);

    // Not consumed: the page gets it after the logic, with the button it was.
    buttonEvent(page(), GDK_BUTTON_PRESS, 3, 30, 210, GDK_CONTROL_MASK);
    ASSERT_EQ(events_.inputs.size(), 3u);
    EXPECT_EQ(events_.inputs[2].button, 3);
    EXPECT_TRUE(events_.inputs[2].control);
    // The title leaves "Pointer" only when the page's mousedown listener runs, which proves the
    // press reached the page.
    EXPECT_TRUE(waitUntil([&] { return engine_.locationName() != "Pointer"; }))
        << engine_.locationName();
    buttonEvent(page(), GDK_BUTTON_RELEASE, 3, 30, 210, GDK_BUTTON3_MASK);
    // The page has had both presses by now and counted only the second.
    std::optional<std::string> downs;
    engine_.runPageScript("downs", [&](bool, const std::string& json) { downs = json; });
    ASSERT_TRUE(waitUntil([&] { return downs.has_value(); }));
    // A count of 1 means the consumed button-1 press never reached the page's listener.
    EXPECT_EQ(*downs, "1");
    EXPECT_EQ(engine_.locationName(), "down 1");
}

TEST_F(NavigationEngineTest, LinkAtAnswersForThePressPointAfterThePointerMoved) {
    server_.serveHtml("/pointer", "Pointer", kPointerPage);
    load(server_.url("/pointer"));
    const std::string link = server_.url("/second");
    // Every input is consumed, so pressing on the link cannot navigate away and end the test.
    events_.onInput = [](const PageInput&) { return true; };  // no click reaches the link

    // Pressed at once: the engine reports what is under the pointer a moment later.
    pointerMotion(page(), 20, 40);
    buttonEvent(page(), GDK_BUTTON_PRESS, 1, 20, 40);
    buttonEvent(page(), GDK_BUTTON_RELEASE, 1, 20, 40, GDK_BUTTON1_MASK);
    ASSERT_TRUE(waitUntil([&] { return engine_.linkAt(20, 40) == link; }))
        << engine_.linkAt(20, 40);

    // Hovering the link shows its address as status text; the index marks that point.
    const int over = events_.find("StatusTextChange", link);
    ASSERT_GE(over, 0) << events_.dump();
    pointerMotion(page(), 20, 250);
    // The status change after the hover is the one that comes as the pointer leaves the link for
    // the div at y 250.
    ASSERT_TRUE(waitUntil([&] { return events_.find("StatusTextChange", {}, over + 1) >= 0; }));
    // The pointer has left the link and the status has changed, yet the press point still answers
    // with the link it had.
    EXPECT_EQ(engine_.linkAt(20, 40), link) << "the press point keeps its link";
    EXPECT_EQ(engine_.linkAt(20, 250), "");
    EXPECT_EQ(engine_.linkAt(3, 3), "") << "a point the pointer never visited";

    // A new document forgets the old one's links.
    load(server_.url("/second"));
    // Loading /second clears what was recorded for /pointer, even at the same point.
    EXPECT_EQ(engine_.linkAt(20, 40), "");
}

TEST_F(NavigationEngineTest, KeysTellWhetherTheFocusedElementTakesText) {
    server_.serveHtml("/fields", "Fields",
                      "<input id=\"text\"><input id=\"secret\" type=\"password\">"
                      "<textarea id=\"area\"></textarea><div id=\"edit\" contenteditable>x</div>"
                      "<input id=\"box\" type=\"checkbox\"><button id=\"button\">b</button>"
                      "<a id=\"link\" href=\"#\">a</a>");
    load(server_.url("/fields"));
    // Key events reach the page only while it has focus.
    gtk_widget_grab_focus(page());

    struct Case {
        const char* element;
        bool takesText;
    };
    // Password fields and contenteditable elements count as taking text, while checkbox, button
    // and link do not. The final "text" checks that the flag turns back to true after a false.
    const Case cases[] = {{"text", true}, {"secret", true},  {"area", true},  {"edit", true},
                          {"box", false}, {"button", false}, {"link", false}, {"text", true}};
    for (const Case& c : cases) {
        // run waits for the script's answer, so focus has moved before the key is sent.
        run(std::string("document.getElementById('") + c.element + "').focus(); 1");
        // Cleared each round, so the single Ctrl+Left below is the only input counted.
        events_.inputs.clear();
        keyEvent(page(), GDK_KEY_Left, GDK_CONTROL_MASK);
        ASSERT_EQ(events_.inputs.size(), 1u) << c.element;
        EXPECT_EQ(events_.inputs[0].kind, PageInput::Kind::CtrlLeft);
        EXPECT_EQ(events_.inputs[0].inTextField, c.takesText) << c.element;
    }
    // With nothing focused, the Ctrl+Right below must report inTextField as false.
    run("document.activeElement.blur(); 1");
    events_.inputs.clear();

    // Consumed keys stop at the logic; other keys are not page input at all.
    events_.onInput = [](const PageInput& input) {
        return input.kind == PageInput::Kind::CtrlRight;
    };
    // Only Ctrl+Right is consumed, so it alone is reported as handled.
    EXPECT_TRUE(keyEvent(page(), GDK_KEY_Right, GDK_CONTROL_MASK));
    // Ctrl+Return and keypad Enter both come as EnterDown, told apart by the control flag. Plain
    // Left and Ctrl+A give no page input, which leaves three inputs in all.
    keyEvent(page(), GDK_KEY_Return, GDK_CONTROL_MASK);
    keyEvent(page(), GDK_KEY_KP_Enter);
    keyEvent(page(), GDK_KEY_Left);  // no Ctrl
    keyEvent(page(), GDK_KEY_a, GDK_CONTROL_MASK);
    ASSERT_EQ(events_.inputs.size(), 3u) << events_.dump();
    EXPECT_EQ(events_.inputs[0].kind, PageInput::Kind::CtrlRight);
    EXPECT_FALSE(events_.inputs[0].inTextField);
    EXPECT_EQ(events_.inputs[1].kind, PageInput::Kind::EnterDown);
    EXPECT_TRUE(events_.inputs[1].control);
    EXPECT_EQ(events_.inputs[2].kind, PageInput::Kind::EnterDown);
    EXPECT_FALSE(events_.inputs[2].control);
}

TEST_F(NavigationEngineTest, FrameNavigationsAreToldApartFromThePagesOwn) {
    // Each frame page takes its own path as title.
    for (const char* path : {"/frame1", "/frame2", "/frame3", "/next"})
        server_.serveHtml(path, path, "<p>frame</p>");
    server_.serveHtml("/frames", "Frames",
                      "<iframe name=\"inner\" src=\"/frame1\"></iframe>"
                      "<a id=\"into\" href=\"/frame2\" target=\"inner\">into the frame</a>");
    const std::string main = server_.url("/frames");
    load(main);
    // The iframe's own load is awaited before anything else, so /frame1 is complete before the
    // other navigations begin.
    ASSERT_TRUE(waitUntil([&] { return events_.has("DocumentComplete", server_.url("/frame1")); }))
        << events_.dump();

    // A link targeting the named frame loads /frame2 into it.
    run("document.getElementById('into').click(); 1");
    ASSERT_TRUE(waitUntil([&] { return navigationTo(server_.url("/frame2")) != nullptr; }));
    // An iframe added by script loads /frame3 as a frame of its own.
    run("var f = document.createElement('iframe'); f.src = '/frame3';"
        "document.body.appendChild(f); 1");
    ASSERT_TRUE(waitUntil([&] { return navigationTo(server_.url("/frame3")) != nullptr; }));
    // This top-level navigation comes from the page's script, not from engine_.navigate.
    run("setTimeout(function () { location.href = '/next'; }, 0); 1");
    ASSERT_TRUE(waitUntil([&] { return events_.has("DocumentComplete", server_.url("/next")); }))
        << events_.dump();

    struct Case {
        const char* path;
        bool topLevel;
        const char* targetFrame;
    };
    // Only /frame2, reached through a link with target="inner", carries the frame name. /frame1
    // loads through the iframe's own src and reports an empty target, although it loads in the
    // same named frame.
    const Case cases[] = {{"/frames", true, ""},
                          {"/frame1", false, ""},
                          {"/frame2", false, "inner"},
                          {"/frame3", false, ""},
                          {"/next", true, ""}};
    for (const Case& c : cases) {
        const NavigationInfo* info = navigationTo(server_.url(c.path));
        ASSERT_NE(info, nullptr) << c.path << "\n" << events_.dump();
        EXPECT_EQ(info->topLevel, c.topLevel) << c.path;
        EXPECT_EQ(info->targetFrame, c.targetFrame) << c.path;
        EXPECT_EQ(info->postDataSize, 0u) << c.path;
    }
    // A frame's document is reported as such, and never as the page's.
    int frameOpened = events_.find("NavigateComplete2", server_.url("/frame1"));
    ASSERT_GE(frameOpened, 0) << events_.dump();
    // The frame's NavigateComplete2 and DocumentComplete both carry 0 as their second value.
    EXPECT_EQ(events_.events[frameOpened].second, 0);
    EXPECT_EQ(events_.events[events_.find("DocumentComplete", server_.url("/frame1"))].second, 0);
    // Frame loads leave the location alone; it follows the last top-level navigation.
    EXPECT_EQ(engine_.locationUrl(), server_.url("/next"));
}

TEST_F(NavigationEngineTest, CancelledFrameNavigationLoadsNothing) {
    server_.serveHtml("/ad", "Ad", "<p>ad</p>");
    server_.serveHtml("/host", "Host", "<iframe src=\"/ad\"></iframe><p>host</p>");
    // Every frame navigation is cancelled, and the top-level page goes on as normal.
    events_.onNavigate = [&](NavigationInfo& info) { info.cancel = !info.topLevel; };
    load(server_.url("/host"));
    // The cancelled frame navigation is still reported to onNavigate before it is dropped.
    ASSERT_TRUE(waitUntil([&] { return navigationTo(server_.url("/ad")) != nullptr; }))
        << events_.dump();
    EXPECT_EQ(engine_.locationUrl(), server_.url("/host"));
    EXPECT_EQ(engine_.locationName(), "Host");
    // Once the page has settled and another page has loaded, the frame's never was asked for.
    ASSERT_TRUE(waitUntil([&] { return !engine_.busy(); }));
    EXPECT_EQ(run("document.title"), "\"Host\"");
    // Loading a further page gives any late request for the frame time to reach the server before
    // the check.
    load(server_.url("/second"));
    // The server recorded no request for /ad at all, so cancelling stopped the request, not just
    // the display.
    EXPECT_TRUE(server_.requestsFor("/ad").empty());
}

TEST_F(NavigationEngineTest, PostAndUserGestureAreTold) {
    server_.serveHtml("/posted", "Posted", "<p>thanks</p>");
    server_.serveHtml("/link", "Link",
                      "<a href=\"/second\" style=\"display:block;height:80px\">link</a>");
    // Submitted by the page itself as it loads, not by anything the user did.
    server_.serveHtml("/form", "Form",
                      "<form method=\"post\" action=\"/posted\"><input name=\"q\" value=\"v\">"
                      "</form><script>document.forms[0].submit();</script>");
    load(server_.url("/link"));

    // A real click on the link is the user's.
    clickAt(page(), 20, 60);
    ASSERT_TRUE(waitUntil([&] { return events_.has("DocumentComplete", server_.url("/second")); }))
        << events_.dump();
    const NavigationInfo* clicked = navigationTo(server_.url("/second"));
    ASSERT_NE(clicked, nullptr);
    EXPECT_TRUE(clicked->userGesture);
    EXPECT_TRUE(clicked->topLevel);
    EXPECT_EQ(clicked->postDataSize, 0u);

    // The form page submits itself while it loads, with no user gesture.
    engine_.navigate(navigation(server_.url("/form")));
    ASSERT_TRUE(waitUntil([&] { return events_.has("DocumentComplete", server_.url("/posted")); }))
        << events_.dump();
    const NavigationInfo* posted = navigationTo(server_.url("/posted"));
    ASSERT_NE(posted, nullptr);
    EXPECT_GT(posted->postDataSize, 0u);
    EXPECT_FALSE(posted->userGesture);
    EXPECT_TRUE(posted->topLevel);
    ASSERT_EQ(server_.requestsFor("/posted").size(), 1u);
    // The body is the form's single field, named q with the value v, form-encoded.
    EXPECT_EQ(server_.requestsFor("/posted")[0].body, "q=v");
}

TEST_F(NavigationEngineTest, NewWindowsTakeTheirNameToTheirFirstNavigation) {
    server_.serveHtml("/opener", "Opener",
                      "<a id=\"blank\" href=\"/second?blank\" target=\"_blank\">new</a>"
                      "<a id=\"named\" href=\"/second?named\" target=\"results\">named</a>");
    WebKitPageEngineFactory factory(testEngineContext());
    std::vector<std::unique_ptr<IPageEngine>> popups;
    std::vector<std::unique_ptr<RecordingEngineEvents>> popupEvents;
    // Each new window gets a fresh engine with its own recorder. Setting info.adopt hands the
    // window's page to that engine, so its navigations are recorded there and not on engine_.
    events_.onNewWindow = [&](NewWindowInfo& info) {
        popups.push_back(factory.create(&engine_));
        popupEvents.push_back(std::make_unique<RecordingEngineEvents>());
        popups.back()->setEvents(popupEvents.back().get());
        info.adopt = popups.back().get();
    };
    load(server_.url("/opener"));
    // BeforeNavigate2 is counted after the load, so anything added later would have to come from
    // the clicks below.
    const int before = events_.count("BeforeNavigate2");

    struct Case {
        const char* script;
        const char* path;
        const char* name;
    };
    // (A name given to window.open is not told by the engine.)
    const Case cases[] = {
        {"document.getElementById('named').click(); 1", "/second?named", "results"},
        {"document.getElementById('blank').click(); 1", "/second?blank", ""}};
    // Index i matches case i to the i-th new window, which assumes the windows open in the order
    // of the cases.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        run(c.script);
        ASSERT_TRUE(waitUntil([&] {
            // The size check keeps the index valid before the window for this case exists.
            return popupEvents.size() > i &&
                   popupEvents[i]->has("DocumentComplete", server_.url(c.path));
        })) << c.path
            << "\n"
            << events_.dump();
        ASSERT_FALSE(popupEvents[i]->navigations.empty());
        EXPECT_EQ(popupEvents[i]->navigations[0].url, server_.url(c.path));
        // The named target arrives as "results" on the new window's first navigation; _blank gives
        // an empty name.
        EXPECT_EQ(popupEvents[i]->navigations[0].targetFrame, c.name) << c.path;
        EXPECT_TRUE(popupEvents[i]->navigations[0].topLevel);
    }
    // The opener's own navigations are not the new windows'.
    EXPECT_EQ(events_.count("BeforeNavigate2"), before) << events_.dump();
    // One NewWindow2 for each case.
    EXPECT_EQ(events_.count("NewWindow2"), 2);
}

TEST_F(NavigationEngineTest, KilledScriptDialogsAnswerAsDismissed) {
    server_.serveHtml("/dialogs", "Dialogs", "<p>dialogs</p>");
    load(server_.url("/dialogs"));
    // Every dialog is killed, so each script gets the value a dismissed dialog returns.
    events_.onDialog = [](ScriptDialogInfo& info) { info.kill = true; };

    struct Case {
        const char* script;
        ScriptDialogInfo::Kind kind;
        const char* message;
        const char* answer;
    };
    // alert returns undefined, which String() turns into a string, so its JSON is quoted. A killed
    // prompt answers null and ignores its default.
    const Case cases[] = {
        {"String(alert('Hello'))", ScriptDialogInfo::Kind::Alert, "Hello", "\"undefined\""},
        {"confirm('Sure?')", ScriptDialogInfo::Kind::Confirm, "Sure?", "false"},
        {"prompt('Name?', 'default')", ScriptDialogInfo::Kind::Prompt, "Name?", "null"},
    };
    for (const Case& c : cases) {
        // Cleared each round, so exactly one dialog comes from each script.
        events_.dialogs.clear();
        EXPECT_EQ(run(c.script), c.answer) << c.script;
        ASSERT_EQ(events_.dialogs.size(), 1u) << c.script;
        EXPECT_EQ(events_.dialogs[0].kind, c.kind) << c.script;
        EXPECT_EQ(events_.dialogs[0].message, c.message);
    }
}

// Listens on one port for the rest of the test, serving one page.
class PortServer {
  public:
    // The server listens on the loopback interface at the given port and answers every path with
    // the same page.
    PortServer(int port, const std::string& title) {
        body_ = "<html><head><title>" + title + "</title></head><body>up</body></html>";
        server_ = soup_server_new(nullptr, nullptr);
        // A handler registered with a null path covers every request. this is passed as user data
        // for handle.
        soup_server_add_handler(server_, nullptr, &PortServer::handle, this, nullptr);
        GError* error = nullptr;
        listening_ = soup_server_listen_local(server_, static_cast<guint>(port),
                                              static_cast<SoupServerListenOptions>(0), &error);
        // The error text is discarded; a failure shows only through listening().
        if (error) g_error_free(error);
    }
    // Disconnecting first stops requests before the object whose body they read is gone.
    ~PortServer() {
        soup_server_disconnect(server_);
        g_object_unref(server_);
    }
    bool listening() const { return listening_; }

  private:
    static void handle(SoupServer*, SoupServerMessage* message, const char*, GHashTable*,
                       gpointer self) {
        const std::string& body = static_cast<PortServer*>(self)->body_;
        soup_server_message_set_status(message, 200, nullptr);
        // The body is copied into the response.
        soup_server_message_set_response(message, "text/html", SOUP_MEMORY_COPY, body.data(),
                                         body.size());
    }

    SoupServer* server_ = nullptr;
    std::string body_;
    bool listening_ = false;
};

TEST_F(NavigationEngineTest, ErrorPageKeepsTheFailedAddressAndRefreshTriesAgain) {
    // The test expects this port to refuse connections; later it opens PortServer on the same
    // port.
    const int port = LoopbackServer::closedPort();
    const std::string failed = "http://127.0.0.1:" + std::to_string(port) + "/page";
    load(server_.url("/second"));
    int shown = 0;
    // The error page is shown under the failed address, which is why the location stays there.
    events_.onFailed = [&](const std::string& url, const std::string&) {
        ++shown;
        engine_.showErrorPage(
            "<html><head><title>Cannot Reach</title></head><body>down</body>"
            "</html>",
            url);
    };
    const int from = static_cast<int>(events_.events.size());
    engine_.navigate(navigation(failed));
    // The error page's completion is reported under the failed address.
    ASSERT_TRUE(waitUntil([&] { return events_.find("DocumentComplete", failed, from) >= 0; }))
        << events_.dump();
    // The error page has settled and answers: a failure of its own would have come by now.
    ASSERT_TRUE(waitUntil([&] { return !engine_.busy(); }));
    EXPECT_EQ(run("document.title"), "\"Cannot Reach\"");
    EXPECT_EQ(shown, 1) << events_.dump();
    EXPECT_EQ(engine_.locationUrl(), failed);
    EXPECT_EQ(engine_.locationName(), "Cannot Reach");
    // One navigation of the page, to the failed address; the error page is no navigation.
    EXPECT_EQ(events_.find("BeforeNavigate2", {}, from),
              events_.find("BeforeNavigate2", failed, from));
    // No BeforeNavigate2 follows the failure, so showErrorPage starts no navigation of its own.
    EXPECT_LT(events_.find("BeforeNavigate2", {}, events_.find("LoadFailed", {}, from)), 0)
        << events_.dump();
    EXPECT_GE(events_.find("NavigateComplete2", failed, from), 0) << events_.dump();
    EXPECT_GE(events_.find("TitleChange", "Cannot Reach", from), 0) << events_.dump();

    // A server now listens on the port that failed, serving "Back Up".
    PortServer up(port, "Back Up");
    ASSERT_TRUE(up.listening());
    const int again = static_cast<int>(events_.events.size());
    // Refresh retries the failed address, not the error page's content.
    engine_.refresh(RefreshLevel::Normal);
    ASSERT_TRUE(waitUntil([&] { return events_.find("TitleChange", "Back Up", again) >= 0; }))
        << events_.dump();
    ASSERT_TRUE(waitUntil([&] { return events_.find("DocumentComplete", failed, again) >= 0; }));
    EXPECT_EQ(engine_.locationUrl(), failed);
    EXPECT_EQ(engine_.locationName(), "Back Up");
    // The history holds the address once, behind the page before it.
    ASSERT_TRUE(waitUntil([&] { return !engine_.backList(5).empty(); }));
    auto back = engine_.backList(5);
    // The back list holds only earlier pages, so finding the failed address there would mean the
    // refresh added a second entry for it.
    for (const HistoryEntry& entry : back) EXPECT_NE(entry.url, failed) << "a second entry";
    // /second was the only page loaded before, so it is the nearest back entry.
    EXPECT_EQ(back[0].url, server_.url("/second"));
}

// An https server on 127.0.0.1 with a certificate made for this test (trusted by no one).
class TlsServer {
  public:
    TlsServer() {
        // mkdtemp rewrites the X's in place. On failure, and at each later return, port_ stays 0
        // and ready() is false.
        char folder[] = "/tmp/velvane-tls-XXXXXX";
        if (!mkdtemp(folder)) return;
        folder_ = folder;
        const std::string key = folder_ + "/key.pem", certificate = folder_ + "/cert.pem";
        // Makes a one-day self-signed certificate and an unencrypted key, both for localhost, with
        // the name also in subjectAltName.
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "
            "/CN=localhost -addext subjectAltName=DNS:localhost -keyout " +
            key + " -out " + certificate + " 2>/dev/null";
        if (std::system(command.c_str()) != 0) return;
        GTlsCertificate* tls =
            g_tls_certificate_new_from_files(certificate.c_str(), key.c_str(), nullptr);
        if (!tls) return;
        certificate_ = tls;
        // Passing the certificate at construction is what lets the server answer over TLS.
        server_ = soup_server_new("tls-certificate", tls, nullptr);
        soup_server_add_handler(server_, nullptr, &TlsServer::handle, nullptr, nullptr);
        // Port 0 has the system pick a free port, read back from the server's URIs below.
        if (!soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_HTTPS, nullptr)) return;
        GSList* uris = soup_server_get_uris(server_);
        if (uris) port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    }
    // Each resource is freed only if the constructor got that far, since it may stop early.
    ~TlsServer() {
        if (server_) {
            soup_server_disconnect(server_);
            g_object_unref(server_);
        }
        if (certificate_) g_object_unref(certificate_);
        if (!folder_.empty()) std::system(("rm -rf " + folder_).c_str());
    }
    bool ready() const { return port_ > 0; }
    GTlsCertificate* certificate() const { return certificate_; }
    // The host is the caller's choice. Only "localhost" matches the certificate's name.
    std::string url(const std::string& host) const {
        return "https://" + host + ":" + std::to_string(port_) + "/";
    }

  private:
    static void handle(SoupServer*, SoupServerMessage* message, const char*, GHashTable*,
                       gpointer) {
        // The body is static, so SOUP_MEMORY_STATIC can reference it without a copy.
        static const std::string body = "<html><head><title>Private</title></head></html>";
        soup_server_message_set_status(message, 200, nullptr);
        soup_server_message_set_response(message, "text/html", SOUP_MEMORY_STATIC, body.data(),
                                         body.size());
    }

    std::string folder_;
    SoupServer* server_ = nullptr;
    GTlsCertificate* certificate_ = nullptr;
    int port_ = 0;
};

TEST_F(NavigationEngineTest, CertificateErrorsFailTheLoadAndNeverCountAsSecure) {
    if (!g_find_program_in_path("openssl")) GTEST_SKIP() << "openssl is not installed";
    TlsServer tls;
    ASSERT_TRUE(tls.ready());

    // navigate is used instead of load, because load waits for a DocumentComplete that a failed
    // load never sends.
    engine_.navigate(navigation(tls.url("localhost")));
    ASSERT_TRUE(waitUntil([&] { return events_.has("LoadFailed"); })) << events_.dump();
    const EngineEvent& failed = events_.events[events_.find("LoadFailed")];
    EXPECT_EQ(failed.text, tls.url("localhost"));
    EXPECT_NE(failed.detail.find("certificate is not trusted"), std::string::npos) << failed.detail;
    EXPECT_EQ(events_.count("LoadFailed"), 1);
    EXPECT_FALSE(events_.has("DocumentComplete"));
    EXPECT_FALSE(engine_.secure());

    // Let through by an exception, the page loads over TLS but is still no secure page.
    webkit_web_context_allow_tls_certificate_for_host(testEngineContext().context(),
                                                      tls.certificate(), "localhost");
    load(tls.url("localhost"));
    EXPECT_EQ(engine_.locationName(), "Private");
    // Even a load allowed through by an exception does not count as secure.
    EXPECT_FALSE(engine_.secure());
    load(server_.url("/second"));
    EXPECT_FALSE(engine_.secure()) << "plain http";
}

}  // namespace
}  // namespace velvane::gui
