// Keys of the running program: Ctrl+Tab steps through the page windows and leaves the keyboard
// focus in the page; Ctrl+W closes the active page window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "gtk/GtkProgram.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CTabBar.h"
#include "windows/CWindowManager.h"

namespace velvane::gui {
namespace {

class KeysGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_.setSetting("NewSequence", 0);  // new tabs at the end of the row
        GtkProgram::Options options = folder_.programOptions();
        program_ = std::make_unique<GtkProgram>(options);
        ASSERT_EQ(program_->start(CommandLine{}), CVelvaneApp::StartResult::Run);
    }
    void TearDown() override {
        if (program_) program_->app().exitSequence(true);
    }

    CWindowManager& windows() { return program_->app().frame()->windows(); }
    Gtk::Window& toplevel() { return program_->window().window(); }

    void openPages(const std::vector<std::string>& names) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string path = "/" + names[i];
            server_.serveHtml(path, names[i], "<p>" + names[i] + "</p>");
            windows().openUrl(server_.url(path), i == 0);
            ASSERT_TRUE(waitUntil([&] {
                return windows().windowCount() == static_cast<int>(i + 1) &&
                       windows().tabWindow(static_cast<int>(i))->title == names[i];
            })) << names[i]
                << " did not load";
        }
    }
    std::string activeTitle() {
        CChildFrame* window = windows().activeWindow();
        return window ? window->title : "(none)";
    }
    // The key as the window gets it from the keyboard.
    void press(guint key, guint modifiers) {
        keyEvent(GTK_WIDGET(toplevel().gobj()), key, modifiers);
    }
    bool focusInPage() {
        Gtk::Widget* focus = toplevel().get_focus();
        return focus && focus->is_ancestor(program_->window().pageArea());
    }

    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
    int focusOutsidePage_ = 0;
};

TEST_F(KeysGuiTest, CtrlTabStepsThroughThePagesAndTheFocusStaysInThePage) {
    openPages({"One", "Two", "Three"});
    ASSERT_TRUE(waitUntil([&] { return activeTitle() == "One"; }));
    program_->window().focusPage(windows().activeWindow()->view().engine());
    ASSERT_TRUE(waitUntil([&] { return focusInPage(); }));

    // Every place the focus goes from here on.
    toplevel().signal_set_focus().connect([this](Gtk::Widget* focus) {
        if (focus && !focus->is_ancestor(program_->window().pageArea())) ++focusOutsidePage_;
    });

    press(GDK_KEY_Tab, GDK_CONTROL_MASK);
    ASSERT_TRUE(waitUntil([&] { return activeTitle() == "Two"; })) << activeTitle();
    EXPECT_EQ(windows().tabs().selected(), 1);
    // The new page takes the focus; nothing ever puts it into the bars.
    EXPECT_TRUE(waitUntil([&] { return focusInPage(); }));

    // Shift+Tab arrives as its own key; Ctrl with it steps back, and Ctrl+PageUp wraps round.
    press(GDK_KEY_ISO_Left_Tab, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
    ASSERT_TRUE(waitUntil([&] { return activeTitle() == "One"; })) << activeTitle();
    press(GDK_KEY_Page_Up, GDK_CONTROL_MASK);
    ASSERT_TRUE(waitUntil([&] { return activeTitle() == "Three"; })) << activeTitle();
    press(GDK_KEY_Page_Down, GDK_CONTROL_MASK);
    ASSERT_TRUE(waitUntil([&] { return activeTitle() == "One"; })) << activeTitle();
    EXPECT_TRUE(waitUntil([&] { return focusInPage(); }));
    EXPECT_EQ(focusOutsidePage_, 0);
}

TEST_F(KeysGuiTest, CtrlWAndCtrlF4CloseTheActivePage) {
    openPages({"One", "Two", "Three"});
    ASSERT_TRUE(waitUntil([&] { return activeTitle() == "One"; }));

    press(GDK_KEY_w, GDK_CONTROL_MASK);
    ASSERT_TRUE(waitUntil([&] { return windows().windowCount() == 2; }));
    EXPECT_EQ(windows().tabWindow(0)->title, "Two");

    press(GDK_KEY_F4, GDK_CONTROL_MASK);
    ASSERT_TRUE(waitUntil([&] { return windows().windowCount() == 1; }));
    EXPECT_EQ(windows().tabWindow(0)->title, "Three");
}

}  // namespace
}  // namespace velvane::gui
