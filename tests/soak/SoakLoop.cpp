#include "SoakLoop.h"

#include <glib-unix.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

namespace velvane::soak {

void say(const std::string& line) {
    std::cout << line << std::endl;
}

bool runUntil(const std::function<bool()>& done, double seconds) {
    const gint64 end = g_get_monotonic_time() + static_cast<gint64>(seconds * 1e6);
    while (!done()) {
        if (g_get_monotonic_time() > end) return false;
        g_main_context_iteration(nullptr, FALSE);
        if (!g_main_context_pending(nullptr)) g_usleep(2000);
    }
    return true;
}

void setOnEachInputLine(bool& go) {
    g_unix_fd_add(
        0, G_IO_IN,
        +[](gint fd, GIOCondition, gpointer flag) {
            char buffer[64];
            if (::read(fd, buffer, sizeof buffer) <= 0) std::exit(0);
            *static_cast<bool*>(flag) = true;
            return gboolean{G_SOURCE_CONTINUE};
        },
        &go);
}

}  // namespace velvane::soak
