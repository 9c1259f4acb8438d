// Navigation in the whole program on real pages: links into new tabs, forms that stay, the
// back and forward buttons, the error page of an unreachable address, and user input.
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <memory>
#include <optional>
#include <string>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "gtk/GtkProgram.h"
#include "gtk/NavigationButtons.h"
#include "gtk/WebKitPageEngine.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane::gui {
namespace {

// A link and a form that fill the top of the page, so that a click lands on them.
constexpr const char* kLinkStyle = "style=\"display:block;height:60px;background:#ddf\"";

class NavigationGuiTest : public ::testing::Test {
  protected:
    // Three plain pages with distinct titles, so a test can tell where a navigation went by
    // waiting on the active page's title.
    NavigationGuiTest() {
        server_.serveHtml("/one", "One", "<p>one</p>");
        server_.serveHtml("/two", "Two", "<p>two</p>");
        server_.serveHtml("/three", "Three", "<p>three</p>");
    }

    // Starts the program on argument and keeps its main frame; it must run before any helper that
    // uses frame_ or program_.
    void start(const std::string& argument) {
        program_ = folder_.startProgram(argument);
        frame_ = program_->app().frame();
        ASSERT_NE(frame_, nullptr);
    }

    // A test that never called start() leaves program_ null, and a program that already finished
    // is not asked to exit again.
    void TearDown() override {
        if (program_ && !program_->finished()) program_->app().exitSequence(true);
    }

    // The active page can be null while tabs change, which is why activeTitleIs checks it before
    // reading the title.
    CChildFrame* active() { return frame_->activePage(); }

    // Polls through waitUntil instead of reading once, because the title only arrives after the
    // load; returns false if it never matches.
    bool activeTitleIs(const std::string& title) {
        return waitUntil([&] { return active() && active()->title == title; });
    }

    // Null when the page runs on an engine other than WebKitPageEngine, so callers assert on the
    // widget before sending events to it.
    GtkWidget* pageWidget(CChildFrame& page) {
        auto* engine = dynamic_cast<WebKitPageEngine*>(&page.view().engine());
        return engine ? engine->widget() : nullptr;
    }

    // A real click in the active page at (x, y), once the page shows the element matching
    // selector there.
    void clickActivePage(int x, int y, const std::string& selector) {
        GtkWidget* page = pageWidget(*active());
        ASSERT_NE(page, nullptr);
        // Waiting first for the widget to be mapped and then for the element at the point keeps
        // the click from landing before the page is laid out.
        ASSERT_TRUE(waitUntil([&] { return gtk_widget_get_mapped(page); }));
        ASSERT_TRUE(waitForElementAt(active()->view().engine(), x, y, selector));
        clickAt(page, x, y);
    }

    // The buttons belong to the window, not to a page; the tests check that they follow whichever
    // page is active.
    NavigationButtons& buttons() { return program_->window().navigationButtons(); }

