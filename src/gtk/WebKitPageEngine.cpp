#include "gtk/WebKitPageEngine.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "engine/HeaderLines.h"
#include "engine/PostFormPage.h"
#include "engine/UrlFixup.h"
#include "gtk/PageWatchScript.h"
#include "gtk/WebKitViewSettings.h"
#include "platform/Guard.h"

namespace velvane {

namespace {

constexpr std::uint32_t kDefaultDownloadControl =
    DownloadControl::Images | DownloadControl::Videos | DownloadControl::BgSounds;

std::string text(const char* value) {
    return value ? std::string(value) : std::string();
}

// Message parameters must be UTF-8; anything else is repaired rather than dropped.
GVariant* utf8Variant(const std::string& value) {
    if (g_utf8_validate(value.data(), static_cast<gssize>(value.size()), nullptr))
        return g_variant_new_string(value.c_str());
    gchar* valid = g_utf8_make_valid(value.data(), static_cast<gssize>(value.size()));
    GVariant* variant = g_variant_new_string(valid);
    g_free(valid);
    return variant;
}

struct PostedWork {
    std::weak_ptr<int> life;
    std::function<void()> work;
};

gboolean runPostedWork(gpointer data) {
    auto* posted = static_cast<PostedWork*>(data);
    guard("runPostedWork", [&] {
        if (!posted->life.expired()) posted->work();
    });
    return G_SOURCE_REMOVE;
}

void deletePostedWork(gpointer data) {
    delete static_cast<PostedWork*>(data);
}

struct PendingScript {
    std::weak_ptr<int> life;
    ScriptCallback done;
};

void scriptFinished(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingScript> pending(static_cast<PendingScript*>(data));
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    bool ok = value != nullptr;
    std::string answer;
    if (value) {
        gchar* json = jsc_value_to_json(value, 0);
        // undefined, functions and the like have no JSON form.
        answer = json ? json : "null";
        g_free(json);
        g_object_unref(value);
    } else {
        answer = error ? error->message : "script failed";
    }
    if (error) g_error_free(error);
    guard("scriptFinished", [&] {
        if (!pending->life.expired() && pending->done) pending->done(ok, answer);
    });
}

// Our own cancellations (a new load replacing one, a cancelled navigation, a response turned
// into something else) come back as load failures; they are not failures of the page.
bool isOwnCancellation(GError* error) {
    return g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
           g_error_matches(error, WEBKIT_POLICY_ERROR,
                           WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
           g_error_matches(error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD);
}

NavigateRequest navigationTo(const std::string& url) {
    NavigateRequest request;
    request.url = url;
    return request;
}

// Why the engine refused a certificate, in words for the page that tells the user.
std::string certificateProblem(GTlsCertificateFlags errors) {
    struct Reason {
        GTlsCertificateFlags flag;
        int text;
    };
    static const Reason reasons[] = {
        {G_TLS_CERTIFICATE_UNKNOWN_CA, ids::CertificateUnknownAuthority},
        {G_TLS_CERTIFICATE_BAD_IDENTITY, ids::CertificateOtherSite},
        {G_TLS_CERTIFICATE_NOT_ACTIVATED, ids::CertificateNotYetValid},
        {G_TLS_CERTIFICATE_EXPIRED, ids::CertificateExpired},
        {G_TLS_CERTIFICATE_REVOKED, ids::CertificateRevoked},
        {G_TLS_CERTIFICATE_INSECURE, ids::CertificateInsecure},
    };
    std::string why;
    for (const Reason& reason : reasons) {
        if (!(errors & reason.flag)) continue;
        why += why.empty() ? "" : "; ";
        why += str(reason.text);
    }
    if (why.empty()) why = str(ids::CertificateUnchecked);
    return str(ids::CertificateNotTrusted) + why + str(ids::PageNotLoaded);
}

std::vector<HistoryEntry> historyEntries(WebKitWebView* view, int direction, int limit) {
    std::vector<HistoryEntry> entries;
    WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(view);
    for (int i = 1; i <= limit; ++i) {
        WebKitBackForwardListItem* item =
            webkit_back_forward_list_get_nth_item(list, direction * i);
        if (!item) break;
        entries.push_back({text(webkit_back_forward_list_item_get_uri(item)),
                           text(webkit_back_forward_list_item_get_title(item))});
    }
    return entries;
}

struct TitleProbe {
    std::weak_ptr<int> life;
    std::function<void(const std::string&)> done;
};

void titleProbed(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<TitleProbe> probe(static_cast<TitleProbe*>(data));
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
    if (!value) return;  // no answer: the title notification or the time limit ends the wait
    std::string title;
    if (jsc_value_is_string(value)) {
        gchar* raw = jsc_value_to_string(value);
        title = text(raw);
        g_free(raw);
    }
    g_object_unref(value);
    guard("titleProbed", [&] {
        if (!probe->life.expired()) probe->done(title);
    });
}

// How long a finished load waits for its title when the page cannot be asked (a page whose
// process is busy, for instance).
constexpr guint kTitleWaitMs = 400;

}  // namespace

WebKitPageEngine::WebKitPageEngine(WebKitWebContext* context, WebKitWebView* relatedView)
    : relatedView_(relatedView), downloadControl_(kDefaultDownloadControl) {
    WebKitSettings* settings = WebKitViewSettings::create(relatedView);
    WebKitViewSettings::applyDownloadControl(settings, downloadControl_);
    // A content manager of its own even for a related view: the page's messages must reach
    // this engine and no other.
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    g_signal_connect(content,
                     (std::string("script-message-received::") + PageWatchScript::kChannel).c_str(),
                     G_CALLBACK(&WebKitPageEngine::onPageMessage), this);
    PageWatchScript::install(content);
    if (relatedView) {
        view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", relatedView,
                                             "settings", settings, "user-content-manager", content,
                                             nullptr));
    } else {
        view_ =
            WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                                         settings, "user-content-manager", content, nullptr));
    }
    g_object_unref(content);
    g_object_unref(settings);
    g_object_ref_sink(view_);
    cancellable_ = g_cancellable_new();
    input_ = std::make_unique<WebKitPageInput>(
        view_, [this](const PageInput& input) { return events_ && events_->onPageInput(input); });
    contextMenu_ = std::make_unique<PageContextMenu>(
        view_,
        [this](const PageMenuContext& context) {
            std::vector<PageMenuItem> items;
            if (events_) events_->onContextMenu(context, items);
            return items;
        },
        [this](int command, const PageMenuContext& context) {
            if (events_) events_->onContextMenuCommand(command, context);
        });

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
    g_signal_connect(webkit_web_view_get_back_forward_list(view_), "changed",
                     G_CALLBACK(&WebKitPageEngine::onBackForwardChanged), this);
}

