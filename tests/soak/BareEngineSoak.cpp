/*
 * Soaks WebKit directly, without the program: it opens pages in bare web views in a GTK notebook
 * and counts views that are not yet finalised after each batch is destroyed. A home view loads
 * first and stays open; then each round waits until go becomes true (setOnEachInputLine is given
 * it to set), opens up to batch views, waits for them to load, destroys them, lets pending events
 * run and reports the counts with say. Output runs "ready", one "batch" line per round, then "end"
 * after one more go.
 */
#include "BareEngineSoak.h"

#include "SoakLoop.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace velvane {
namespace {

using soak::runUntil;
using soak::say;

// Raised for each destroyed view and lowered by its weak reference when the view is finalised, so
// a nonzero value after a batch counts views still held.
int viewsAlive = 0;

bool loaded(const std::vector<WebKitWebView*>& views) {
    for (WebKitWebView* view : views)
        if (webkit_web_view_is_loading(view)) return false;
    return true;
}

}  // namespace

int bareEngineLeakSoak(const std::string& address, int tabs, int batch) {
    // All views share this ephemeral context, so nothing is kept on disk between rounds.
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1024, 768);
    GtkWidget* notebook = gtk_notebook_new();
    gtk_container_add(GTK_CONTAINER(window), notebook);
    gtk_widget_show_all(window);
    const auto open = [&](const std::string& url) {
        auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
        gtk_notebook_append_page(GTK_NOTEBOOK(notebook), GTK_WIDGET(view), nullptr);
        gtk_widget_show(GTK_WIDGET(view));
        webkit_web_view_load_uri(view, url.c_str());
        return view;
    };
    // The home view stays open all run, so after each batch the notebook should be back to one
    // page.
    WebKitWebView* home = open(address + "?tab=home");
    runUntil([&] { return !webkit_web_view_is_loading(home); }, 30);
    bool go = false;
    soak::setOnEachInputLine(go);
    say("ready");
    // tabs is the total and batch the size of each round: tabs 10 with batch 4 gives rounds of 4,
    // 4 and 2.
    for (int opened = 0, round = 1; opened < tabs; ++round) {
        runUntil([&] { return go; }, 3600);
        go = false;
        std::vector<WebKitWebView*> views;
        for (; static_cast<int>(views.size()) < batch && opened < tabs; ++opened)
            views.push_back(open(address + "?tab=" + std::to_string(opened)));
        // false if the 300 s ran out; the views are destroyed either way.
        const bool allLoaded = runUntil([&] { return loaded(views); }, 300);
        for (WebKitWebView* view : views) {
            ++viewsAlive;
            // The weak reference is added before destroy, so a view finalised during destroy is
            // counted too.
            g_object_weak_ref(
                G_OBJECT(view), +[](gpointer, GObject*) { --viewsAlive; }, nullptr);
            gtk_widget_destroy(GTK_WIDGET(view));
        }
        // Drains pending events for up to 60 s so deferred finalisations happen before the count
        // is read.
        runUntil([] { return !g_main_context_pending(nullptr); }, 60);
        say("batch " + std::to_string(round) + (allLoaded ? " loaded" : " not-loaded") +
            " pages 1 windows " + std::to_string(gtk_notebook_get_n_pages(GTK_NOTEBOOK(notebook))) +
            " views-alive " + std::to_string(viewsAlive));
    }
    // Waits for one more input line before saying "end".
    runUntil([&] { return go; }, 3600);
    say("end");
    return 0;
}

}  // namespace velvane
