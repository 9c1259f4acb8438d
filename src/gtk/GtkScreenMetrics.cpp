#include "gtk/GtkScreenMetrics.h"

#include <gdk/gdk.h>

namespace velvane {

namespace {
GdkMonitor* primaryMonitor() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return nullptr;
    if (GdkMonitor* primary = gdk_display_get_primary_monitor(display)) return primary;
    return gdk_display_get_n_monitors(display) > 0 ? gdk_display_get_monitor(display, 0) : nullptr;
}

Rect toRect(const GdkRectangle& r) {
    return Rect{r.x, r.y, r.width, r.height};
}
}  // namespace

Rect GtkScreenMetrics::screen() const {
    GdkMonitor* monitor = primaryMonitor();
    if (!monitor) return {};
    GdkRectangle r{};
    gdk_monitor_get_geometry(monitor, &r);
    return toRect(r);
}

Rect GtkScreenMetrics::workArea() const {
    GdkMonitor* monitor = primaryMonitor();
    if (!monitor) return {};
    GdkRectangle r{};
    gdk_monitor_get_workarea(monitor, &r);
    return toRect(r);
}

}  // namespace velvane