WebKitPageEngine::~WebKitPageEngine() {
    life_.reset();
    g_cancellable_cancel(cancellable_);
    // Navigations still waiting for an answer go nowhere.
    for (auto& [id, held] : held_) {
        webkit_policy_decision_ignore(held.decision);
        g_object_unref(held.decision);
    }
    held_.clear();
    input_.reset();
    contextMenu_.reset();
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view_), this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(view_), this);
    g_signal_handlers_disconnect_by_data(view_, this);
    gtk_widget_destroy(GTK_WIDGET(view_));
    g_object_unref(view_);
    g_object_unref(cancellable_);
}

void WebKitPageEngine::post(std::function<void()> work) {
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &runPostedWork, new PostedWork{life_, std::move(work)},
                    &deletePostedWork);
}

// ---- signals -----------------------------------------------------------------------------------

gboolean WebKitPageEngine::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                          WebKitPolicyDecisionType type, gpointer self) {
    auto* engine = static_cast<WebKitPageEngine*>(self);
    Verdict verdict = Verdict::Use;
    try {
        switch (type) {
            case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
                verdict = engine->decideNavigation(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
                break;
            case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
                // The new window procedure runs when the engine asks for the window (create);
                // the navigation itself is the new window's first one.
                engine->rememberNewWindowTarget(
                    webkit_navigation_policy_decision_get_navigation_action(
                        WEBKIT_NAVIGATION_POLICY_DECISION(decision)));
                break;
            case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
                engine->decideResponse(WEBKIT_RESPONSE_POLICY_DECISION(decision));
                return TRUE;
        }
    } catch (...) {
        Log::handlerFailed("WebKitPageEngine::onDecidePolicy", currentFailure());
    }
    if (verdict == Verdict::Use)
        webkit_policy_decision_use(decision);
    else if (verdict == Verdict::Ignore)
        webkit_policy_decision_ignore(decision);
    return TRUE;
}

namespace {

std::uint64_t nowMs() {
    return static_cast<std::uint64_t>(g_get_monotonic_time() / 1000);
}

// "_blank" names no window: every such window is a new one.
std::string windowTargetName(const char* name) {
    std::string target = text(name);
    return g_ascii_strcasecmp(target.c_str(), "_blank") == 0 ? std::string() : target;
}

}  // namespace

void WebKitPageEngine::rememberNewWindowTarget(WebKitNavigationAction* action) {
    pendingWindowTarget_ = windowTargetName(webkit_navigation_action_get_frame_name(action));
}

WebKitPageEngine::Verdict WebKitPageEngine::decideNavigation(
    WebKitNavigationPolicyDecision* decision) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(decision);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const WebKitNavigationType type = webkit_navigation_action_get_navigation_type(action);
    const bool formSubmission = type == WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED;

    NavigationInfo info;
    info.url = text(webkit_uri_request_get_uri(request));
    info.userGesture = webkit_navigation_action_is_user_gesture(action) != FALSE;
    if (type == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED)
        info.mouseButton = static_cast<int>(webkit_navigation_action_get_mouse_button(action));
    // The engine does not show request bodies; a POST counts as one of at least one byte.
    if (g_strcmp0(webkit_uri_request_get_http_method(request), "POST") == 0) info.postDataSize = 1;

    // The program's own page for a failed load is no navigation of the page.
    if (errorPageAsked_ && info.url == errorPageUrl_) return Verdict::Use;

    if (postStage_ == PostStage::FormPage) {
        if (formSubmission) {
            // The form page submits what navigate() was given: already decided below.
            postStage_ = PostStage::Submitted;
            if (scriptsLentForPost_) {
                scriptsLentForPost_ = false;
                WebKitViewSettings::applyDownloadControl(webkit_web_view_get_settings(view_),
                                                         downloadControl_);
            }
            return Verdict::Use;
        }
        // The form page itself: this is where the POST navigation is decided.
        info.postDataSize = postSize_;
        info.userGesture = false;
        apiLoadPending_ = false;
        return judgeNavigation(info) ? Verdict::Use : Verdict::Ignore;
    }

    // The engine names neither the frame that navigates nor a target other than a new
    // window's. What the program asked for, history moves and reloads are the page's own; for
    // the rest the page's script has said which frame a link, form or frame element goes to.
    if (!firstDecisionTaken_) {
        firstDecisionTaken_ = true;
        info.targetFrame = newWindowTarget_;
        info.userGesture = info.userGesture || newWindowGesture_;
    }
    std::optional<NavigationHint> hint;
    if (!apiLoadPending_) hint = hints_.take(info.url, nowMs());
    if (hint) {
        info.topLevel = hint->topLevel;
        if (!hint->targetFrame.empty()) info.targetFrame = hint->targetFrame;
    } else if (apiLoadPending_ || !everCommitted_ || type == WEBKIT_NAVIGATION_TYPE_BACK_FORWARD ||
               type == WEBKIT_NAVIGATION_TYPE_RELOAD ||
               type == WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED) {
        info.topLevel = true;
    } else if (webkit_navigation_action_is_redirect(action)) {
        // Frames load only once the page has committed; before that, a redirect is the page's.
        info.topLevel = loading_ && !committedThisLoad_;
    } else if (type == WEBKIT_NAVIGATION_TYPE_OTHER) {
        // A frame element's address is announced just after the engine asks: wait for it.
        holdNavigation(WEBKIT_POLICY_DECISION(decision), std::move(info));
        return Verdict::Later;
    }
    if (info.topLevel) apiLoadPending_ = false;
    return judgeNavigation(info) ? Verdict::Use : Verdict::Ignore;
}

