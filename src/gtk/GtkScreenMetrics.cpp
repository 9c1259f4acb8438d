/*
 * Reads the primary monitor's full and work-area rectangles and the desktop font's line height
 * from GDK and Pango. Both rectangle queries share one monitor lookup that falls back to the first
 * monitor. Each query returns a default (an empty Rect, or 17 pixels) when no display or monitor
 * exists, or when the measured height is not positive.
 */
#include "gtk/GtkScreenMetrics.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>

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

int GtkScreenMetrics::menuLineHeight() const {
    constexpr int kFallback = 17;
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen) return kFallback;
    gchar* fontName = nullptr;
    // When GTK settings give no font name, the description falls back to "Sans 10"; the settings
    // string is freed right after being parsed.
    g_object_get(gtk_settings_get_default(), "gtk-font-name", &fontName, nullptr);
    PangoFontDescription* font =
        pango_font_description_from_string(fontName ? fontName : "Sans 10");
    g_free(fontName);
    PangoContext* context = gdk_pango_context_get_for_screen(screen);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
    // Pango metrics count PANGO_SCALE (1024) units per pixel, so an ascent of 10240 plus a descent
    // of 3072 gives 13 pixels, with any remainder truncated.
    const int height =
        (pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) /
        PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    g_object_unref(context);
    pango_font_description_free(font);
    return height > 0 ? height : kFallback;
}

}  // namespace velvane
