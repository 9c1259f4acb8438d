/*
 * Keeps a reference to each resource the view starts loading, keyed by its address, and drops them
 * all when a new load starts or the object is destroyed. fetch reads the main resource or a kept
 * one through the engine's asynchronous data call; any other address is downloaded through the
 * view into a new temporary file, which is read back, removed and answered once. The state of each
 * request travels as a heap record owned by its callbacks. The shared cancellable and the life_
 * token keep answers from reaching the caller once this object is gone.
 */
#include "gtk/WebKitPageResources.h"

#include <glib/gstdio.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "gtk/GtkDownloads.h"
#include "platform/Guard.h"
#include "platform/Log.h"

namespace velvane {
namespace {

// Carries the caller's callback across the asynchronous read; dataReady owns and frees it.
struct PendingData {
    ResourceCallback done;
};

void dataReady(GObject* source, GAsyncResult* result, gpointer data) {
    // Taken before the guard so the record is freed on every path.
    std::unique_ptr<PendingData> pending(static_cast<PendingData*>(data));
    guard("WebKitPageResources dataReady", [&] {
        GError* error = nullptr;
        gsize length = 0;
        guchar* bytes = webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(source), result,
                                                            &length, &error);
        // The read is cancelled when the destructor cancels cancellable_.
        const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        if (error) g_error_free(error);
        std::string content;
        // Null bytes mean failure; non-null bytes with length 0 count as success with empty
        // content.
        if (bytes) content.assign(reinterpret_cast<const char*>(bytes), length);
        g_free(bytes);
        // A cancelled read belongs to a page that is gone.
        if (!cancelled) pending->done(bytes != nullptr, std::move(content));
    });
}

// One download of an address into a file of our own, read back and removed when it ends.
struct PendingDownload {
    std::string path;
    ResourceCallback done;
    // A weak copy of the owner's life_; it expires once the owner is destroyed.
    std::weak_ptr<int> life;
    bool answered = false;

    void answer(bool ok) {
        // "failed" and then "finished" both call answer; this flag keeps the first verdict and the
        // single callback.
        if (answered) return;
        answered = true;
        std::string content;
        if (ok) {
            std::ifstream in(path, std::ios::binary);
            content.assign(std::istreambuf_iterator<char>(in), {});
            // Reading to the end leaves eof set, so a stream at eof counts as a good read.
            ok = static_cast<bool>(in) || in.eof();
        }
        // The file is removed whatever the outcome, even when nobody is left to answer.
        g_remove(path.c_str());
        if (!life.expired()) done(ok, std::move(content));
    }
};

// Returning TRUE tells the engine the destination has been decided.
gboolean decideDestination(WebKitDownload* download, gchar*, gpointer data) {
    auto* pending = static_cast<PendingDownload*>(data);
    guard("WebKitPageResources decideDestination", [&] {
        gchar* uri = g_filename_to_uri(pending->path.c_str(), nullptr, nullptr);
        if (uri) webkit_download_set_destination(download, uri);
        // Overwriting must be allowed because g_file_open_tmp has already created the file.
        webkit_download_set_allow_overwrite(download, TRUE);
        g_free(uri);
    });
    return TRUE;
}

void downloadFinished(WebKitDownload* download, gpointer data) {
    // After a failure this call is ignored, since answer already ran with false.
    guard("WebKitPageResources downloadFinished",
          [&] { static_cast<PendingDownload*>(data)->answer(true); });
    // The reference taken when the download started; "finished" comes after a failure too.
    g_object_unref(download);
}

void downloadFailed(WebKitDownload*, GError* error, gpointer data) {
    guard("WebKitPageResources downloadFailed", [&] {
        Log::warning("WebKitPageResources", error ? error->message : "download failed");
        static_cast<PendingDownload*>(data)->answer(false);
    });
}

// Destroy notify of the "finished" connection: the record is freed only when that handler is
// disconnected, after every signal that uses it.
void freeDownload(gpointer data, GClosure*) {
    delete static_cast<PendingDownload*>(data);
}

}  // namespace

WebKitPageResources::WebKitPageResources(WebKitWebView* view)
    : view_(view), cancellable_(g_cancellable_new()) {
    g_signal_connect(view_, "resource-load-started", G_CALLBACK(&onResourceLoadStarted), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(&onLoadChanged), this);
}

WebKitPageResources::~WebKitPageResources() {
    g_signal_handlers_disconnect_by_data(view_, this);
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
    forget();
}

void WebKitPageResources::forget() {
    // Each stored pointer holds the one reference taken in onResourceLoadStarted.
    for (auto& [url, resource] : resources_) g_object_unref(resource);
    resources_.clear();
}

void WebKitPageResources::onResourceLoadStarted(WebKitWebView*, WebKitWebResource* resource,
                                                WebKitURIRequest*, gpointer self) {
    guard("WebKitPageResources::onResourceLoadStarted", [&] {
        auto* resources = static_cast<WebKitPageResources*>(self);
        const gchar* uri = webkit_web_resource_get_uri(resource);
        if (!uri) return;
        // operator[] makes an empty slot for a new address; a repeated address releases the old
        // resource before keeping the new one.
        auto& slot = resources->resources_[uri];
        if (slot) g_object_unref(slot);
        slot = WEBKIT_WEB_RESOURCE(g_object_ref(resource));
    });
}

void WebKitPageResources::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    // A new document keeps only what it loads itself.
    if (event == WEBKIT_LOAD_STARTED)
        guard("WebKitPageResources::onLoadChanged",
              [&] { static_cast<WebKitPageResources*>(self)->forget(); });
}

void WebKitPageResources::fetch(const std::string& url, ResourceCallback done) {
    WebKitWebResource* resource = nullptr;
    WebKitWebResource* main = webkit_web_view_get_main_resource(view_);
    const gchar* mainUri = main ? webkit_web_resource_get_uri(main) : nullptr;
    // The main resource matches only on the exact same address string.
    if (mainUri && url == mainUri) {
        resource = main;
    } else if (const auto found = resources_.find(url); found != resources_.end()) {
        resource = found->second;
    }
    if (resource) {
        webkit_web_resource_get_data(resource, cancellable_, &dataReady,
                                     new PendingData{std::move(done)});
        return;
    }
    download(url, std::move(done));
}

void WebKitPageResources::download(const std::string& url, ResourceCallback done) {
    gchar* path = nullptr;
    const gint file = g_file_open_tmp("velvane-fetch-XXXXXX", &path, nullptr);
    // On failure done runs at once, before fetch returns, with failure and empty content.
    if (file < 0) {
        done(false, {});
        return;
    }
    // Only the path is needed; the engine writes the file through its own destination URI.
    close(file);
    auto* pending = new PendingDownload{path, std::move(done), life_};
    g_free(path);
    // The reference returned here is released in downloadFinished.
    WebKitDownload* download = webkit_web_view_download_uri(view_, url.c_str());
    // The program's own fetch: it stays out of the user's downloads.
    GtkDownloads::markInternal(download);
    g_signal_connect(download, "decide-destination", G_CALLBACK(&decideDestination), pending);
    g_signal_connect(download, "failed", G_CALLBACK(&downloadFailed), pending);
    g_signal_connect_data(download, "finished", G_CALLBACK(&downloadFinished), pending,
                          &freeDownload, GConnectFlags(0));
}

}  // namespace velvane
