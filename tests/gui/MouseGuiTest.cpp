// Gestures and drags in the running program under real X pointer events: a stroke left goes
// back, a stroke down-right closes the page, a right click without movement gives the page's
// menu and runs nothing; a link dragged down opens in a new page window, selected text dragged
// right opens as typed text.
#include <gtest/gtest.h>

#include <gdkmm/device.h>
#include <gdkmm/seat.h>
#include <glibmm/spawn.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <memory>
#include <string>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "app/settings/IniFile.h"
#include "gtk/GtkProgram.h"
#include "gtk/MainWindow.h"
#include "gtk/WebKitPageEngine.h"
#include "mouse/GestureTable.h"
#include "mouse/MouseGestures.h"
#include "platform/Log.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane::gui {
namespace {

// Counts the pointer events the program has taken, as the display delivered them. The pointer
// entering a window comes as a crossing event, not as motion; while a drag is under way the
// drag takes the motion and the release, and the page sees them as drag motion and a drop.
class TakenPointerEvents {
  public:
    TakenPointerEvents() { gdk_event_handler_set(&TakenPointerEvents::handle, this, nullptr); }
    ~TakenPointerEvents() {
        gdk_event_handler_set([](GdkEvent* event, gpointer) { gtk_main_do_event(event); }, nullptr,
                              nullptr);
    }
    TakenPointerEvents(const TakenPointerEvents&) = delete;
    TakenPointerEvents& operator=(const TakenPointerEvents&) = delete;

    int presses = 0;
    int releases = 0;
    int motionX = -1;
    int motionY = -1;

  private:
    void pointerAt(double x, double y) {
        motionX = static_cast<int>(std::lround(x));
        motionY = static_cast<int>(std::lround(y));
    }
    static void handle(GdkEvent* event, gpointer data) {
        gtk_main_do_event(event);
        auto* self = static_cast<TakenPointerEvents*>(data);
        switch (event->type) {
            case GDK_MOTION_NOTIFY:
                self->pointerAt(event->motion.x_root, event->motion.y_root);
                break;
            case GDK_ENTER_NOTIFY:
                self->pointerAt(event->crossing.x_root, event->crossing.y_root);
                break;
            case GDK_DRAG_MOTION:
                self->pointerAt(event->dnd.x_root, event->dnd.y_root);
                break;
            case GDK_BUTTON_PRESS:
                ++self->presses;
                break;
            case GDK_BUTTON_RELEASE:
            case GDK_DROP_START:
                ++self->releases;
                break;
            default:
                break;
        }
    }
};

class MouseGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_.setSetting("NewSequence", 0);
        // The same page room with or without a window manager to maximise the window.
        folder_.setSetting("Zoomed", 0);
        folder_.setSetting("width", 900);
        folder_.setSetting("height", 800);
        GestureTable({{"L", cmd::Back}, {"DR", cmd::Close}}).write(IniFile(folder_.settingsFile()));
        program_ = std::make_unique<GtkProgram>(folder_.programOptions());
        ASSERT_EQ(program_->start(CommandLine{}), CVelvaneApp::StartResult::Run);
        ASSERT_TRUE(waitUntil([&] { return !frame().mouse().table().entries().empty(); }));
        ASSERT_TRUE(waitUntil([&] { return program_->window().visible(); }));
    }
    void TearDown() override {
        if (program_) program_->app().exitSequence(true);
    }

    CMainFrame& frame() { return *program_->app().frame(); }
    WebKitPageEngine& engine() {
        return dynamic_cast<WebKitPageEngine&>(frame().activePage()->view().engine());
    }
    std::string title() { return frame().activePage() ? frame().activePage()->title : ""; }

    // Opens url in a new page window and waits for its title.
    void openPage(const std::string& url, const std::string& expected) {
        frame().windows().openUrl(url, true);
        ASSERT_TRUE(waitUntil([&] { return title() == expected; })) << title();
    }

    static void xdotool(const std::string& arguments) {
        int status = 0;
        Glib::spawn_command_line_sync("xdotool " + arguments, nullptr, nullptr, &status);
        ASSERT_EQ(status, 0) << "xdotool " << arguments;
    }
    // Moves the pointer to (x, y) of the active page and waits until the program has it.
    void moveTo(int x, int y) {
        int originX = 0;
        int originY = 0;
        gdk_window_get_origin(gtk_widget_get_window(engine().widget()), &originX, &originY);
        const int screenX = originX + x;
        const int screenY = originY + y;
        xdotool("mousemove " + std::to_string(screenX) + " " + std::to_string(screenY));
        if (taken_.motionX == screenX && taken_.motionY == screenY) return;
        ASSERT_TRUE(waitUntil([&] {
            return taken_.motionX == screenX && taken_.motionY == screenY;
        })) << "no motion to "
            << x << "," << y;
    }
    void button(const std::string& action, int number) {
        const int presses = taken_.presses;
        const int releases = taken_.releases;
        xdotool(action + " " + std::to_string(number));
        ASSERT_TRUE(waitUntil([&] {
            return (action == "mouseup" || taken_.presses > presses) &&
                   (action == "mousedown" || taken_.releases > releases);
        })) << action;
    }

    TakenPointerEvents taken_;
    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
};