void WebKitPageEngine::holdNavigation(WebKitPolicyDecision* decision, NavigationInfo info) {
    const unsigned id = ++heldSerial_;
    held_.emplace(id,
                  HeldNavigation{WEBKIT_POLICY_DECISION(g_object_ref(decision)), std::move(info)});
    // The page answers a script only after everything it sent before: by then the
    // announcement, if any, is here.
    webkit_web_view_evaluate_javascript(
        view_, "0", -1, PageWatchScript::kWorld, nullptr, cancellable_,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* probe = static_cast<PostedWork*>(data);
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source),
                                                                         result, nullptr);
            if (value) g_object_unref(value);
            runPostedWork(probe);
            deletePostedWork(probe);
        },
        new PostedWork{life_, [this, id] { releaseNavigation(id); }});
    g_timeout_add_full(G_PRIORITY_DEFAULT, kFrameWaitMs, &runPostedWork,
                       new PostedWork{life_, [this, id] { releaseNavigation(id); }},
                       &deletePostedWork);
}

void WebKitPageEngine::releaseNavigation(unsigned id) {
    auto found = held_.find(id);
    if (found == held_.end()) return;
    HeldNavigation held = std::move(found->second);
    held_.erase(found);
    if (auto hint = hints_.take(held.info.url, nowMs())) {
        held.info.topLevel = hint->topLevel;
    } else {
        // Unannounced: the page's script moving the page itself (a frame's own script moving
        // its frame is the case this cannot tell).
        held.info.topLevel = true;
    }
    bool use = true;
    guard("WebKitPageEngine::releaseNavigation", [&] { use = judgeNavigation(held.info); });
    if (use)
        webkit_policy_decision_use(held.decision);
    else
        webkit_policy_decision_ignore(held.decision);
    g_object_unref(held.decision);
}

bool WebKitPageEngine::judgeNavigation(NavigationInfo& info) {
    if (events_) {
        guard("WebKitPageEngine::judgeNavigation", [&] { events_->onBeforeNavigate2(info); });
    }
    if (!info.cancel) return true;

    if (postStage_ != PostStage::None) endPostForm();
    // A page whose first navigation is cancelled shows nothing; it reports the cancelled-page
    // address so that its window, still hidden, can be closed.
    if (info.topLevel && !everCommitted_) {
        post([this] {
            // Unless the program has sent the page somewhere else meanwhile.
            if (everCommitted_ || loading_ || apiLoadPending_ || postStage_ != PostStage::None)
                return;
            navigationCanceled_ = true;
            if (!events_) return;
            events_->onNavigateComplete2(kNavigationCanceled, true);
            events_->onDocumentComplete(kNavigationCanceled, true);
        });
    }
    return false;
}

