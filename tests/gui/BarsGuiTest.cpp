// The status bar's progress in the frame title, the tool bar's skin images and the Customize
// Toolbar dialog, on the real program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "app/settings/SettingsStore.h"
#include "gtk/CustomizeToolbarDialog.h"
#include "gtk/GtkProgram.h"
#include "ui/CommandIds.h"
#include "ui/MenuLayouts.h"
#include "windows/CMainFrame.h"

namespace velvane::gui {
namespace {

// The pixels of a widget as drawn on screen, read from its top-level window.
std::string snapshot(Gtk::Widget& widget) {
    // An empty string means "not drawn yet": there is no top-level, its window isn't realized, or
    // the widget has no width. Callers keep waiting while it is empty.
    Gtk::Widget* top = widget.get_toplevel();
    if (!top || !top->get_window() || widget.get_allocated_width() <= 0) return {};
    int x = 0;
    int y = 0;
    // The offset is taken relative to the top-level because the pixels are read from the
    // top-level's window, not from the widget's own.
    if (!widget.translate_coordinates(*top, 0, 0, x, y)) return {};
    GdkPixbuf* pixbuf =
        gdk_pixbuf_get_from_window(top->get_window()->gobj(), x, y, widget.get_allocated_width(),
                                   widget.get_allocated_height());
    if (!pixbuf) return {};
    // The string holds the raw pixel rows, including any row padding, so it is only good for
    // comparing two shots of the same widget at the same size.
    const std::string bytes(reinterpret_cast<const char*>(gdk_pixbuf_read_pixels(pixbuf)),
                            gdk_pixbuf_get_byte_length(pixbuf));
    // The pixbuf is released once its bytes are copied, because the returned string owns its own
    // copy.
    g_object_unref(pixbuf);
    return bytes;
}

// Runs once the modal dialog is up (a timer reads it), then lets the command return.
template <typename Fn>
void whileCustomizeRuns(CMainFrame& frame, Fn act) {
    bool seen = false;
    // onCommand below runs the dialog modally and returns only after it closes, so this 50 ms
    // timer fires from inside that nested loop.
    auto watcher = Glib::signal_timeout().connect(
        [&] {
            Gtk::Dialog* dialog = CustomizeToolbarDialog::running();
            // Returning true keeps polling until the dialog exists and is shown. Returning false
            // after act stops the timer, so act runs once.
            if (!dialog || !dialog->get_visible()) return true;
            seen = true;
            act(*dialog);
            return false;
        },
        50);
    frame.onCommand(cmd::CustomizeToolbar);
    // The timer captures locals by reference, so it is disconnected even when the dialog never
    // appeared and the timer is still armed.
    watcher.disconnect();
    // If seen is false, act never ran and none of the checks inside it took place.
    EXPECT_TRUE(seen);
}

class BarsGuiTest : public ::testing::Test {
  protected:
    ProgramFolder folder_;
};

TEST_F(BarsGuiTest, TitleShowsTheLoadPercentageWhileAPageLoads) {
    LoopbackServer server;
    server.serve("/slow.png",
                 LoopbackServer::Page{.contentType = "image/png", .body = "x", .delayMs = 4000});
    server.serve("/page", "text/html",
                 "<html><body><p>text</p><img src='/slow.png'></body></html>");
    auto program = folder_.startProgram(server.url("/page"));
    Gtk::Window& window = program->window().window();
    // The image is delayed by 4 s, which keeps the page loading long enough for the percentage to
    // appear in the title.
    ASSERT_TRUE(waitUntil([&] {
        const std::string title = window.get_title();
        return title.find("%-VelvaneBrowser") != std::string::npos;
    })) << window.get_title().raw();
    EXPECT_TRUE(waitUntil([&] { return program->window().statusBar().progressWidth() >= 94; }));
    // Once the slow image arrives, the load ends and the percentage leaves the title, while the
    // program name stays (checked next).
    ASSERT_TRUE(waitUntil([&] {
        const std::string title = window.get_title();
        return title.find('%') == std::string::npos;
    }));
    EXPECT_NE(window.get_title().raw().find("VelvaneBrowser"), std::string::npos);
    program->app().exitSequence(true);
}

TEST_F(BarsGuiTest, ChoosingASkinChangesTheToolBarImages) {
    auto program = folder_.startProgram();
    CMainFrame& frame = *program->app().frame();
    ToolBarView& bar = program->window().toolBar();
    // Waits until the bar is mapped and its pixels can be read, so shotBefore is a real drawing
    // and not an empty string.
    ASSERT_TRUE(waitUntil([&] { return bar.get_mapped() && !snapshot(bar).empty(); }));
    const auto before = bar.imageOf(cmd::Back);
    ASSERT_TRUE(before);
    const std::string shotBefore = snapshot(bar);

    // The Skin menu lists the shipped "Classic" skin; choosing it applies it at once.
    const std::vector<MenuItem> menu = frame.submenuItems(menu_marker::Skins);
    // Stays -1 if no caption mentions "Classic", which the ASSERT_GE then rejects. If several
    // captions match, the last one wins.
    int classic = -1;
    for (const MenuItem& item : menu)
        if (item.caption.find("Classic") != std::string::npos) classic = item.id;
    ASSERT_GE(classic, cmd::SkinBase);
    frame.onCommand(classic);
    EXPECT_EQ(frame.settings().skinName, "Classic");
    const auto after = bar.imageOf(cmd::Back);
    ASSERT_TRUE(after);
    // Compares the raw bytes of the Back image before and after the change, so a skin that loads
    // identical images fails here.
    EXPECT_NE(
        std::string(reinterpret_cast<const char*>(after->get_pixels()), after->get_byte_length()),
        std::string(reinterpret_cast<const char*>(before->get_pixels()),
                    before->get_byte_length()));
    // The redraw on screen is waited for separately, because it happens on a later pass of the
    // main loop, not inside onCommand.
    EXPECT_TRUE(waitUntil([&] {
        const std::string shot = snapshot(bar);
        return !shot.empty() && shot != shotBefore;
    }));
    program->app().exitSequence(true);
}

TEST_F(BarsGuiTest, CustomizeToolbarRemovesAButtonAndTheOrderSurvivesARestart) {
    {
        auto program = folder_.startProgram();
        CMainFrame& frame = *program->app().frame();
        ToolBarView& bar = program->window().toolBar();
        // The test relies on the default layout starting with New Window, which it then removes.
        ASSERT_EQ(bar.commands().front(), cmd::NewWindow);
        whileCustomizeRuns(frame, [](Gtk::Dialog& dialog) {
            auto* current = &named<Gtk::TreeView>(dialog, "current-buttons");
            auto* remove = &named<Gtk::Button>(dialog, "remove");
            ASSERT_TRUE(current && remove);
            // Path [0] is the first row of the "current-buttons" list, the New Window entry
            // checked above.
            Gtk::TreePath first;
            first.push_back(0);
            current->get_selection()->select(first);
            remove->clicked();
            // RESPONSE_OK ends the modal run, so whileCustomizeRuns' onCommand call returns with
            // the change applied.
            dialog.response(Gtk::RESPONSE_OK);
        });
        EXPECT_EQ(bar.commands().front(), 0);  // the separator that followed New
        program->app().exitSequence(true);
    }
    // Read after the first program has exited and written its settings. -5 is only the fallback
    // for a missing key, so a key that was never written fails the check.
    EXPECT_EQ(SettingsStore(folder_.settingsFile()).readInt("ToolBar", "B0", -5), 1);
    // A second start in the same folder must restore the saved order from the settings file.
    auto program = folder_.startProgram();
    const std::vector<int> shown = program->window().toolBar().commands();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), cmd::NewWindow), 0);
    EXPECT_EQ(shown.size(), 43u);
    program->app().exitSequence(true);
}

}  // namespace
}  // namespace velvane::gui
