// The engine's signals of one page, each translated into an event of the load tracker (or handed
// to the logic directly where no load state is involved).
#include <optional>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "gtk/CertificateProblem.h"
#include "gtk/PageScriptDialogs.h"
#include "gtk/PageWatchScript.h"
#include "gtk/WebKitPageEngine.h"
#include "platform/Guard.h"

namespace velvane {

namespace {

// WebKit getters may return null; this turns null into an empty string, so each caller can pass
// their results straight through.
std::string text(const char* value) {
    return value ? std::string(value) : std::string();
}

// Our own cancellations (a new load replacing one, a cancelled navigation, a response turned
// into something else) come back as load failures; they are not failures of the page.
bool isOwnCancellation(GError* error) {
    // A null error also counts as our own, so a failure with no error is never reported as the
    // page's failure.
    return !error || g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
           g_error_matches(error, WEBKIT_POLICY_ERROR,
                           WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
           g_error_matches(error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD);
}

// Maps WebKit's navigation types onto the program's kinds; OTHER, and any value the switch does
// not name, become NavigationKind::Other.
NavigationKind navigationKind(WebKitNavigationType type) {
    switch (type) {
        case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
            return NavigationKind::LinkClicked;
        case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
            return NavigationKind::FormSubmitted;
        case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
            return NavigationKind::BackForward;
        case WEBKIT_NAVIGATION_TYPE_RELOAD:
            return NavigationKind::Reload;
        case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
            return NavigationKind::FormResubmitted;
        case WEBKIT_NAVIGATION_TYPE_OTHER:
            break;
    }
    return NavigationKind::Other;
}

// Only the four known load events become steps; anything else gives nullopt, and onLoadChanged
// then passes nothing to the tracker.
std::optional<LoadStep> loadStep(WebKitLoadEvent event) {
    switch (event) {
        case WEBKIT_LOAD_STARTED:
            return LoadStep::Started;
        case WEBKIT_LOAD_REDIRECTED:
            return LoadStep::Redirected;
        case WEBKIT_LOAD_COMMITTED:
            return LoadStep::Committed;
        case WEBKIT_LOAD_FINISHED:
            return LoadStep::Finished;
    }
    return std::nullopt;
}

}  // namespace

// Each handler receives this engine as its user data and casts it back with static_cast. The
// history handler is connected on the view's back-forward list object, not on the view itself.
void WebKitPageEngine::connectSignals() {
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&WebKitPageEngine::onDecidePolicy), this);
    g_signal_connect(view_, "create", G_CALLBACK(&WebKitPageEngine::onCreate), this);
    g_signal_connect(view_, "close", G_CALLBACK(&WebKitPageEngine::onClose), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(&WebKitPageEngine::onLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(&WebKitPageEngine::onLoadFailed), this);
    g_signal_connect(view_, "load-failed-with-tls-errors",
                     G_CALLBACK(&WebKitPageEngine::onTlsErrors), this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(&WebKitPageEngine::onScriptDialog), this);
    g_signal_connect(view_, "notify::estimated-load-progress",
                     G_CALLBACK(&WebKitPageEngine::onProgressNotify), this);
    g_signal_connect(view_, "notify::title", G_CALLBACK(&WebKitPageEngine::onTitleNotify), this);
    g_signal_connect(view_, "notify::uri", G_CALLBACK(&WebKitPageEngine::onUriNotify), this);
    g_signal_connect(view_, "mouse-target-changed",
                     G_CALLBACK(&WebKitPageEngine::onMouseTargetChanged), this);
    g_signal_connect(view_, "user-message-received", G_CALLBACK(&WebKitPageEngine::onUserMessage),
                     this);
    g_signal_connect(view_, "web-process-terminated",
                     G_CALLBACK(&WebKitPageEngine::onWebProcessTerminated), this);
    // The list's changed signal covers entries added and removed by any navigation, including back
    // and forward travel.
    g_signal_connect(webkit_web_view_get_back_forward_list(view_), "changed",
                     G_CALLBACK(&WebKitPageEngine::onBackForwardChanged), this);
}

// ---- navigation decisions ----------------------------------------------------------------------

namespace {

// A response the page cannot show, or one the server sends as an attachment, becomes a download.
bool isDownloadResponse(WebKitResponsePolicyDecision* decision) {
    // Only the top-level document's own response can become a download; responses for frames and
    // subresources are always used.
    if (!webkit_response_policy_decision_is_main_frame_main_resource(decision)) return false;
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
    // A Content-Disposition of "attachment", compared without regard to case, forces a download
    // even when WebKit could show the type; the parsed value is freed before returning.
    if (SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response)) {
        char* disposition = nullptr;
        if (soup_message_headers_get_content_disposition(headers, &disposition, nullptr)) {
            const bool attachment = g_ascii_strcasecmp(disposition, "attachment") == 0;
            g_free(disposition);
            if (attachment) return true;
        }
    }
    // With no attachment header, the response is downloaded only when WebKit cannot display its
    // MIME type.
    return !webkit_response_policy_decision_is_mime_type_supported(decision);
}

}  // namespace