void WebKitPageEngine::decideResponse(WebKitResponsePolicyDecision* decision) {
    webkit_policy_decision_use(WEBKIT_POLICY_DECISION(decision));
}

GtkWidget* WebKitPageEngine::onCreate(WebKitWebView*, WebKitNavigationAction* action,
                                      gpointer self) {
    return guardOr<GtkWidget*>("WebKitPageEngine::onCreate", nullptr, [&]() -> GtkWidget* {
        return static_cast<WebKitPageEngine*>(self)->createWindow(action);
    });
}

GtkWidget* WebKitPageEngine::createWindow(WebKitNavigationAction* action) {
    std::string target = pendingWindowTarget_;
    pendingWindowTarget_.clear();
    if (!events_) return nullptr;
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    NewWindowInfo info;
    info.url = request ? text(webkit_uri_request_get_uri(request)) : std::string();
    info.userGesture = webkit_navigation_action_is_user_gesture(action) != FALSE;
    if (target.empty()) target = windowTargetName(webkit_navigation_action_get_frame_name(action));
    try {
        events_->onNewWindow2(info);
    } catch (...) {
        Log::handlerFailed("WebKitPageEngine::createWindow", currentFailure());
        return nullptr;
    }
    if (info.cancel || !info.adopt) return nullptr;
    auto* adopted = dynamic_cast<WebKitPageEngine*>(info.adopt);
    if (!adopted) return nullptr;
    adopted->newWindowTarget_ = target;
    adopted->newWindowGesture_ = info.userGesture;
    if (adopted->relatedView_ != view_) {
        // The engine only accepts a view made related to this one. The page does not get its
        // window object, but the user still gets the page.
        if (!info.url.empty()) {
            std::string url = info.url;
            adopted->post([adopted, url] {
                NavigateRequest request;
                request.url = url;
                adopted->navigate(request);
            });
        }
        return nullptr;
    }
    return GTK_WIDGET(adopted->view_);
}

void WebKitPageEngine::onClose(WebKitWebView*, gpointer self) {
    guard("WebKitPageEngine::onClose", [&] {
        auto* engine = static_cast<WebKitPageEngine*>(self);
        if (engine->events_) engine->events_->onCloseRequested();
    });
}

void WebKitPageEngine::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    guard("WebKitPageEngine::onLoadChanged",
          [&] { static_cast<WebKitPageEngine*>(self)->loadChanged(event); });
}

void WebKitPageEngine::loadChanged(WebKitLoadEvent event) {
    if (postStage_ != PostStage::None) {
        // The form page's load is not the user's; the submitted page's own start ends the
        // quiet time.
        if (!(event == WEBKIT_LOAD_STARTED && postStage_ == PostStage::Submitted)) return;
        postStage_ = PostStage::None;
    }
    std::string uri = text(webkit_web_view_get_uri(view_));
    switch (event) {
        case WEBKIT_LOAD_STARTED:
            // The page before is complete for the program even if its title never came.
            if (completionPending_) completeLoad({});
            errorPageLoading_ = errorPageAsked_ && uri == errorPageUrl_;
            errorPageAsked_ = false;
            if (!errorPageLoading_) errorPageUrl_.clear();
            apiLoadPending_ = false;
            loading_ = true;
            committedThisLoad_ = failedThisLoad_ = titleSentThisLoad_ = false;
            lastProgress_ = -1;
            break;
        case WEBKIT_LOAD_REDIRECTED:
            break;
        case WEBKIT_LOAD_COMMITTED:
            committedThisLoad_ = everCommitted_ = true;
            navigationCanceled_ = false;
            committedUri_ = uri;
            lastTitle_.clear();
            input_->documentChanged();
            if (events_) events_->onNavigateComplete2(uri, true);
            updateCommandState();
            break;
        case WEBKIT_LOAD_FINISHED:
            loading_ = false;
            if (committedThisLoad_ && !failedThisLoad_) {
                awaitTitleThenComplete(uri);
            } else {
                reportProgress(0, 0);
                updateCommandState();
            }
            break;
    }
}

void WebKitPageEngine::awaitTitleThenComplete(const std::string& uri) {
    completionPending_ = true;
    completionUri_ = uri;
    unsigned serial = ++completionSerial_;
    if (!text(webkit_web_view_get_title(view_)).empty() || titleSentThisLoad_) {
        completeLoad({});
        return;
    }
    // Read in a world of our own, which works whatever the page's own scripts do.
    webkit_web_view_evaluate_javascript(
        view_, "document.title", -1, PageWatchScript::kWorld, nullptr, cancellable_, &titleProbed,
        new TitleProbe{life_, [this, serial](const std::string& title) {
                           if (completionPending_ && serial == completionSerial_)
                               completeLoad(title);
                       }});
    g_timeout_add_full(G_PRIORITY_DEFAULT, kTitleWaitMs, &runPostedWork,
                       new PostedWork{life_,
                                      [this, serial] {
                                          if (completionPending_ && serial == completionSerial_)
                                              completeLoad({});
                                      }},
                       &deletePostedWork);
}

