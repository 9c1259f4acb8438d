#include "gtk/DownloadViewKeeper.h"

namespace velvane {
namespace {

constexpr const char* kRunning = "velvane-running-downloads";
constexpr const char* kReleased = "velvane-released-view";

}  // namespace

int DownloadViewKeeper::running(WebKitWebView* view) {
    return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(view), kRunning));
}

void DownloadViewKeeper::downloadStarted(WebKitWebView* view) {
    g_object_set_data(G_OBJECT(view), kRunning, GINT_TO_POINTER(running(view) + 1));
}

void DownloadViewKeeper::downloadEnded(WebKitWebView* view, Destroy when) {
    const int left = running(view) - 1;
    g_object_set_data(G_OBJECT(view), kRunning, GINT_TO_POINTER(left > 0 ? left : 0));
    if (left > 0 || !g_object_get_data(G_OBJECT(view), kReleased)) return;
    g_object_set_data(G_OBJECT(view), kReleased, nullptr);
    if (when == Destroy::Now) {
        destroy(view);
        return;
    }
    // Not from inside the download's own signal: the engine is still reporting through it.
    g_idle_add(
        [](gpointer data) {
            destroy(WEBKIT_WEB_VIEW(data));
            return G_SOURCE_REMOVE;
        },
        view);
}

void DownloadViewKeeper::release(WebKitWebView* view) {
    if (running(view) == 0) {
        destroy(view);
        return;
    }
    GtkWidget* widget = GTK_WIDGET(view);
    if (GtkWidget* parent = gtk_widget_get_parent(widget))
        gtk_container_remove(GTK_CONTAINER(parent), widget);
    g_object_set_data(G_OBJECT(view), kReleased, GINT_TO_POINTER(1));
    // Nobody sees the page any more: it stops running (and sounding); its downloads go on.
    webkit_web_view_load_uri(view, "about:blank");
}

void DownloadViewKeeper::destroy(WebKitWebView* view) {
    gtk_widget_destroy(GTK_WIDGET(view));
    g_object_unref(view);
}

}  // namespace velvane
