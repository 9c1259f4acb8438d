/*
 * Runs JavaScript in the view asynchronously, handing each callback to its completion function in
 * a heap Pending record with a weak copy of life_. The destructor resets life_, so every later
 * completion finds its token expired and skips the callback, then cancels all outstanding
 * evaluations through the shared cancellable. evaluate reports success with the value's JSON or
 * failure with the error text; readTitle and afterPageMessages run in PageWatchScript's world and
 * call back only when the page answers.
 */
#include "gtk/WebKitPageScripts.h"

#include "gtk/PageWatchScript.h"
#include "platform/Guard.h"

namespace velvane {

namespace {

std::string text(const char* value) {
    return value ? std::string(value) : std::string();
}

template <typename Done>
struct Pending {
    std::weak_ptr<int> life;
    Done done;
};

void scriptFinished(GObject* source, GAsyncResult* result, gpointer data) {
    // Taken first so the record is freed on every path, including an early return.
    std::unique_ptr<Pending<ScriptCallback>> pending(static_cast<Pending<ScriptCallback>*>(data));
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    // Any value counts as success, even one that comes back as "null".
    bool ok = value != nullptr;
    std::string answer;
    if (value) {
        gchar* json = jsc_value_to_json(value, 0);
        // undefined, functions and the like have no JSON form.
        answer = json ? json : "null";
        g_free(json);
        g_object_unref(value);
    } else {
        // On failure the answer is the error's message instead of JSON.
        answer = error ? error->message : "script failed";
    }
    if (error) g_error_free(error);
    guard("scriptFinished", [&] {
        // done may be empty for evaluate, so it is checked before the call.
        if (!pending->life.expired() && pending->done) pending->done(ok, answer);
    });
}

using TitleDone = std::function<void(const std::string&)>;

void titleRead(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Pending<TitleDone>> pending(static_cast<Pending<TitleDone>*>(data));
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
    if (!value) return;  // no answer: whoever waits has a time limit of its own
    std::string title;
    // A title that is not a string is delivered as an empty string.
    if (jsc_value_is_string(value)) {
        gchar* raw = jsc_value_to_string(value);
        title = text(raw);
        g_free(raw);
    }
    g_object_unref(value);
    guard("titleRead", [&] {
        if (!pending->life.expired()) pending->done(title);
    });
}

using Done = std::function<void()>;

void pageAnswered(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Pending<Done>> pending(static_cast<Pending<Done>*>(data));
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
    if (value) g_object_unref(value);
    // The value itself is dropped; only the arrival of the answer matters.
    guard("pageAnswered", [&] {
        if (!pending->life.expired()) pending->done();
    });
}

}  // namespace

WebKitPageScripts::WebKitPageScripts(WebKitWebView* view)
    : view_(view), cancellable_(g_cancellable_new()) {}

WebKitPageScripts::~WebKitPageScripts() {
    // Reset before cancelling, so the cancelled completions that follow find the token expired and
    // call nobody.
    life_.reset();
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
}

void WebKitPageScripts::evaluate(const std::string& code, const char* world, ScriptCallback done) {
    // The length is passed so the whole string is used, even past a NUL byte.
    webkit_web_view_evaluate_javascript(view_, code.c_str(), static_cast<gssize>(code.size()),
                                        world, nullptr, cancellable_, &scriptFinished,
                                        new Pending<ScriptCallback>{life_, std::move(done)});
}

void WebKitPageScripts::readTitle(std::function<void(const std::string&)> done) {
    // Read in a world of our own, which works whatever the page's own scripts do.
    webkit_web_view_evaluate_javascript(view_, "document.title", -1, PageWatchScript::kWorld,
                                        nullptr, cancellable_, &titleRead,
                                        new Pending<TitleDone>{life_, std::move(done)});
}

void WebKitPageScripts::afterPageMessages(std::function<void()> done) {
    // The script's value is irrelevant; only the order of its answer matters.
    webkit_web_view_evaluate_javascript(view_, "0", -1, PageWatchScript::kWorld, nullptr,
                                        cancellable_, &pageAnswered,
                                        new Pending<Done>{life_, std::move(done)});
}

}  // namespace velvane