void WebKitPageEngine::completeLoad(const std::string& probedTitle) {
    completionPending_ = false;
    std::string title = probedTitle;
    if (title.empty()) title = text(webkit_web_view_get_title(view_));
    if (!title.empty())
        sendTitle(title);
    else if (!titleSentThisLoad_)
        sendTitle(completionUri_);  // a page without a title is known by its address
    if (events_) events_->onDocumentComplete(completionUri_, true);
    reportProgress(0, 0);
    updateCommandState();
}

void WebKitPageEngine::sendTitle(const std::string& title) {
    titleSentThisLoad_ = true;
    if (title == lastTitle_) return;
    lastTitle_ = title;
    if (events_) events_->onTitleChange(title);
}

gboolean WebKitPageEngine::onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                        gpointer self) {
    guard("WebKitPageEngine::onLoadFailed",
          [&] { static_cast<WebKitPageEngine*>(self)->loadFailed(text(uri), error); });
    // Never the engine's own error page: the program shows its own.
    return TRUE;
}

bool WebKitPageEngine::loadFailed(const std::string& uri, GError* error) {
    apiLoadPending_ = false;
    if (!error || isOwnCancellation(error)) return false;
    // The page shown for a failure does not fail in turn (that would ask for it again).
    if (errorPageLoading_ || (errorPageAsked_ && uri == errorPageUrl_)) {
        errorPageLoading_ = errorPageAsked_ = false;
        failedThisLoad_ = true;
        return false;
    }
    if (postStage_ != PostStage::None) endPostForm();
    failedThisLoad_ = true;
    if (events_) events_->onLoadFailed(uri, text(error->message));
    return true;
}

void WebKitPageEngine::onProgressNotify(GObject*, GParamSpec*, gpointer self) {
    guard("WebKitPageEngine::onProgressNotify", [&] {
        auto* engine = static_cast<WebKitPageEngine*>(self);
        if (!engine->loading_ || engine->postStage_ != PostStage::None) return;
        double fraction = webkit_web_view_get_estimated_load_progress(engine->view_);
        engine->reportProgress(std::lround(std::clamp(fraction, 0.0, 1.0) * 100.0), 100);
    });
}

void WebKitPageEngine::reportProgress(long progress, long progressMax) {
    long key = progressMax == 0 ? -1000 : progress;
    if (key == lastProgress_) return;
    lastProgress_ = key;
    if (events_) events_->onProgressChange(progress, progressMax);
}

void WebKitPageEngine::onTitleNotify(GObject*, GParamSpec*, gpointer self) {
    guard("WebKitPageEngine::onTitleNotify", [&] {
        auto* engine = static_cast<WebKitPageEngine*>(self);
        if (engine->postStage_ != PostStage::None) return;
        std::string title = text(webkit_web_view_get_title(engine->view_));
        // The engine clears the title when a new page commits; that is no title of the page.
        if (title.empty()) return;
        if (engine->completionPending_)
            engine->completeLoad(title);
        else
            engine->sendTitle(title);
    });
}

void WebKitPageEngine::onUriNotify(GObject*, GParamSpec*, gpointer self) {
    guard("WebKitPageEngine::onUriNotify",
          [&] { static_cast<WebKitPageEngine*>(self)->uriChanged(); });
}

void WebKitPageEngine::uriChanged() {
    // Only moves inside the shown document (anchors, history.pushState) change the address
    // outside a load; they count as a completed navigation of their own.
    if (loading_ || webkit_web_view_is_loading(view_) || apiLoadPending_ || !everCommitted_ ||
        postStage_ != PostStage::None)
        return;
    std::string uri = text(webkit_web_view_get_uri(view_));
    if (uri.empty() || uri == committedUri_) return;
    committedUri_ = uri;
    if (events_) {
        events_->onNavigateComplete2(uri, true);
        events_->onDocumentComplete(uri, true);
    }
    updateCommandState();
}

void WebKitPageEngine::onMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint,
                                            gpointer self) {
    guard("WebKitPageEngine::onMouseTargetChanged", [&] {
        auto* engine = static_cast<WebKitPageEngine*>(self);
        std::string status;
        if (webkit_hit_test_result_context_is_link(hit))
            status = text(webkit_hit_test_result_get_link_uri(hit));
        if (status == engine->statusText_) return;
        engine->statusText_ = status;
        if (engine->events_) engine->events_->onStatusTextChange(status);
    });
}

