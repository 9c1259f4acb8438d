/*
 * Runs one filter-list fetch as a download of the engine's context and reports its outcome once
 * through the caller's callback. fetch() allocates a Fetch record, and the download's signal
 * handlers and timer all reach it through the same pointer. The decide-destination handler points
 * the download at the requested file. The received-data handler and the optional timer cancel it
 * through refuse(). The failed and finished handlers hand the result to answer(). A refusal is
 * stored before cancelling, so the failure that follows is reported with that reason rather than
 * as a plain failure.
 */
#include "gtk/WebKitListFetcher.h"

#include <glib/gstdio.h>

#include <optional>
#include <string>

#include "gtk/GtkDownloads.h"
#include "platform/Guard.h"
#include "platform/Log.h"

namespace velvane {
namespace {

// State of one running download, shared by every handler below and by the timer.
struct Fetch {
    ListFetchRequest request;
    std::function<void(ListFetchResult)> done;
    // Expires when the fetcher is destroyed; answer() then skips the callback.
    std::weak_ptr<int> life;
    WebKitDownload* download = nullptr;
    // GLib source id of the pending timer, 0 when there is none.
    guint timeout = 0;
    std::optional<ListFetchOutcome> refusal;  // why the program cancelled it (too big, too slow)
    bool answered = false;

    // Runs at most once, because both failed and finished arrive for one failing download and only
    // the first result counts.
    void answer(ListFetchResult result) {
        if (answered) return;
        answered = true;
        if (timeout) g_source_remove(timeout);
        timeout = 0;
        // Any outcome but success deletes the partial file, so no truncated list stays at the
        // destination.
        if (!result.ok()) g_remove(request.destination.c_str());
        if (!life.expired()) done(std::move(result));
    }
    // Only the first reason is kept, and nothing is cancelled once answered; the cancel makes the
    // download fail, and failed() then reports the stored reason.
    void refuse(ListFetchOutcome why) {
        if (refusal || answered) return;
        refusal = why;
        webkit_download_cancel(download);
    }
};

gboolean decideDestination(WebKitDownload* download, gchar*, gpointer data) {
    auto* fetch = static_cast<Fetch*>(data);
    guard("WebKitListFetcher decideDestination", [&] {
        gchar* uri = g_filename_to_uri(fetch->request.destination.c_str(), nullptr, nullptr);
        if (uri) webkit_download_set_destination(download, uri);
        // Overwrite is allowed so a later fetch to the same destination replaces the earlier file.
        webkit_download_set_allow_overwrite(download, TRUE);
        g_free(uri);
        // Without a file URI the download has no place to go, so it is cancelled as CannotName.
        if (!uri) fetch->refuse(ListFetchOutcome::CannotName);
    });
    // TRUE marks the destination as decided.
    return TRUE;
}

void receivedData(WebKitDownload* download, guint64, gpointer data) {
    auto* fetch = static_cast<Fetch*>(data);
    guard("WebKitListFetcher receivedData", [&] {
        // Checked on every chunk: with maxBytes 1000, the chunk that brings the total to 1001
        // cancels the download as TooLarge.
        if (webkit_download_get_received_data_length(download) > fetch->request.maxBytes)
            fetch->refuse(ListFetchOutcome::TooLarge);
    });
}

void failed(WebKitDownload*, GError* error, gpointer data) {
    auto* fetch = static_cast<Fetch*>(data);
    guard("WebKitListFetcher failed", [&] {
        const std::string message = error && error->message ? error->message : "";
        Log::warning("WebKitListFetcher", fetch->request.address + ": " + message);
        // A stored refusal such as TooLarge or TimedOut replaces the generic Failed outcome; the
        // engine's message is kept as the detail.
        fetch->answer({fetch->refusal.value_or(ListFetchOutcome::Failed), message});
    });
}

void finished(WebKitDownload* download, gpointer data) {
    auto* fetch = static_cast<Fetch*>(data);
    guard("WebKitListFetcher finished", [&] {
        // "finished" follows "failed" too; then the answer was given.
        WebKitURIResponse* response = webkit_download_get_response(download);
        // With no response the status is 0 and the download counts as fetched; 200 to 299 also
        // count as fetched, while 404 becomes HttpStatus with detail "404".
        const guint status = response ? webkit_uri_response_get_status_code(response) : 0;
        if (status != 0 && (status < 200 || status > 299))
            fetch->answer({ListFetchOutcome::HttpStatus, std::to_string(status)});
        else
            fetch->answer({ListFetchOutcome::Fetched, {}});
    });
    // Releases the download's reference outside the guard, so the release happens even when the
    // handler body throws.
    g_object_unref(download);
}

gboolean timedOut(gpointer data) {
    auto* fetch = static_cast<Fetch*>(data);
    // Zeroed first: returning G_SOURCE_REMOVE removes the source itself, so answer() must not
    // remove it again.
    fetch->timeout = 0;
    guard("WebKitListFetcher timedOut", [&] { fetch->refuse(ListFetchOutcome::TimedOut); });
    return G_SOURCE_REMOVE;
}

void freeFetch(gpointer data, GClosure*) {
    delete static_cast<Fetch*>(data);
}

}  // namespace

void WebKitListFetcher::fetch(const ListFetchRequest& request,
                              std::function<void(ListFetchResult)> done) {
    WebKitDownload* download = webkit_web_context_download_uri(context_, request.address.c_str());
    if (!download) {
        // No download could start, so the callback runs at once, before fetch returns.
        done({ListFetchOutcome::NotStarted, {}});
        return;
    }
    // The program's own fetch: it stays out of the user's downloads.
    GtkDownloads::markInternal(download);
    auto* fetch = new Fetch{request, std::move(done), life_, download};
    g_signal_connect(download, "decide-destination", G_CALLBACK(&decideDestination), fetch);
    g_signal_connect(download, "received-data", G_CALLBACK(&receivedData), fetch);
    g_signal_connect(download, "failed", G_CALLBACK(&failed), fetch);
    // Only this connection carries freeFetch, so the Fetch is deleted exactly once, when this
    // handler goes away with the download.
    g_signal_connect_data(download, "finished", G_CALLBACK(&finished), fetch, &freeFetch,
                          GConnectFlags(0));
    // A timeout of zero or less means no time limit.
    if (request.timeoutSeconds > 0)
        fetch->timeout =
            g_timeout_add_seconds(static_cast<guint>(request.timeoutSeconds), &timedOut, fetch);
}

}  // namespace velvane
