/*
 * Carries the web engine's downloads into CDownloads. The constructor listens for every download
 * the context starts and fills CDownloads' hooks, so the list can cancel, restart and open its
 * window through this object. onStarted takes a reference to each started download and enters it
 * in entries_ with id 0. When the download asks for its destination, a marked one is left to the
 * engine; any other gets an id and its ".part" path from CDownloads. The progress, failure and
 * finish signals then find that id in entries_, and "finished" drops the entry, the handlers and
 * the reference.
 */
#include "gtk/GtkDownloads.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtkmm/window.h>

#include "gtk/DownloadsWindow.h"
#include "platform/Guard.h"
#include "platform/Log.h"
#include "tools/CDownloads.h"

namespace velvane {
namespace {

// Key of the object data that markInternal sets; onDecideDestination only checks that it is
// present.
constexpr const char* kInternalMark = "velvane-internal-download";
// Progress reaches the list at most this often per download.
constexpr std::int64_t kReportMicros = 100000;

// Turns a C string that may be null into a std::string, empty for null, so callers need no check.
std::string text(const char* value) {
    return value ? std::string(value) : std::string();
}

}  // namespace

// The handler id is kept so the destructor can disconnect it. Each hook captures this, so they are
// valid only while this object lives, and the destructor empties them.
GtkDownloads::GtkDownloads(WebKitWebContext* context, CDownloads& downloads, Gtk::Window* parent)
    : context_(context), downloads_(downloads), parent_(parent) {
    startedHandler_ =
        g_signal_connect(context_, "download-started", G_CALLBACK(&GtkDownloads::onStarted), this);
    // Empty when GLib knows no download folder.
    downloads_.hooks.desktopFolder = [] {
        const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
        return folder ? std::string(folder) : std::string();
    };
    // A cancel for an id with no engine download (none given yet, or already ended) does nothing.
    downloads_.hooks.cancel = [this](int id) {
        if (WebKitDownload* download = downloadOf(id)) webkit_download_cancel(download);
    };
    // Because it goes through the context, the new download reaches onStarted like any page
    // download and gets an entry of its own.
    downloads_.hooks.restart = [this](const std::string& url) {
        WebKitDownload* download = webkit_web_context_download_uri(context_, url.c_str());
        // The context reported it as started; the reference returned here is ours to drop.
        if (download) g_object_unref(download);
    };
    downloads_.hooks.showWindow = [this] { showWindow(); };
}

// The context handler goes first so that no new entry arrives. The hooks are emptied so CDownloads
// cannot call into this object. Each download still in the map loses its handlers and the
// reference that onStarted took.
GtkDownloads::~GtkDownloads() {
    g_signal_handler_disconnect(context_, startedHandler_);
    downloads_.hooks = {};
    for (auto& [download, entry] : entries_) {
        g_signal_handlers_disconnect_by_data(download, this);
        g_object_unref(download);
    }
}

// The mark must be in place before the download asks for its destination, since
// onDecideDestination is the only place it is checked.
void GtkDownloads::markInternal(WebKitDownload* download) {
    g_object_set_data(G_OBJECT(download), kInternalMark, GINT_TO_POINTER(1));
}

// Every download the context starts is entered here, marked or not.
void GtkDownloads::onStarted(WebKitWebContext*, WebKitDownload* download, gpointer self) {
    auto* downloads = static_cast<GtkDownloads*>(self);
    guard("GtkDownloads::onStarted", [&] {
        // Whether it is one of ours is known only when it asks for its file: the mark is set
        // right after the program starts it.
        downloads->entries_[download] = Entry{};
        // This reference keeps the download alive while it is in entries_; onFinished or the
        // destructor drops it.
        g_object_ref(download);
        g_signal_connect(download, "decide-destination",
                         G_CALLBACK(&GtkDownloads::onDecideDestination), self);
        g_signal_connect(download, "received-data", G_CALLBACK(&GtkDownloads::onReceived), self);
        g_signal_connect(download, "failed", G_CALLBACK(&GtkDownloads::onFailed), self);
        g_signal_connect(download, "finished", G_CALLBACK(&GtkDownloads::onFinished), self);
    });
}

// Returns TRUE because this handler sets the destination itself. For a marked download it returns
// FALSE and does nothing, leaving the choice to the engine's default handling.
gboolean GtkDownloads::onDecideDestination(WebKitDownload* download, gchar* suggested,
                                           gpointer self) {
    auto* downloads = static_cast<GtkDownloads*>(self);
    if (g_object_get_data(G_OBJECT(download), kInternalMark)) return FALSE;
    guard("GtkDownloads::onDecideDestination", [&] {
        const std::string url =
            text(webkit_uri_request_get_uri(webkit_download_get_request(download)));
        // begin returns no id when CDownloads refuses the download. Cancelling it then leaves its
        // entry at id 0, so onFailed and report skip it and onFinished only removes it.
        const auto id = downloads->downloads_.begin(url, text(suggested));
        // Told only now: a view destroyed before its download has started takes the download
        // with it; from here on the download goes on without the view.
        if (WebKitWebView* view = webkit_download_get_web_view(download);
            view && downloads->pageBecameDownload)
            downloads->pageBecameDownload(view);
        if (!id) {
            webkit_download_cancel(download);
            return;
        }
        downloads->entries_[download].id = *id;
        // The engine writes straight into the item's ".part" path, handed over as a file URI.
        const std::string part = downloads->downloads_.list().find(*id)->partPath();
        gchar* uri = g_filename_to_uri(part.c_str(), nullptr, nullptr);
        // The ".part" file was created empty to hold the name; the engine writes over it.
        webkit_download_set_allow_overwrite(download, TRUE);
        if (uri) webkit_download_set_destination(download, uri);
        g_free(uri);
        // A path that cannot be turned into a URI stops the download.
        if (!uri) webkit_download_cancel(download);
    });
    return TRUE;
}

// Passes the received and expected byte counts to CDownloads, throttled per download unless always
// is set. Entries are 0 µs at first, so the first report always goes. Example: after a report at
// t, one at t+50000 is skipped and one at t+100000 goes through.
void GtkDownloads::report(WebKitDownload* download, bool always) {
    auto found = entries_.find(download);
    if (found == entries_.end() || found->second.id == 0) return;
    const std::int64_t now = g_get_monotonic_time();
    if (!always && now - found->second.lastReport < kReportMicros) return;
    found->second.lastReport = now;
    // -1 means the size is unknown: either no response yet or a content length of 0.
    std::int64_t total = -1;
    if (WebKitURIResponse* response = webkit_download_get_response(download))
        if (const guint64 length = webkit_uri_response_get_content_length(response); length > 0)
            total = static_cast<std::int64_t>(length);
    downloads_.progress(
        found->second.id,
        static_cast<std::int64_t>(webkit_download_get_received_data_length(download)), total);
}

void GtkDownloads::onReceived(WebKitDownload* download, guint64, gpointer self) {
    guard("GtkDownloads::onReceived",
          [&] { static_cast<GtkDownloads*>(self)->report(download, false); });
}

// A cancel by the user is passed on as cancelled and is not logged; any other error is logged
// first. The entry stays, because "finished" follows and removes it.
void GtkDownloads::onFailed(WebKitDownload* download, GError* error, gpointer self) {
    auto* downloads = static_cast<GtkDownloads*>(self);
    guard("GtkDownloads::onFailed", [&] {
        const auto found = downloads->entries_.find(download);
        if (found == downloads->entries_.end() || found->second.id == 0) return;
        const bool cancelled = error && g_error_matches(error, WEBKIT_DOWNLOAD_ERROR,
                                                        WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
        if (!cancelled) Log::warning("GtkDownloads", error ? error->message : "download failed");
        downloads->downloads_.failed(found->second.id, cancelled);
    });
}

void GtkDownloads::onFinished(WebKitDownload* download, gpointer self) {
    auto* downloads = static_cast<GtkDownloads*>(self);
    guard("GtkDownloads::onFinished", [&] {
        const auto found = downloads->entries_.find(download);
        if (found == downloads->entries_.end()) return;
        const int id = found->second.id;
        // "finished" follows "failed" too; a failed download has ended already and stays so.
        if (id != 0) {
            downloads->report(download, true);
            downloads->downloads_.finished(id);
            // finished has just been recorded, so this deletes the part file only if the list does
            // not hold the item as Finished.
            downloads->removeLeftover(id);
        }
        // This runs for id-0 entries too, so a refused download also loses its handlers and
        // reference here.
        downloads->entries_.erase(download);
        g_signal_handlers_disconnect_by_data(download, self);
        g_object_unref(download);
    });
}

// Deletes the ".part" file of an item that did not end as Finished.
void GtkDownloads::removeLeftover(int id) {
    const DownloadItem* item = downloads_.list().find(id);
    if (!item || item->state == DownloadState::Finished) return;
    // The engine may have written more after a cancel: the file goes again, unless a new
    // download holds the same name by now.
    for (const DownloadItem& other : downloads_.list().items())
        if (other.state == DownloadState::Running && other.path == item->path) return;
    g_unlink(item->partPath().c_str());
}

// Linear search over the downloads not yet ended; returns nullptr when none carries the id.
WebKitDownload* GtkDownloads::downloadOf(int id) const {
    for (const auto& [download, entry] : entries_)
        if (entry.id == id) return download;
    return nullptr;
}

// The window is made on the first request and kept, then brought to the front each time.
void GtkDownloads::showWindow() {
    if (!window_) window_ = std::make_unique<DownloadsWindow>(downloads_, parent_);
    window_->present();
}

}  // namespace velvane