gboolean countMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                   gpointer data) {
    ++*static_cast<int*>(data);
    return TRUE;  // seen; not shown
}

TEST_F(MouseGuiTest, RightButtonGesturesAndThePlainRightClick) {
    server_.serveHtml("/one", "One", "<p>one</p>");
    server_.serveHtml("/two", "Two", "<p style='height:2000px'>two</p>");
    openPage(server_.url("/one"), "One");
    frame().activePage()->view().navigate(server_.url("/two"));
    ASSERT_TRUE(waitUntil([&] { return title() == "Two"; }));
    ASSERT_TRUE(waitUntil([&] { return frame().activePage()->view().nav.backEnabled(); }));

    int menus = 0;
    const gulong handler =
        g_signal_connect(engine().widget(), "context-menu", G_CALLBACK(countMenu), &menus);
    // A right click without movement: the page's menu, and no gesture.
    moveTo(300, 200);
    button("click", 3);
    ASSERT_TRUE(waitUntil([&] { return menus == 1; })) << "no context menu";
    EXPECT_EQ(title(), "Two");
    EXPECT_EQ(frame().pageCount(), 1);

    // A stroke to the left goes back, and opens no menu, though its press follows the click
    // closely enough to come as a double press too.
    moveTo(300, 200);
    button("mousedown", 3);
    moveTo(260, 202);
    moveTo(200, 204);
    button("mouseup", 3);
    ASSERT_TRUE(waitUntil([&] { return title() == "One"; })) << title();
    g_signal_handler_disconnect(engine().widget(), handler);
    EXPECT_EQ(menus, 1);

    // Down, then right, closes the page.
    openPage(server_.url("/two"), "Two");
    ASSERT_EQ(frame().pageCount(), 2);
    moveTo(300, 150);
    button("mousedown", 3);
    moveTo(302, 200);
    moveTo(304, 260);
    moveTo(360, 262);
    moveTo(420, 262);
    button("mouseup", 3);
    ASSERT_TRUE(waitUntil([&] { return frame().pageCount() == 1; }));
    EXPECT_EQ(title(), "One");
    EXPECT_EQ(Log::handlerFailures(), 0u);
}

TEST_F(MouseGuiTest, DraggedLinkAndTextOpenByDirection) {
    server_.serveHtml("/target", "Target", "<p>target</p>");
    server_.serveHtml("/typed", "Typed", "<p>typed</p>");
    const std::string typed = server_.url("/typed");
    server_.serveHtml("/drag", "Drag",
                      "<a id='link' href='/target' style='position:absolute;left:40px;top:40px;"
                      "font-size:40px'>Target link</a>"
                      "<p id='text' style='position:absolute;left:40px;top:300px;margin:0;"
                      "font-size:24px'>" +
                          typed + "</p>");
    openPage(server_.url("/drag"), "Drag");
    ASSERT_TRUE(waitForElementAt(engine(), 80, 60, "#link"));

    // The link, dragged downwards: "Open" in a new page window.
    moveTo(80, 60);
    button("mousedown", 1);
    for (int y = 70; y <= 200; y += 26) moveTo(82, y);
    button("mouseup", 1);
    ASSERT_TRUE(waitUntil([&] { return frame().pageCount() == 2; })) << "the link did not open";
    ASSERT_TRUE(waitUntil([&] {
        for (int i = 0; i < frame().pageCount(); ++i)
            if (frame().page(i).title == "Target") return true;
        return false;
    }));

    // Selected text, dragged to the right in the same page: opened as typed text. The link
    // dragged before must not hold on to the focus its press gave it: a press that takes the
    // focus away from it would clear the selection instead of dragging it.
    for (int i = 0; i < frame().pageCount(); ++i)
        if (frame().page(i).title == "Drag") frame().activate(i);
    ASSERT_EQ(title(), "Drag");
    ASSERT_EQ(script(engine(),
                     "window.getSelection().selectAllChildren("
                     "document.getElementById('text')); 1"),
              "1");
    ASSERT_TRUE(waitForElementAt(engine(), 60, 312, "#text"));
    moveTo(60, 312);
    button("mousedown", 1);
    for (int x = 72; x <= 260; x += 36) moveTo(x, 314);
    button("mouseup", 1);
    ASSERT_TRUE(waitUntil([&] {
        for (int i = 0; i < frame().pageCount(); ++i)
            if (frame().page(i).title == "Typed") return true;
        return false;
    })) << "the text did not open";
    EXPECT_EQ(Log::handlerFailures(), 0u);
}

}  // namespace
}  // namespace velvane::gui
