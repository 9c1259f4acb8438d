#pragma once
#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace Gtk {
class Window;
}

namespace velvane {

class CDownloads;
class DownloadsWindow;

// The engine's downloads carried into the browser's own list: each download the engine starts
// for a page (not the program's own fetches) gets its file from CDownloads, reports its progress
// and its end there, and is cancelled or started again from there. Owns the Downloads window.
class GtkDownloads {
  public:
    GtkDownloads(WebKitWebContext* context, CDownloads& downloads, Gtk::Window* parent);
    ~GtkDownloads();
    GtkDownloads(const GtkDownloads&) = delete;
    GtkDownloads& operator=(const GtkDownloads&) = delete;

    // Marks a download the program started for itself: it stays out of the list.
    static void markInternal(WebKitDownload* download);

    // A page's load became a download of the list: the view it came from. The download, once
    // it asks for its file, goes on when that view is destroyed.
    std::function<void(WebKitWebView* view)> pageBecameDownload;

    // The window, once shown.
    DownloadsWindow* window() { return window_.get(); }
    // The engine's downloads not ended yet.
    int engineDownloads() const { return static_cast<int>(entries_.size()); }

  private:
    static void onStarted(WebKitWebContext* context, WebKitDownload* download, gpointer self);
    static gboolean onDecideDestination(WebKitDownload* download, gchar* suggested, gpointer self);
    static void onReceived(WebKitDownload* download, guint64 length, gpointer self);
    static void onFailed(WebKitDownload* download, GError* error, gpointer self);
    static void onFinished(WebKitDownload* download, gpointer self);

    void showWindow();
    void report(WebKitDownload* download, bool always);
    WebKitDownload* downloadOf(int id) const;
    void removeLeftover(int id);

    struct Entry {
        int id = 0;
        std::int64_t lastReport = 0;  // monotonic microseconds
    };

    WebKitWebContext* context_;
    CDownloads& downloads_;
    Gtk::Window* parent_;
    gulong startedHandler_ = 0;
    // Every download seen, with a reference held until it ends; id 0 until it has a file.
    std::map<WebKitDownload*, Entry> entries_;
    std::unique_ptr<DownloadsWindow> window_;
};

}  // namespace velvane