// Navigation decisions are answered or held by decideNavigation; new-window decisions only tell
// the tracker the target frame name; responses are downloaded or used. Every path returns TRUE, so
// WebKit leaves each decision to this handler.
gboolean WebKitPageEngine::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                          WebKitPolicyDecisionType type, gpointer self) {
    auto* engine = static_cast<WebKitPageEngine*>(self);
    try {
        switch (type) {
            case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
                // Returns without using the decision, since decideNavigation has already used,
                // ignored or held it.
                engine->decideNavigation(decision);
                return TRUE;
            case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
                // The new window procedure runs when the engine asks for the window (create);
                // the navigation itself is the new window's first one.
                engine->tracker_->newWindowAsked(text(webkit_navigation_action_get_frame_name(
                    webkit_navigation_policy_decision_get_navigation_action(
                        WEBKIT_NAVIGATION_POLICY_DECISION(decision)))));
                // Falls through to the use below, so the request goes on to the create signal.
                break;
            case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
                if (isDownloadResponse(WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
                    // The browser's own downloads take it from here (GtkDownloads).
                    webkit_policy_decision_download(decision);
                    return TRUE;
                }
                break;
        }
    } catch (...) {
        // A thrown failure also falls through to use, so the decision still gets an answer.
        Log::handlerFailed("WebKitPageEngine::onDecidePolicy", currentFailure());
    }
    // Reached by new-window decisions, responses that are not downloads, any other decision type
    // and any caught failure.
    webkit_policy_decision_use(decision);
    return TRUE;
}

// Gathers the request into a NavigationAsked, lets the tracker judge it, and turns the verdict
// into use, ignore or a held decision.
void WebKitPageEngine::decideNavigation(WebKitPolicyDecision* decision) {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    NavigationAsked asked;
    asked.url = text(webkit_uri_request_get_uri(request));
    asked.kind = navigationKind(webkit_navigation_action_get_navigation_type(action));
    asked.userGesture = webkit_navigation_action_is_user_gesture(action) != FALSE;
    if (asked.kind == NavigationKind::LinkClicked)
        asked.mouseButton = static_cast<int>(webkit_navigation_action_get_mouse_button(action));
    // g_strcmp0 accepts a null method, which then counts as not POST.
    asked.post = g_strcmp0(webkit_uri_request_get_http_method(request), "POST") == 0;
    asked.redirect = webkit_navigation_action_is_redirect(action) != FALSE;

    NavigationAnswer answer;
    try {
        answer = tracker_->navigationAsked(asked);
    } catch (...) {
        // When the tracker throws, the default-constructed answer decides what happens to the
        // decision.
        Log::handlerFailed("WebKitPageEngine::decideNavigation", currentFailure());
    }
    switch (answer.verdict) {
        case NavigationAnswer::Verdict::Use:
            webkit_policy_decision_use(decision);
            break;
        case NavigationAnswer::Verdict::Ignore:
            webkit_policy_decision_ignore(decision);
            break;
        case NavigationAnswer::Verdict::Later:
            // The extra reference keeps the decision alive in held_ after this handler returns,
            // until the tracker answers it by this id through answerHeld.
            held_.emplace(answer.heldId, WEBKIT_POLICY_DECISION(g_object_ref(decision)));
            break;
    }
}

// On a caught failure guardOr gives nullptr, and WebKit then opens no new view.
GtkWidget* WebKitPageEngine::onCreate(WebKitWebView*, WebKitNavigationAction* action,
                                      gpointer self) {
    return guardOr<GtkWidget*>("WebKitPageEngine::onCreate", nullptr, [&]() -> GtkWidget* {
        return static_cast<WebKitPageEngine*>(self)->createWindow(action);
    });
}

// The tracker decides which engine, if any, hosts the window. The adopted engine's tracker is told
// it opened as a new window, and only a view related to this one is returned to WebKit.
GtkWidget* WebKitPageEngine::createWindow(WebKitNavigationAction* action) {
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    WindowAsked asked;
    // A null request gives an empty url.
    asked.url = request ? text(webkit_uri_request_get_uri(request)) : std::string();
    asked.userGesture = webkit_navigation_action_is_user_gesture(action) != FALSE;
    asked.frameName = text(webkit_navigation_action_get_frame_name(action));
    LoadTracker::WindowOutcome outcome = tracker_->windowAsked(asked);
    // No adopted engine, or one that is not a WebKit engine, means no window.
    auto* adopted = dynamic_cast<WebKitPageEngine*>(outcome.adopt);
    if (!adopted) return nullptr;
    adopted->tracker_->openedAsNewWindow(outcome.targetFrame, outcome.userGesture);
    if (adopted->relatedView_ != view_) {
        // The engine only accepts a view made related to this one. The page does not get its
        // window object, but the user still gets the page.
        if (!outcome.url.empty()) {
            // Posted on the adopted engine's scheduler, so the load starts after this handler has
            // returned and is dropped if that engine ends first; the url is copied because outcome
            // is local.
            adopted->scheduler_.post([adopted, url = outcome.url] {
                NavigateRequest request;
                request.url = url;
                adopted->navigate(request);
            });
        }
        return nullptr;
    }
    // Returning the related view lets WebKit load the navigation into it and give the page its
    // window object.
    return GTK_WIDGET(adopted->view_);
}

// Forwards the page's close request; without events set it does nothing.
void WebKitPageEngine::onClose(WebKitWebView*, gpointer self) {
    guard("WebKitPageEngine::onClose", [&] {
        auto* engine = static_cast<WebKitPageEngine*>(self);
        if (engine->events_) engine->events_->onCloseRequested();
    });
}

// ---- loads -------------------------------------------------------------------------------------

void WebKitPageEngine::onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    // The address is read from the view at the moment of the event, not carried by the signal.
    guard("WebKitPageEngine::onLoadChanged", [&] {
        if (std::optional<LoadStep> step = loadStep(event)) {
            static_cast<WebKitPageEngine*>(self)->tracker_->loadChanged(
                {.step = *step, .uri = text(webkit_web_view_get_uri(view))});
        }
    });
}

