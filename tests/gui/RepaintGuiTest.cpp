// The page comes back after menus of the menu bar covered it: the program as a user starts it,
// under a real window manager (without one the X server keeps covered contents itself and a
// missing repaint never shows), read back from the screen.
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <glibmm/spawn.h>

#include <sstream>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "ProgramProcess.h"

namespace velvane::gui {
namespace {

// openbox on the test display for as long as the object lives.
class WindowManager {
  public:
    WindowManager() {
        Glib::spawn_async("", std::vector<std::string>{"openbox", "--sm-disable"},
                          Glib::SPAWN_SEARCH_PATH | Glib::SPAWN_DO_NOT_REAP_CHILD,
                          Glib::SlotSpawnChildSetup(), &pid_);
    }
    ~WindowManager() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

  private:
    GPid pid_{};
};

// A window manager announces itself with this root property once it manages windows.
bool windowManagerRunning() {
    GdkAtom check = gdk_atom_intern_static_string("_NET_SUPPORTING_WM_CHECK");
    GdkAtom type{};
    gint format = 0;
    gint length = 0;
    guchar* data = nullptr;
    const bool found = gdk_property_get(gdk_get_default_root_window(), check, GDK_NONE, 0, 1, FALSE,
                                        &type, &format, &length, &data) &&
                       length > 0;
    g_free(data);
    return found;
}

// xdotool's output, or nothing when it failed.
std::string xdotool(const std::string& arguments) {
    std::string output;
    int status = 0;
    Glib::spawn_command_line_sync("xdotool " + arguments, &output, nullptr, &status);
    return status == 0 ? output : std::string();
}

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

ScreenRect windowGeometry(const std::string& window) {
    std::istringstream shell(xdotool("getwindowgeometry --shell " + window));
    ScreenRect rect;
    for (std::string line; std::getline(shell, line);) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = line.substr(0, equals);
        const int value = std::atoi(line.c_str() + equals + 1);
        if (name == "X") rect.x = value;
        if (name == "Y") rect.y = value;
        if (name == "WIDTH") rect.width = value;
        if (name == "HEIGHT") rect.height = value;
    }
    return rect;
}

std::vector<guchar> capture(const ScreenRect& area) {
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.x, area.y,
                                                 area.width, area.height);
    if (!shot) return {};
    const guchar* pixels = gdk_pixbuf_read_pixels(shot);
    std::vector<guchar> copy(pixels, pixels + gdk_pixbuf_get_byte_length(shot));
    g_object_unref(shot);
    return copy;
}

bool hasDarkText(const std::vector<guchar>& pixels) {
    int dark = 0;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        if (pixels[i] < 60 && pixels[i + 1] < 60 && pixels[i + 2] < 60) ++dark;
    }
    return dark > 500;
}

TEST(RepaintGuiTest, APageWindowThatDoesNotFillThePageAreaRepaintsWhatMenusCovered) {
    WindowManager openbox;
    ASSERT_TRUE(waitUntil(&windowManagerRunning)) << "openbox did not start";

    LoopbackServer server;
    std::string text;
    for (int i = 0; i < 12; ++i) text += "<p>Lorem ipsum dolor sit amet, consectetur.</p>";
    server.serveHtml("/covered", "Covered", "<h1>Covered</h1>" + text);
    ProgramFolder folder;
    folder.setSetting("PageMax", 0);  // restored page windows: they do not fill the page area
    ProgramProcess program(folder, {server.url("/covered")});

    std::string window;
    ASSERT_TRUE(waitUntil([&] {
        std::istringstream found(
            xdotool("search --onlyvisible --name \"Covered - VelvaneBrowser\""));
        return static_cast<bool>(found >> window);
    })) << "the main window never showed the page";
    // A resize from outside, as when the user drags the frame, is what left the engine's
    // renderer without contents to redraw from.
    xdotool("windowsize " + window + " 900 700");
    xdotool("windowactivate " + window);
    ASSERT_TRUE(waitUntil([&] {
        const ScreenRect rect = windowGeometry(window);
        return rect.width == 900 && rect.height == 700;
    }));

    // The left part of the page area, below the bars, where the page window stands.
    const ScreenRect frame = windowGeometry(window);
    const ScreenRect page{frame.x + 10, frame.y + 100, 450, 300};
    std::vector<guchar> before;
    ASSERT_TRUE(waitUntil([&] {
        auto shot = capture(page);
        const bool settled = hasDarkText(shot) && shot == before;
        before = std::move(shot);
        return settled;
    })) << "the page never showed steadily";

    // The first menu by its mnemonic, then the next ones along the menu bar, in rounds. The
    // engine's renderer lost its contents only once the page had been idle for a few seconds,
    // and nothing outside the engine shows when that happens; so the rounds go on over a span
    // of idle time, each one starting from a page that showed again.
    const auto settled = std::chrono::steady_clock::now();
    constexpr auto idleSpan = 12s;
    for (int round = 1; round <= 2 || std::chrono::steady_clock::now() - settled < idleSpan;
         ++round) {
        xdotool("key alt+f");
        ASSERT_TRUE(waitUntil([&] { return capture(page) != before; })) << "no menu opened";
        for (int next = 0; next < 4; ++next) {
            const auto shown = capture(page);
            xdotool("key Right");
            ASSERT_TRUE(waitUntil([&] { return capture(page) != shown; })) << "menu " << next + 2;
        }
        xdotool("key Escape");
        ASSERT_TRUE(waitUntil([&] { return capture(page) == before; }, 5s))
            << "round " << round << ": a block where a menu stood stays unpainted";
    }
}

}  // namespace
}  // namespace velvane::gui