void WebKitPageEngine::onBackForwardChanged(WebKitBackForwardList*, WebKitBackForwardListItem*,
                                            gpointer, gpointer self) {
    guard("WebKitPageEngine::onBackForwardChanged",
          [&] { static_cast<WebKitPageEngine*>(self)->updateCommandState(); });
}

void WebKitPageEngine::updateCommandState() {
    bool forward = webkit_web_view_can_go_forward(view_) != FALSE;
    bool back = webkit_web_view_can_go_back(view_) != FALSE;
    if (forward != canGoForward_) {
        canGoForward_ = forward;
        if (events_) events_->onCommandStateChange(HistoryCommand::Forward, forward);
    }
    if (back != canGoBack_) {
        canGoBack_ = back;
        if (events_) events_->onCommandStateChange(HistoryCommand::Back, back);
    }
}

gboolean WebKitPageEngine::onUserMessage(WebKitWebView*, WebKitUserMessage* message,
                                         gpointer self) {
    return guardOr<gboolean>("WebKitPageEngine::onUserMessage", FALSE, [&]() -> gboolean {
        auto* engine = static_cast<WebKitPageEngine*>(self);
        GVariant* parameters = webkit_user_message_get_parameters(message);
        if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE_STRING)) return FALSE;
        if (engine->events_) {
            engine->events_->onExtensionMessage(text(webkit_user_message_get_name(message)),
                                                text(g_variant_get_string(parameters, nullptr)));
        }
        return TRUE;
    });
}

void WebKitPageEngine::onPageMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                     gpointer self) {
    guard("WebKitPageEngine::onPageMessage", [&] {
        static_cast<WebKitPageEngine*>(self)->pageMessage(
            webkit_javascript_result_get_js_value(result));
    });
}

void WebKitPageEngine::pageMessage(JSCValue* value) {
    std::optional<PageWatchScript::Message> message = PageWatchScript::decode(value);
    if (!message) return;
    using Kind = PageWatchScript::Message::Kind;
    switch (message->kind) {
        case Kind::Focus:
            input_->focusReported(message->text);
            break;
        case Kind::Link:
        case Kind::Form:
        case Kind::Frame: {
            NavigationHint hint;
            hint.kind = message->kind == Kind::Link   ? NavigationHint::Kind::Link
                        : message->kind == Kind::Form ? NavigationHint::Kind::Form
                                                      : NavigationHint::Kind::Frame;
            hint.url = message->url;
            hint.topLevel = message->topLevel;
            hint.targetFrame = message->targetFrame;
            hint.timeMs = nowMs();
            hints_.add(std::move(hint));
            break;
        }
        case Kind::FrameOpen:
            if (events_ && postStage_ == PostStage::None)
                events_->onNavigateComplete2(message->url, false);
            break;
        case Kind::FrameDone:
            if (events_ && postStage_ == PostStage::None)
                events_->onDocumentComplete(message->url, false);
            break;
    }
}

gboolean WebKitPageEngine::onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog,
                                          gpointer self) {
    return guardOr<gboolean>("WebKitPageEngine::onScriptDialog", FALSE, [&]() -> gboolean {
        return static_cast<WebKitPageEngine*>(self)->scriptDialog(dialog) ? TRUE : FALSE;
    });
}

bool WebKitPageEngine::scriptDialog(WebKitScriptDialog* dialog) {
    if (!events_) return false;
    ScriptDialogInfo info;
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    switch (type) {
        case WEBKIT_SCRIPT_DIALOG_ALERT:
            info.kind = ScriptDialogInfo::Kind::Alert;
            break;
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
            info.kind = ScriptDialogInfo::Kind::Confirm;
            break;
        case WEBKIT_SCRIPT_DIALOG_PROMPT:
            info.kind = ScriptDialogInfo::Kind::Prompt;
            break;
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            info.kind = ScriptDialogInfo::Kind::BeforeUnload;
            break;
    }
    info.message = text(webkit_script_dialog_get_message(dialog));
    try {
        events_->onScriptDialog(info);
    } catch (...) {
        Log::handlerFailed("WebKitPageEngine::scriptDialog", currentFailure());
        return false;
    }
    if (!info.kill) return false;  // the engine shows it
    switch (type) {
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
            break;
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            // Staying on the page would stop the user's own navigation with no word why.
            webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
            break;
        case WEBKIT_SCRIPT_DIALOG_PROMPT:
            // No text set: the page's prompt() gets null, as for a dismissed box.
            break;
        case WEBKIT_SCRIPT_DIALOG_ALERT:
            break;
    }
    return true;
}

gboolean WebKitPageEngine::onTlsErrors(WebKitWebView*, gchar* uri, GTlsCertificate*,
                                       GTlsCertificateFlags errors, gpointer self) {
    guard("WebKitPageEngine::onTlsErrors", [&] {
        auto* engine = static_cast<WebKitPageEngine*>(self);
        engine->apiLoadPending_ = false;
        if (engine->postStage_ != PostStage::None) engine->endPostForm();
        engine->failedThisLoad_ = true;
        if (engine->events_) engine->events_->onLoadFailed(text(uri), certificateProblem(errors));
    });
    // Handled: the engine raises no load failure of its own for it.
    return TRUE;
}