    // Members are destroyed in reverse order, so the program goes before the server and the folder
    // it runs in.
    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
    CMainFrame* frame_ = nullptr;
};

TEST_F(NavigationGuiTest, BackAndForwardFollowTheActivePage) {
    start(server_.url("/one"));
    ASSERT_TRUE(activeTitleIs("One"));
    EXPECT_FALSE(buttons().backButton().get_sensitive());
    EXPECT_FALSE(buttons().forwardButton().get_sensitive());

    frame_->onAddressGo(server_.url("/two"));
    ASSERT_TRUE(activeTitleIs("Two"));
    frame_->onAddressGo(server_.url("/three"));
    ASSERT_TRUE(activeTitleIs("Three"));
    // The buttons are updated after the navigation, so their state is polled rather than read
    // once.
    ASSERT_TRUE(waitUntil([&] { return buttons().backButton().get_sensitive(); }));
    EXPECT_FALSE(buttons().forwardButton().get_sensitive());
    // entries(false) is the back list, nearest first: from Three it gives Two, then One;
    // entries(true) is the forward list.
    EXPECT_EQ(buttons().entries(false), (std::vector<std::string>{"Two", "One"}));
    EXPECT_TRUE(buttons().entries(true).empty());

    // The second entry of the drop-down is two steps back.
    Gtk::Menu* menu = buttons().openMenu(false);
    ASSERT_NE(menu, nullptr);
    // Two items, in the order of entries(false), so items[1] is One.
    std::vector<Gtk::Widget*> items = menu->get_children();
    ASSERT_EQ(items.size(), 2u);
    static_cast<Gtk::MenuItem*>(items[1])->activate();
    menu->popdown();
    ASSERT_TRUE(activeTitleIs("One"));
    // From One, the forward list is Two then Three, and back is off because One is the first
    // entry.
    ASSERT_TRUE(waitUntil([&] { return buttons().forwardButton().get_sensitive(); }));
    EXPECT_FALSE(buttons().backButton().get_sensitive());
    EXPECT_EQ(buttons().entries(true), (std::vector<std::string>{"Two", "Three"}));

    // One step forward lands on Two, which has history on both sides, so both buttons turn on.
    buttons().forwardButton().clicked();
    ASSERT_TRUE(activeTitleIs("Two"));
    ASSERT_TRUE(waitUntil([&] {
        return buttons().backButton().get_sensitive() && buttons().forwardButton().get_sensitive();
    }));

    // A fresh page has no history; going back to the first tab brings its states back.
    CChildFrame* first = active();
    // AlwaysNew with activate makes a second page in front, with a history of its own.
    frame_->open({.mode = OpenMode::AlwaysNew, .url = server_.url("/one"), .activate = true});
    ASSERT_TRUE(waitUntil([&] { return frame_->pageCount() == 2 && active() != first; }));
    ASSERT_TRUE(activeTitleIs("One"));
    ASSERT_TRUE(waitUntil([&] {
        return !buttons().backButton().get_sensitive() &&
               !buttons().forwardButton().get_sensitive();
    }));
    // Tab 0 holds the first page, still on Two between One and Three, so both buttons come back
    // on.
    frame_->onTabSelected(0);
    EXPECT_TRUE(waitUntil([&] {
        return buttons().backButton().get_sensitive() && buttons().forwardButton().get_sensitive();
    }));
}

// A target="_blank" link opens a second page with a tab, while the opener keeps its title and
// address.
TEST_F(NavigationGuiTest, TargetBlankLinkOpensAPageWindowWithATab) {
    server_.serveHtml("/links", "Links",
                      std::string("<a href=\"/two\" target=\"_blank\" ") + kLinkStyle + ">new</a>");
    start(server_.url("/links"));
    ASSERT_TRUE(activeTitleIs("Links"));
    CChildFrame* opener = active();

    // The point (20, 30) lies inside the 60px-high block that kLinkStyle gives the link.
    clickActivePage(20, 30, "a");
    ASSERT_TRUE(waitUntil([&] { return frame_->pageCount() == 2; }));
    // The order of the pages is not assumed: whichever of the two is not the opener is the new
    // one.
    CChildFrame* opened = &frame_->page(0) == opener ? &frame_->page(1) : &frame_->page(0);
    ASSERT_TRUE(waitUntil([&] { return opened->title == "Two"; }));
    EXPECT_GE(frame_->windows().findTab(opened), 0);
    EXPECT_EQ(opener->title, "Links");
    EXPECT_EQ(opener->view().engine().locationUrl(), server_.url("/links"));
}

TEST_F(NavigationGuiTest, MiddleClickOpensTheLinkInANewPageWindowBehind) {
    server_.serveHtml("/links", "Links",
                      std::string("<a href=\"/two\" ") + kLinkStyle + ">two</a>");
    start(server_.url("/links"));
    ASSERT_TRUE(activeTitleIs("Links"));
    CChildFrame* page = active();
    GtkWidget* widget = pageWidget(*page);
    ASSERT_TRUE(waitUntil([&] { return gtk_widget_get_mapped(widget); }));
    // The raw button events below need a link under the pointer, so the test waits until the hit
    // test reports one at that point.
    ASSERT_TRUE(waitForPointerTarget(widget, 20, 30, PointerTarget::Link));

    // Button 2 is the middle button; a press and a release at the same point make the click.
    buttonEvent(widget, GDK_BUTTON_PRESS, 2, 20, 30);
    buttonEvent(widget, GDK_BUTTON_RELEASE, 2, 20, 30);
    ASSERT_TRUE(waitUntil([&] { return frame_->pageCount() == 2; })) << "no new page window";
    CChildFrame* opened = &frame_->page(0) == page ? &frame_->page(1) : &frame_->page(0);
    ASSERT_TRUE(waitUntil([&] { return opened->title == "Two"; }));
    EXPECT_GE(frame_->windows().findTab(opened), 0);
    // ActiveNew is off: the clicked page stays in front, and stays itself.
    EXPECT_EQ(active(), page);
    EXPECT_EQ(page->title, "Links");
    EXPECT_EQ(page->view().engine().locationUrl(), server_.url("/links"));
}

TEST_F(NavigationGuiTest, WithLinkInNewWindowLinksOpenTabsAndFormsStay) {
    // Set before start(), so the program reads the setting when it starts.
    folder_.setSetting("LinkInNewWindow", 1);
    server_.serveHtml("/posted", "Posted", "<p>thanks</p>");
    // The link fills the top 60px; the form follows below it with a text input and a 200x60 block
    // submit button.
    server_.serveHtml("/page", "Page",
                      std::string("<a href=\"/two\" ") + kLinkStyle + ">plain</a>" +
                          "<form method=\"post\" action=\"/posted\"><input name=\"q\" value=\"v\">"
                          "<input type=\"submit\" value=\"Send\" "
                          "style=\"display:block;width:200px;height:60px\"></form>");
    start(server_.url("/page"));
    ASSERT_TRUE(activeTitleIs("Page"));
    CChildFrame* page = active();

    // With LinkInNewWindow on, a plain link without a target is expected to open a second page.
    clickActivePage(20, 30, "a");
    ASSERT_TRUE(waitUntil([&] { return frame_->pageCount() == 2; })) << "the link stayed";
    CChildFrame* opened = &frame_->page(0) == page ? &frame_->page(1) : &frame_->page(0);
    ASSERT_TRUE(waitUntil([&] { return opened->title == "Two"; }));
    EXPECT_GE(frame_->windows().findTab(opened), 0);
    EXPECT_EQ(page->title, "Page");

    // Opened behind: the page clicked in stays in front.
    EXPECT_EQ(active(), page);
    EXPECT_TRUE(gtk_widget_get_mapped(pageWidget(*page)));
    EXPECT_FALSE(gtk_widget_get_mapped(pageWidget(*opened)));

    // The form's POST goes on in its own tab.
    clickActivePage(40, 110, "input[type=submit]");
    // The POST result replaces the clicked page itself: its title turns to Posted while the page
    // count stays 2.
    ASSERT_TRUE(waitUntil([&] { return page->title == "Posted"; })) << page->title;
    EXPECT_EQ(frame_->pageCount(), 2);
    // Exactly one request reached /posted, and it was a POST.
    ASSERT_EQ(server_.requestsFor("/posted").size(), 1u);
    EXPECT_EQ(server_.requestsFor("/posted")[0].method, "POST");
}

TEST_F(NavigationGuiTest, ClickInThePageIsRecordedAsUserInput) {
    server_.serveHtml("/plain", "Plain", "<div style=\"height:400px\">nothing to click</div>");
    start(server_.url("/plain"));
    ASSERT_TRUE(activeTitleIs("Plain"));
    // The first reading is taken only once loading has completed, on a page nobody has touched.
    ASSERT_TRUE(
        waitUntil([&] { return active()->view().nav.loadProgress() == Progress::Complete; }));
    EXPECT_FALSE(active()->view().nav.userInput());

    // The div is 400px tall, so (50, 100) falls inside it.
    clickActivePage(50, 100, "div");
    EXPECT_TRUE(waitUntil([&] { return active()->view().nav.userInput(); }));
    EXPECT_NE(active()->view().nav.userInputTime(), 0u);
}

TEST_F(NavigationGuiTest, CtrlArrowsSwitchTabsExceptInTextFields) {
    server_.serveHtml("/fields", "Fields", "<input id=\"text\"><p>words</p>");
    start(server_.url("/one"));
    ASSERT_TRUE(activeTitleIs("One"));
    CChildFrame* first = active();
    // The fields page is opened second and in front, so Ctrl+Left has a tab to its left to move
    // to.
    frame_->open({.mode = OpenMode::AlwaysNew, .url = server_.url("/fields"), .activate = true});
    ASSERT_TRUE(waitUntil([&] { return frame_->pageCount() == 2 && active() != first; }));
    ASSERT_TRUE(activeTitleIs("Fields"));
    CChildFrame* fields = active();
    GtkWidget* page = pageWidget(*fields);
    ASSERT_TRUE(waitUntil([&] { return gtk_widget_get_mapped(page); }));

    // In a text field the keys move the caret by words.
    std::optional<std::string> focused;
    // The callback only records that the script has run; the focus itself is what matters.
    fields->view().engine().runScript("document.getElementById('text').focus(); 1",
                                      [&](bool, const std::string& json) { focused = json; });
    ASSERT_TRUE(waitUntil([&] { return focused.has_value(); }));
    keyEvent(page, GDK_KEY_Left, GDK_CONTROL_MASK);
    // A switch would have been posted with the key.
    ASSERT_TRUE(waitForPostedWork());
    // The active page is unchanged after the posted work has run.
    EXPECT_EQ(active(), fields);

    // Elsewhere in the page they go to the window beside.
    focused.reset();
    fields->view().engine().runScript("document.activeElement.blur(); 1",
                                      [&](bool, const std::string& json) { focused = json; });
    ASSERT_TRUE(waitUntil([&] { return focused.has_value(); }));
    keyEvent(page, GDK_KEY_Left, GDK_CONTROL_MASK);
    // With nothing focused, Ctrl+Left moves to the first tab.
    EXPECT_TRUE(waitUntil([&] { return active() == first; }));
}

// Listens on a given port from the moment it is made.
class LateServer {
  public:
    // Made only after the address has failed, on the same port, so that a later refresh reaches
    // it.
    explicit LateServer(int port) {
        server_ = soup_server_new(nullptr, nullptr);
        soup_server_add_handler(
            server_, nullptr,
            [](SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer) {
                // Static because SOUP_MEMORY_STATIC hands libsoup the buffer without a copy, so it
                // must outlive every response.
                static const std::string body =
                    "<html><head><title>Reachable</title></head><body>here</body></html>";
                soup_server_message_set_status(message, 200, nullptr);
                soup_server_message_set_response(message, "text/html", SOUP_MEMORY_STATIC,
                                                 body.data(), body.size());
            },
            nullptr, nullptr);
        // Binds only the local loopback address; listening_ stays false if the port cannot be
        // taken.
        listening_ = soup_server_listen_local(server_, static_cast<guint>(port),
                                              static_cast<SoupServerListenOptions>(0), nullptr);
    }
    ~LateServer() {
        // Stops listening before the last reference is dropped.
        soup_server_disconnect(server_);
        g_object_unref(server_);
    }
    bool listening() const { return listening_; }