// The tracker gets the failing address, whether the failure was our own cancellation, and the
// error text, which is empty when there is no error.
gboolean WebKitPageEngine::onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                        gpointer self) {
    guard("WebKitPageEngine::onLoadFailed", [&] {
        static_cast<WebKitPageEngine*>(self)->tracker_->loadFailed(
            {.uri = text(uri),
             .ownCancellation = isOwnCancellation(error),
             .reason = error ? text(error->message) : std::string()});
    });
    // Never the engine's own error page: the program shows its own.
    return TRUE;
}

// Only the error flags reach the tracker, through certificateProblem; the certificate itself is
// not used.
gboolean WebKitPageEngine::onTlsErrors(WebKitWebView*, gchar* uri, GTlsCertificate*,
                                       GTlsCertificateFlags errors, gpointer self) {
    guard("WebKitPageEngine::onTlsErrors", [&] {
        static_cast<WebKitPageEngine*>(self)->tracker_->certificateRefused(
            text(uri), certificateProblem(errors));
    });
    // Handled: the engine raises no load failure of its own for it.
    return TRUE;
}

void WebKitPageEngine::onWebProcessTerminated(WebKitWebView* view,
                                              WebKitWebProcessTerminationReason reason,
                                              gpointer self) {
    guard("WebKitPageEngine::onWebProcessTerminated", [&] {
        // A termination asked for through the API is not reported as an ended page.
        if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
        // Exceeding the memory limit gets its own text; a crash or any other reason gets the
        // general one.
        std::string why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                              ? str(ids::PageMemoryExceeded)
                              : str(ids::PageProcessEnded);
        static_cast<WebKitPageEngine*>(self)->tracker_->processEnded(
            text(webkit_web_view_get_uri(view)), why);
    });
}

// WebKit's estimated progress runs from 0.0 to 1.0, for example 0.5 halfway through a load.
void WebKitPageEngine::onProgressNotify(GObject* object, GParamSpec*, gpointer self) {
    guard("WebKitPageEngine::onProgressNotify", [&] {
        static_cast<WebKitPageEngine*>(self)->tracker_->progressChanged(
            webkit_web_view_get_estimated_load_progress(WEBKIT_WEB_VIEW(object)));
    });
}

// A page with no title gives null, which reaches the tracker as an empty string.
void WebKitPageEngine::onTitleNotify(GObject* object, GParamSpec*, gpointer self) {
    guard("WebKitPageEngine::onTitleNotify", [&] {
        static_cast<WebKitPageEngine*>(self)->tracker_->titleChanged(
            text(webkit_web_view_get_title(WEBKIT_WEB_VIEW(object))));
    });
}

// Sends the new address together with whether WebKit is loading at that moment.
void WebKitPageEngine::onUriNotify(GObject* object, GParamSpec*, gpointer self) {
    guard("WebKitPageEngine::onUriNotify", [&] {
        WebKitWebView* view = WEBKIT_WEB_VIEW(object);
        static_cast<WebKitPageEngine*>(self)->tracker_->addressChanged(
            {.uri = text(webkit_web_view_get_uri(view)),
             .engineLoading = webkit_web_view_is_loading(view) != FALSE});
    });
}

