// The main window's own chrome: the About dialog, the status bar's information field, and the
// program's survival of X errors about windows that are gone.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "ProgramFolder.h"
#include "app/settings/SettingsStore.h"
#include "gtk/GtkProgram.h"
#include "gtk/XErrorTrap.h"
#include "pagedata/CCollectors.h"
#include "ui/CommandIds.h"
#include "windows/CMainFrame.h"

// Xlib's macros clash with the C++ toolkit headers: it comes after them.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace velvane::gui {
namespace {

// Every label text below widget, depth first.
void collectLabels(Gtk::Widget& widget, std::vector<std::string>& texts) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) texts.push_back(label->get_text());
    if (auto* textView = dynamic_cast<Gtk::TextView*>(&widget))
        texts.push_back(textView->get_buffer()->get_text());
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        for (Gtk::Widget* child : container->get_children()) collectLabels(*child, texts);
}

bool contains(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& text : texts)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

class ChromeGuiTest : public ::testing::Test {
  protected:
    ProgramFolder folder_;
};

TEST_F(ChromeGuiTest, AboutShowsNameVersionEngineAndLicence) {
    auto program = folder_.startProgram();
    CMainFrame& frame = *program->app().frame();
    ASSERT_TRUE(frame.commands().isEnabled(cmd::About));

    // The dialog runs modally; a timer reads it and closes it.
    std::vector<std::string> texts;
    bool seen = false;
    auto reader = Glib::signal_timeout().connect(
        [&] {
            for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
                auto* dialog = dynamic_cast<Gtk::Dialog*>(window);
                if (!dialog || dialog->get_name() != "about-dialog" || !dialog->get_visible())
                    continue;
                collectLabels(*dialog, texts);
                seen = true;
                dialog->response(Gtk::RESPONSE_OK);
                return false;
            }
            return true;
        },
        50);
    frame.onCommand(cmd::About);
    reader.disconnect();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(contains(texts, "VelvaneBrowser"));
    EXPECT_TRUE(contains(texts, std::string("Version ") + VELVANE_VERSION));
    EXPECT_TRUE(contains(texts, "Runs on WebKitGTK " + std::to_string(webkit_get_major_version())));
    EXPECT_TRUE(contains(texts, "MIT licence"));
    program->app().exitSequence(true);
}

TEST_F(ChromeGuiTest, FilteredItemCountShowsInTheStatusBar) {
    SettingsStore(folder_.settingsFile())
        .writeString("Settings", "StatusDispFormat", "filtered: J");
    auto program = folder_.startProgram();
    CMainFrame& frame = *program->app().frame();
    auto infoText = [&] {
        std::vector<std::string> texts;
        collectLabels(program->window().window(), texts);
        for (const std::string& text : texts)
            if (text.rfind("filtered: ", 0) == 0) return text;
        return std::string();
    };
    ASSERT_TRUE(waitUntil([&] { return infoText() == "filtered: 0"; })) << infoText();
    frame.collectors().countFilteredItem();
    frame.collectors().countFilteredItem();
    EXPECT_TRUE(waitUntil([&] { return infoText() == "filtered: 2"; })) << infoText();
    program->app().exitSequence(true);
}

TEST_F(ChromeGuiTest, ErrorAboutAWindowThatIsGoneDoesNotEndTheProgram) {
    auto program = folder_.startProgram();
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    const Window gone =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    const int before = XErrorTrap::ignoredCount();
    // A request for the destroyed window, as a late request from a closed tool window would be.
    XMapWindow(display, gone);
    XSync(display, False);
    EXPECT_EQ(XErrorTrap::ignoredCount(), before + 1);
    // Still running: work posted after the error runs, and the window is still there.
    bool turned = false;
    g_idle_add(
        +[](gpointer data) {
            *static_cast<bool*>(data) = true;
            return G_SOURCE_REMOVE;
        },
        &turned);
    EXPECT_TRUE(waitUntil([&] { return turned; }));
    EXPECT_TRUE(program->window().window().get_visible());
    program->app().exitSequence(true);
}

}  // namespace
}  // namespace velvane::gui
