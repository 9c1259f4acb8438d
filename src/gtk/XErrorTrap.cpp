/*
 * Installs an Xlib error handler in front of whichever one was set before. It swallows BadWindow,
 * BadDrawable and BadPixmap errors whose resource id is not a live GDK window, logs them at debug
 * level and counts them. Every other error is passed on to the earlier handler. install() needs
 * GDK's default display to already exist, because it returns without setting its flag when that
 * display is absent or not X11.
 */
#include "gtk/XErrorTrap.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <atomic>
#include <cstdio>

#include "platform/Log.h"

namespace velvane {
namespace {

XErrorHandler previousHandler = nullptr;
// Atomic so that ignoredCount() reads a whole value even when it runs on another thread than the
// handler.
std::atomic<int> ignoredErrors{0};

bool aboutMissingResource(const XErrorEvent& error) {
    return error.error_code == BadWindow || error.error_code == BadDrawable ||
           error.error_code == BadPixmap;
}

// Whether the window is still one the toolkit holds for us.
bool ownedWindow(Display* display, XID resource) {
    GdkDisplay* gdkDisplay = gdk_x11_lookup_xdisplay(display);
    if (!gdkDisplay) return false;
    GdkWindow* window = gdk_x11_window_lookup_for_display(gdkDisplay, resource);
    return window && !gdk_window_is_destroyed(window);
}

// The ownership lookup runs only for the three missing-resource codes, so other errors never pay
// for it.
int onXError(Display* display, XErrorEvent* error) {
    if (error && aboutMissingResource(*error) && !ownedWindow(display, error->resourceid)) {
        char text[80] = {};
        XGetErrorText(display, error->error_code, text, sizeof text - 1);
        char line[200] = {};
        std::snprintf(line, sizeof line,
                      "ignored: %s (request %d.%d) for window 0x%lx, which no longer exists", text,
                      error->request_code, error->minor_code, error->resourceid);
        Log::debug("X error", line);
        ++ignoredErrors;
        return 0;
    }
    // Anything not swallowed gets the same treatment it had before install().
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void XErrorTrap::install() {
    static bool installed = false;
    // The flag is set only after the display check, so an early call with no X11 display can be
    // repeated later and still install.
    if (installed) return;
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return;
    installed = true;
    previousHandler = XSetErrorHandler(onXError);
}

int XErrorTrap::ignoredCount() {
    return ignoredErrors.load();
}

}  // namespace velvane
