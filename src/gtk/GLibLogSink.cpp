#include "gtk/GLibLogSink.h"

#include <glib.h>

#include <string>

namespace velvane {

void GLibLogSink::write(LogLevel level, std::string_view where, std::string_view what) {
    const std::string place(where);
    const std::string message(what);
    // Failures a handler survived are information for whoever looks into a fault, not warnings
    // that every user would see on the terminal.
    const GLogLevelFlags flags = level == LogLevel::Debug ? G_LOG_LEVEL_DEBUG : G_LOG_LEVEL_INFO;
    const GLogField fields[] = {
        {"GLIB_DOMAIN", "velvane", -1},
        {"PRIORITY", level == LogLevel::Debug ? "7" : "6", -1},
        {"CODE_FUNC", place.c_str(), -1},
        {"MESSAGE", message.c_str(), -1},
    };
    g_log_structured_array(flags, fields, G_N_ELEMENTS(fields));
}

}  // namespace velvane