void WebKitPageEngine::onWebProcessTerminated(WebKitWebView*,
                                              WebKitWebProcessTerminationReason reason,
                                              gpointer self) {
    guard("WebKitPageEngine::onWebProcessTerminated", [&] {
        auto* engine = static_cast<WebKitPageEngine*>(self);
        if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
        engine->loading_ = false;
        engine->endPostForm();
        std::string why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                              ? str(ids::PageMemoryExceeded)
                              : str(ids::PageProcessEnded);
        if (engine->events_)
            engine->events_->onLoadFailed(text(webkit_web_view_get_uri(engine->view_)), why);
    });
}

// ---- operations --------------------------------------------------------------------------------

void WebKitPageEngine::endPostForm() {
    postStage_ = PostStage::None;
    if (scriptsLentForPost_) {
        scriptsLentForPost_ = false;
        WebKitViewSettings::applyDownloadControl(webkit_web_view_get_settings(view_),
                                                 downloadControl_);
    }
}

void WebKitPageEngine::navigate(const NavigateRequest& request) {
    guard("WebKitPageEngine::navigate", [&] {
        endPostForm();
        std::string url = UrlFixup::apply(request.url);
        if (url.empty()) url = "about:blank";
        if (!request.postData.empty()) {
            navigatePost(request, url);
            return;
        }
        WebKitURIRequest* uriRequest = webkit_uri_request_new(url.c_str());
        if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(uriRequest)) {
            for (const auto& [name, value] : HeaderLines::parse(request.headers))
                soup_message_headers_append(headers, name.c_str(), value.c_str());
        }
        apiLoadPending_ = true;
        webkit_web_view_load_request(view_, uriRequest);
        g_object_unref(uriRequest);
    });
}

void WebKitPageEngine::navigatePost(const NavigateRequest& request, const std::string& url) {
    bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    std::optional<std::string> page =
        web ? PostFormPage::build(url, request.postData, request.headers) : std::nullopt;
    if (!page) {
        post([this, url] {
            if (events_) events_->onLoadFailed(url, str(ids::FormDataRefused));
        });
        return;
    }
    postStage_ = PostStage::FormPage;
    postSize_ = request.postData.size();
    // The form page submits itself by script, even in a page whose scripts are off.
    if (downloadControl_ & DownloadControl::NoScripts) {
        scriptsLentForPost_ = true;
        webkit_settings_set_enable_javascript(webkit_web_view_get_settings(view_), TRUE);
    }
    GBytes* bytes = g_bytes_new(page->data(), page->size());
    webkit_web_view_load_bytes(view_, bytes, "text/html", PostFormPage::kEncoding, url.c_str());
    g_bytes_unref(bytes);
}

int WebKitPageEngine::travel(int direction, int steps) {
    return guardOr<int>("WebKitPageEngine::travel", 0, [&]() -> int {
        // One jump to the furthest entry there is, up to steps away: the engine only moves its
        // current entry once a load commits, so single steps in a row would not add up.
        WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(view_);
        WebKitBackForwardListItem* target = nullptr;
        int taken = 0;
        for (int i = 1; i <= steps; ++i) {
            WebKitBackForwardListItem* item =
                webkit_back_forward_list_get_nth_item(list, direction * i);
            if (!item) break;
            target = item;
            taken = i;
        }
        if (target) {
            apiLoadPending_ = true;
            webkit_web_view_go_to_back_forward_list_item(view_, target);
        }
        return taken;
    });
}

int WebKitPageEngine::goBack(int steps) {
    return travel(-1, steps);
}

int WebKitPageEngine::goForward(int steps) {
    return travel(1, steps);
}

void WebKitPageEngine::goHome() {
    NavigateRequest request;
    request.url = homeUrl_.empty() ? std::string("about:blank") : homeUrl_;
    navigate(request);
}

void WebKitPageEngine::stop() {
    endPostForm();
    webkit_web_view_stop_loading(view_);
}

void WebKitPageEngine::refresh(RefreshLevel level) {
    // The page for a failed load is reloaded by trying its address again.
    if (!errorPageUrl_.empty() && !errorPageAsked_ &&
        text(webkit_web_view_get_uri(view_)) == errorPageUrl_) {
        navigate(navigationTo(errorPageUrl_));
        return;
    }
    if (level == RefreshLevel::Completely)
        webkit_web_view_reload_bypass_cache(view_);
    else
        webkit_web_view_reload(view_);
}

std::string WebKitPageEngine::locationUrl() const {
    std::string uri = text(webkit_web_view_get_uri(view_));
    if (uri.empty() && navigationCanceled_) return kNavigationCanceled;
    return uri;
}

std::string WebKitPageEngine::locationName() const {
    std::string title = text(webkit_web_view_get_title(view_));
    if (title.empty()) title = lastTitle_;
    return title.empty() ? locationUrl() : title;
}

