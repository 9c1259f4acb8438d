/*
 * Helpers that let the soak driver wait on the GLib main loop without blocking it. `say` writes
 * one line to standard output. `runUntil` iterates the default context until a predicate holds or
 * its own timeout source sets a flag. `setOnEachInputLine` keeps a standard-input watch that
 * raises the caller's `go` flag, so that `bool` must outlive the loop.
 */
#include "SoakLoop.h"

#include <glib-unix.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

namespace velvane::soak {

void say(const std::string& line) {
    // `std::endl` flushes, so the script reads each line as soon as it is said.
    std::cout << line << std::endl;
}

bool runUntil(const std::function<bool()>& done, double seconds) {
    // Each pass blocks until the loop has something to do; the deadline is one more such thing.
    bool late = false;
    const guint deadline = g_timeout_add(
        static_cast<guint>(seconds * 1000),
        +[](gpointer flag) {
            *static_cast<bool*>(flag) = true;
            return gboolean{G_SOURCE_REMOVE};
        },
        &late);
    while (!done() && !late) g_main_context_iteration(nullptr, TRUE);
    // Once fired, the timeout already removed itself by returning `G_SOURCE_REMOVE`.
    if (!late) g_source_remove(deadline);
    return done();
}

void setOnEachInputLine(bool& go) {
    g_unix_fd_add(
        0, G_IO_IN,
        +[](gint fd, GIOCondition, gpointer flag) {
            char buffer[64];
            // A read of zero means the script closed standard input, so the process ends.
            if (::read(fd, buffer, sizeof buffer) <= 0) std::exit(0);
            *static_cast<bool*>(flag) = true;
            return gboolean{G_SOURCE_CONTINUE};
        },
        &go);
}

}  // namespace velvane::soak