void WebKitPageEngine::onBackForwardChanged(WebKitBackForwardList*, WebKitBackForwardListItem*,
                                            gpointer, gpointer self) {
    // The added and removed items are ignored; only the fact of a change is passed on.
    guard("WebKitPageEngine::onBackForwardChanged",
          [&] { static_cast<WebKitPageEngine*>(self)->tracker_->historyChanged(); });
}

void WebKitPageEngine::onMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint,
                                            gpointer self) {
    // The link stays empty when the pointer is not over a link, so leaving a link reports an empty
    // string.
    guard("WebKitPageEngine::onMouseTargetChanged", [&] {
        std::string link;
        if (webkit_hit_test_result_context_is_link(hit))
            link = text(webkit_hit_test_result_get_link_uri(hit));
        static_cast<WebKitPageEngine*>(self)->tracker_->pointerOver(link);
    });
}

// ---- messages of the page and the extension ----------------------------------------------------

gboolean WebKitPageEngine::onUserMessage(WebKitWebView*, WebKitUserMessage* message,
                                         gpointer self) {
    // A caught failure gives FALSE, leaving the message unhandled.
    return guardOr<gboolean>("WebKitPageEngine::onUserMessage", FALSE, [&]() -> gboolean {
        auto* engine = static_cast<WebKitPageEngine*>(self);
        GVariant* parameters = webkit_user_message_get_parameters(message);
        // Only messages carrying a single string are accepted; any other shape returns FALSE.
        if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE_STRING)) return FALSE;
        if (engine->events_) {
            engine->events_->onExtensionMessage(text(webkit_user_message_get_name(message)),
                                                text(g_variant_get_string(parameters, nullptr)));
        }
        // The message is taken as handled even when no events are set and it goes nowhere.
        return TRUE;
    });
}

void WebKitPageEngine::onPageMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                     gpointer self) {
    // The page's script message is decoded by pageMessage.
    guard("WebKitPageEngine::onPageMessage", [&] {
        static_cast<WebKitPageEngine*>(self)->pageMessage(
            webkit_javascript_result_get_js_value(result));
    });
}

void WebKitPageEngine::pageMessage(JSCValue* value) {
    // A value PageWatchScript cannot decode is dropped without effect.
    std::optional<PageWatchScript::Message> message = PageWatchScript::decode(value);
    if (!message) return;
    using Kind = PageWatchScript::Message::Kind;
    switch (message->kind) {
        case Kind::Focus:
            input_->focusReported(message->text);
            break;
        case Kind::Link:
        case Kind::Form:
        case Kind::Frame:
            // Link maps to Link and Form to Form; the only other kind reaching here, Frame,
            // becomes Frame.
            tracker_->hintAnnounced(
                {.kind = message->kind == Kind::Link   ? NavigationHint::Kind::Link
                         : message->kind == Kind::Form ? NavigationHint::Kind::Form
                                                       : NavigationHint::Kind::Frame,
                 .url = message->url,
                 .topLevel = message->topLevel,
                 .targetFrame = message->targetFrame});
            break;
        case Kind::FrameOpen:
            tracker_->frameOpened(message->url);
            break;
        case Kind::FrameDone:
            tracker_->frameDone(message->url);
            break;
    }
}

gboolean WebKitPageEngine::onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog,
                                          gpointer self) {
    // FALSE lets WebKit show its own dialog; TRUE tells it the dialog is taken care of, as it is
    // on a caught failure's opposite.
    return guardOr<gboolean>("WebKitPageEngine::onScriptDialog", FALSE, [&]() -> gboolean {
        return static_cast<WebKitPageEngine*>(self)->scriptDialog(dialog) ? TRUE : FALSE;
    });
}

bool WebKitPageEngine::scriptDialog(WebKitScriptDialog* dialog) {
    // With no events set, WebKit shows the dialog itself.
    if (!events_) return false;
    ScriptDialogInfo info = PageScriptDialogs::describe(dialog);
    try {
        events_->onScriptDialog(info);
    } catch (...) {
        Log::handlerFailed("WebKitPageEngine::scriptDialog", currentFailure());
        // A failing handler also leaves the dialog to WebKit.
        return false;
    }
    // info.kill is read after the handler has had the dialog description.
    if (!info.kill) return false;  // the engine shows it
    // When kill is set, the dialog is dismissed here and TRUE keeps WebKit from showing it.
    PageScriptDialogs::dismiss(dialog);
    return true;
}

}  // namespace velvane