  private:
    SoupServer* server_ = nullptr;
    bool listening_ = false;
};

TEST_F(NavigationGuiTest, UnreachableAddressShowsTheErrorPageUntilRefreshReachesIt) {
    // The test expects this port to be unreachable until LateServer binds it below.
    const int port = LoopbackServer::closedPort();
    const std::string failed = "http://127.0.0.1:" + std::to_string(port) + "/later";
    start(server_.url("/one"));
    ASSERT_TRUE(activeTitleIs("One"));

    frame_->onAddressGo(failed);
    // The failed address becomes the location once the error page has been shown and the engine is
    // no longer busy.
    ASSERT_TRUE(waitUntil([&] {
        return active()->view().engine().locationUrl() == failed &&
               !active()->view().engine().busy();
    }));
    // The error page tells the address it could not reach.
    std::string shown;
    // Each poll runs the script again, since the error text may appear only after the load has
    // ended.
    EXPECT_TRUE(waitUntil([&] {
        // Shared: an answer that comes after the wait has given up finds it still there.
        auto text = std::make_shared<std::optional<std::string>>();
        active()->view().engine().runScript(
            "document.body ? document.body.innerText : ''",
            [text](bool, const std::string& json) { *text = json; });
        // If the script does not answer in time, this poll counts as false and the outer wait
        // tries again.
        if (!waitUntil([&] { return text->has_value(); })) return false;
        shown = **text;
        return shown.find(failed) != std::string::npos;
    })) << shown;
    // Shown in the page window that asked for it, whose address stays the failed one.
    EXPECT_EQ(frame_->pageCount(), 1);
    EXPECT_EQ(program_->window().addressBar().text(), failed);

    LateServer up(port);
    ASSERT_TRUE(up.listening());
    // Refresh reloads the failed address; the Reachable title proves it now reached LateServer,
    // which lives to the end of the test.
    frame_->onCommand(cmd::Refresh);
    ASSERT_TRUE(activeTitleIs("Reachable"));
    EXPECT_EQ(active()->view().engine().locationUrl(), failed);
    EXPECT_EQ(program_->window().addressBar().text(), failed);
}

}  // namespace
}  // namespace velvane::gui