bool WebKitPageEngine::busy() const {
    return webkit_web_view_is_loading(view_) || postStage_ != PostStage::None;
}

bool WebKitPageEngine::secure() const {
    if (text(webkit_web_view_get_uri(view_)).rfind("https://", 0) != 0) return false;
    GTlsCertificate* certificate = nullptr;
    GTlsCertificateFlags errors = G_TLS_CERTIFICATE_NO_FLAGS;
    if (!webkit_web_view_get_tls_info(view_, &certificate, &errors)) return false;
    return certificate != nullptr && errors == G_TLS_CERTIFICATE_NO_FLAGS;
}

std::string WebKitPageEngine::linkAt(int x, int y) const {
    return input_->linkAt(x, y);
}

void WebKitPageEngine::showErrorPage(const std::string& html, const std::string& failedUrl) {
    guard("WebKitPageEngine::showErrorPage", [&] {
        errorPageUrl_ = failedUrl;
        errorPageAsked_ = true;
        webkit_web_view_load_alternate_html(view_, html.c_str(), failedUrl.c_str(),
                                            failedUrl.c_str());
    });
}

std::vector<HistoryEntry> WebKitPageEngine::backList(int limit) const {
    return historyEntries(view_, -1, limit);
}

std::vector<HistoryEntry> WebKitPageEngine::forwardList(int limit) const {
    return historyEntries(view_, 1, limit);
}

bool WebKitPageEngine::execWB(EngineCommand command, bool prompt, const std::string& path) {
    try {
        switch (command) {
            case EngineCommand::SaveAs: {
                std::weak_ptr<int> life = life_;
                return documentCommands_.saveAs(
                    view_, prompt, path, locationName(), cancellable_,
                    [this, life](bool ok, const std::string& file, const std::string& reason) {
                        if (!life.expired() && events_) events_->onSaveAsComplete(file, ok, reason);
                    });
            }
            case EngineCommand::Cut:
                webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_CUT);
                return true;
            case EngineCommand::Copy:
                webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_COPY);
                return true;
            case EngineCommand::Paste:
                webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_PASTE);
                return true;
            case EngineCommand::SelectAll:
                webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_SELECT_ALL);
                return true;
            case EngineCommand::Zoom:
                // The size travels as a zoom level: setZoom.
                return false;
        }
    } catch (...) {
        Log::handlerFailed("WebKitPageEngine::execWB", currentFailure());
    }
    return false;
}

double WebKitPageEngine::zoom() const {
    return webkit_web_view_get_zoom_level(view_);
}

void WebKitPageEngine::setZoom(double level) {
    if (!std::isfinite(level) || level <= 0.0) return;
    webkit_web_view_set_zoom_level(view_, std::clamp(level, 0.1, 10.0));
}

bool WebKitPageEngine::execDocument(DocumentCommand command) {
    try {
        switch (command) {
            case DocumentCommand::Print:
            case DocumentCommand::PrintPreview:
                // The print dialog shows the preview too.
                return documentCommands_.print(view_);
            case DocumentCommand::PageSetup:
                return documentCommands_.pageSetup(view_);
            case DocumentCommand::Properties:
                return false;
        }
    } catch (...) {
        Log::handlerFailed("WebKitPageEngine::execDocument", currentFailure());
    }
    return false;
}

void WebKitPageEngine::runScript(const std::string& code, ScriptCallback done) {
    evaluate(code, PageWatchScript::kWorld, std::move(done));
}

void WebKitPageEngine::runPageScript(const std::string& code, ScriptCallback done) {
    evaluate(code, nullptr, std::move(done));
}

void WebKitPageEngine::evaluate(const std::string& code, const char* world, ScriptCallback done) {
    webkit_web_view_evaluate_javascript(view_, code.c_str(), static_cast<gssize>(code.size()),
                                        world, nullptr, cancellable_, &scriptFinished,
                                        new PendingScript{life_, std::move(done)});
}

void WebKitPageEngine::setDownloadControl(std::uint32_t flags) {
    downloadControl_ = flags;
    WebKitViewSettings::applyDownloadControl(webkit_web_view_get_settings(view_), flags);
    // A form page on its way keeps its script until it has submitted.
    if (scriptsLentForPost_)
        webkit_settings_set_enable_javascript(webkit_web_view_get_settings(view_), TRUE);
}

void WebKitPageEngine::sendExtensionMessage(const std::string& name, const std::string& payload) {
    WebKitUserMessage* message = webkit_user_message_new(name.c_str(), utf8Variant(payload));
    webkit_web_view_send_message_to_page(view_, message, cancellable_, nullptr, nullptr);
}

int WebKitPageEngine::width() const {
    return gtk_widget_get_allocated_width(GTK_WIDGET(view_));
}

int WebKitPageEngine::height() const {
    return gtk_widget_get_allocated_height(GTK_WIDGET(view_));
}

}  // namespace velvane
