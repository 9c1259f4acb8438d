/*
 * Runs one page of the program on a WebKit web view and carries out the program's page operations
 * through the engine's API. The constructor builds the view with its own settings and user content
 * manager. It then builds the helpers that share the view: scripts, load tracker, input, drop
 * target, resources and context menu, which forward to events_ once setEvents sets it.
 * Navigations, history jumps, stops and error pages tell the LoadTracker before acting, so it can
 * match the engine's signals to the request. Held policy decisions and user style sheets are owned
 * here and are released when answered, replaced or at destruction, before the view itself.
 */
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
#include "platform/Log.h"

namespace velvane {

namespace {

// By default images, videos and background sounds load.
constexpr std::uint32_t kDefaultDownloadControl =
    DownloadControl::Images | DownloadControl::Videos | DownloadControl::BgSounds;

std::string text(const char* value) {
    return value ? std::string(value) : std::string();
}

// Message parameters must be UTF-8; anything else is repaired rather than dropped.
GVariant* utf8Variant(const std::string& value) {
    // Valid UTF-8 is used as it is.
    if (g_utf8_validate(value.data(), static_cast<gssize>(value.size()), nullptr))
        return g_variant_new_string(value.c_str());
    // Invalid bytes become the replacement character, so a lone 0xE9 byte after "caf" no longer
    // fails the message.
    gchar* valid = g_utf8_make_valid(value.data(), static_cast<gssize>(value.size()));
    GVariant* variant = g_variant_new_string(valid);
    g_free(valid);
    return variant;
}

NavigateRequest navigationTo(const std::string& url) {
    NavigateRequest request;
    request.url = url;
    return request;
}

// Collects up to limit entries nearest first, with direction -1 for back and 1 for forward, and
// stops early at the end of the list.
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

}  // namespace

WebKitPageEngine::WebKitPageEngine(WebKitWebContext* context, WebKitWebView* relatedView)
    : relatedView_(relatedView), downloadControl_(kDefaultDownloadControl) {
    // The settings are made with the related view in hand, when there is one.
    WebKitSettings* settings = WebKitViewSettings::create(relatedView);
    WebKitViewSettings::applyDownloadControl(settings, downloadControl_);
    // A content manager of its own even for a related view: the page's messages must reach
    // this engine and no other.
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // The detail after "::" limits this handler to the page script's own channel.
    g_signal_connect(content,
                     (std::string("script-message-received::") + PageWatchScript::kChannel).c_str(),
                     G_CALLBACK(&WebKitPageEngine::onPageMessage), this);
    PageWatchScript::install(content);
    // A related view is made from relatedView alone; the context argument is used only when there
    // is none.
    if (relatedView) {
        view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", relatedView,
                                             "settings", settings, "user-content-manager", content,
                                             nullptr));
    } else {
        view_ =
            WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                                         settings, "user-content-manager", content, nullptr));
    }
    // Only the local references to content and settings are dropped here.
    g_object_unref(content);
    g_object_unref(settings);
    // Sinks the floating reference, so this engine holds the view until the destructor's unref.
    g_object_ref_sink(view_);
    scripts_ = std::make_unique<WebKitPageScripts>(view_);
    ILoadTrackerHost& host = *this;
    tracker_ = std::make_unique<LoadTracker>(host, scheduler_, clock_);
    input_ = std::make_unique<WebKitPageInput>(
        view_, [this](const PageInput& input) { return events_ && events_->onPageInput(input); });
    drop_ = std::make_unique<WebKitPageDrop>(view_, *input_, [this](const PageDrop& drop) {
        const bool taken = events_ && events_->onPageDrop(drop);
        // After a taken drop of a dragged link, the link's focus is released so a later selection
        // drag still works.
        if (taken && !drop.linkAtPress.empty()) releaseDraggedLinkFocus();
        return taken;
    });
    resources_ = std::make_unique<WebKitPageResources>(view_);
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
    connectSignals();
}

WebKitPageEngine::~WebKitPageEngine() {
    // Reset first, so callbacks still in flight, such as save-as completion, see it expired and do
    // nothing.
    life_.reset();
    tracker_.reset();
    // Navigations still waiting for an answer go nowhere.
    for (auto& [id, decision] : held_) {
        webkit_policy_decision_ignore(decision);
        g_object_unref(decision);
    }
    held_.clear();
    // Each sheet's reference held in the map is released.
    for (auto& [style, sheet] : userStyles_) webkit_user_style_sheet_unref(sheet);
    userStyles_.clear();
    scripts_.reset();
    drop_.reset();
    input_.reset();
    contextMenu_.reset();
    resources_.reset();
    // Every handler this engine connected, on the content manager, the history list and the view,
    // is removed before the view is destroyed.
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view_), this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(view_), this);
    g_signal_handlers_disconnect_by_data(view_, this);
    gtk_widget_destroy(GTK_WIDGET(view_));
    g_object_unref(view_);
}

void WebKitPageEngine::setEvents(IPageEngineEvents* events) {
    events_ = events;
    // The tracker reports to the same events.
    tracker_->setEvents(events);
}

// ---- what the tracker asks of the engine -------------------------------------------------------

std::string WebKitPageEngine::pageTitle() const {
    return text(webkit_web_view_get_title(view_));
}

HistoryState WebKitPageEngine::historyState() const {
    return {.canGoBack = webkit_web_view_can_go_back(view_) != FALSE,
            .canGoForward = webkit_web_view_can_go_forward(view_) != FALSE};
}

void WebKitPageEngine::readTitle(std::function<void(const std::string&)> done) {
    scripts_->readTitle(std::move(done));
}

void WebKitPageEngine::afterPageMessages(std::function<void()> done) {
    scripts_->afterPageMessages(std::move(done));
}

// An unknown id does nothing, and the entry is erased before use, so each held decision is
// answered once.
void WebKitPageEngine::answerHeld(unsigned heldId, bool go) {
    auto found = held_.find(heldId);
    if (found == held_.end()) return;
    WebKitPolicyDecision* decision = found->second;
    held_.erase(found);
    if (go)
        webkit_policy_decision_use(decision);
    else
        webkit_policy_decision_ignore(decision);
    g_object_unref(decision);
}

void WebKitPageEngine::documentChanged() {
    input_->documentChanged();
}

void WebKitPageEngine::scriptsReturned() {
    // Reapplied once scripts lent to a form page come back, which may turn scripts off again.
    WebKitViewSettings::applyDownloadControl(webkit_web_view_get_settings(view_), downloadControl_);
}

// ---- operations --------------------------------------------------------------------------------

void WebKitPageEngine::navigate(const NavigateRequest& request) {
    guard("WebKitPageEngine::navigate", [&] {
        // Fixed up first, and an address that fixes up to nothing loads about:blank.
        std::string url = UrlFixup::apply(request.url);
        if (url.empty()) url = "about:blank";
        if (!request.postData.empty()) {
            navigatePost(request, url);
            return;
        }
        WebKitURIRequest* uriRequest = webkit_uri_request_new(url.c_str());
        // Each parsed header line is appended to the request, so a repeated name appears more than
        // once.
        if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(uriRequest)) {
            for (const auto& [name, value] : HeaderLines::parse(request.headers))
                soup_message_headers_append(headers, name.c_str(), value.c_str());
        }
        // The tracker hears of the load before it starts, so the load's first signals find the
        // request.
        tracker_->loadRequested();
        webkit_web_view_load_request(view_, uriRequest);
        g_object_unref(uriRequest);
    });
}

void WebKitPageEngine::navigatePost(const NavigateRequest& request, const std::string& url) {
    // Only http and https addresses can be posted; any other address, or a form page that cannot
    // be built, is refused with a message.
    bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    std::optional<std::string> page =
        web ? PostFormPage::build(url, request.postData, request.headers) : std::nullopt;
    if (!page) {
        tracker_->postRefused(url, str(ids::FormDataRefused));
        return;
    }
    // The tracker learns the body size and whether scripts are off, and scriptsLent() then tells
    // whether they must be turned on for the form page.
    tracker_->postRequested(request.postData.size(),
                            (downloadControl_ & DownloadControl::NoScripts) != 0);
    // The form page submits itself by script, even in a page whose scripts are off.
    if (tracker_->scriptsLent())
        webkit_settings_set_enable_javascript(webkit_web_view_get_settings(view_), TRUE);
    GBytes* bytes = g_bytes_new(page->data(), page->size());
    // The form page is loaded under the target address.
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
        // For example, three steps back with two entries behind: items -1 and -2 are found and -3
        // is null, so it jumps to -2 and returns 2.
        for (int i = 1; i <= steps; ++i) {
            WebKitBackForwardListItem* item =
                webkit_back_forward_list_get_nth_item(list, direction * i);
            if (!item) break;
            target = item;
            taken = i;
        }
        if (target) {
            tracker_->travelRequested();
            webkit_web_view_go_to_back_forward_list_item(view_, target);
        }
        // 0 when there is nothing in that direction, and then nothing loads.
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
    navigate(navigationTo(homeUrl_.empty() ? std::string("about:blank") : homeUrl_));
}

void WebKitPageEngine::stop() {
    tracker_->stopRequested();
    webkit_web_view_stop_loading(view_);
}

void WebKitPageEngine::refresh(RefreshLevel level) {
    // The page for a failed load is reloaded by trying its address again.
    if (auto again = tracker_->refreshTarget(text(webkit_web_view_get_uri(view_)))) {
        navigate(navigationTo(*again));
        return;
    }
    // Completely bypasses the cache; any other level is a normal reload.
    if (level == RefreshLevel::Completely)
        webkit_web_view_reload_bypass_cache(view_);
    else
        webkit_web_view_reload(view_);
}

std::string WebKitPageEngine::locationUrl() const {
    std::string uri = text(webkit_web_view_get_uri(view_));
    // An empty address after a canceled navigation reads as kNavigationCanceled.
    if (uri.empty() && tracker_->navigationCanceled()) return kNavigationCanceled;
    return uri;
}

std::string WebKitPageEngine::locationName() const {
    std::string title = text(webkit_web_view_get_title(view_));
    // Fallback order: the engine's title, then the tracker's last title, then the location.
    if (title.empty()) title = tracker_->lastTitle();
    return title.empty() ? locationUrl() : title;
}

bool WebKitPageEngine::busy() const {
    // A form post counts as busy even between loads.
    return webkit_web_view_is_loading(view_) || tracker_->postUnderWay();
}

bool WebKitPageEngine::secure() const {
    // Secure only over https, with a certificate and no TLS error flags; any single flag makes it
    // false.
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
        tracker_->errorPageRequested(failedUrl);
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
                // A weak copy lets the completion tell whether this engine still exists.
                std::weak_ptr<int> life = life_;
                return documentCommands_.saveAs(
                    view_, prompt, path, locationName(), scripts_->cancellable(),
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
    // Also reached after an exception, which is logged and reported as not done.
    return false;
}

double WebKitPageEngine::zoom() const {
    return webkit_web_view_get_zoom_level(view_);
}

void WebKitPageEngine::setZoom(double level) {
    // Non-finite and non-positive levels are ignored, and others are clamped to 0.1 through 10, so
    // 25 becomes 10.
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
                // Properties has no engine counterpart and reports not done.
                return false;
        }
    } catch (...) {
        Log::handlerFailed("WebKitPageEngine::execDocument", currentFailure());
    }
    return false;
}

void WebKitPageEngine::runScript(const std::string& code, ScriptCallback done) {
    // Runs in the program's own script world.
    scripts_->evaluate(code, PageWatchScript::kWorld, std::move(done));
}

void WebKitPageEngine::fetchResource(const std::string& url, ResourceCallback done) {
    try {
        resources_->fetch(url, std::move(done));
    } catch (const std::exception& error) {
        Log::handlerFailed("WebKitPageEngine::fetchResource", error.what());
    }
}

void WebKitPageEngine::releaseDraggedLinkFocus() {
    // The press that began the drag focused the link. Left focused, the next press elsewhere
    // in the page moves the focus off it, and the engine then drops the page's selection, so
    // selected text could no longer be dragged. The user only dragged the link; it gives the
    // focus back.
    runScript(
        "(function(){var e=document.activeElement;"
        "if(e&&(e.tagName==='A'||e.tagName==='AREA')&&e.hasAttribute('href'))e.blur();})()",
        {});
}

void WebKitPageEngine::runPageScript(const std::string& code, ScriptCallback done) {
    // A null world runs the code in the page's own scripts' world.
    scripts_->evaluate(code, nullptr, std::move(done));
}

void WebKitPageEngine::setDownloadControl(std::uint32_t flags) {
    downloadControl_ = flags;
    // Applying the flags may turn scripts off, so a lent script is turned back on.
    WebKitViewSettings::applyDownloadControl(webkit_web_view_get_settings(view_), flags);
    // A form page on its way keeps its script until it has submitted.
    if (tracker_->scriptsLent())
        webkit_settings_set_enable_javascript(webkit_web_view_get_settings(view_), TRUE);
}

void WebKitPageEngine::sendExtensionMessage(const std::string& name, const std::string& payload) {
    WebKitUserMessage* message = webkit_user_message_new(name.c_str(), utf8Variant(payload));
    // No reply is awaited, and the send uses the scripts' cancellable.
    webkit_web_view_send_message_to_page(view_, message, scripts_->cancellable(), nullptr, nullptr);
}

void WebKitPageEngine::scrollBy(int dx, int dy, bool smooth) {
    // The program's own world moves the page; the focused element keeps the focus.
    const std::string code = "(function(){try{window.scrollBy({left:" + std::to_string(dx) +
                             ",top:" + std::to_string(dy) + ",behavior:'" +
                             (smooth ? "smooth" : "instant") + "'});}catch(e){}})()";
    scripts_->evaluate(code, PageWatchScript::kWorld, {});
}

void WebKitPageEngine::setUserStyle(UserStyle style, const std::string& css) {
    // Any sheet for this style is removed first, and empty css leaves none.
    removeUserStyle(style);
    if (css.empty()) return;
    addUserStyle(style,
                 webkit_user_style_sheet_new(css.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                             WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr));
}

namespace {

// The last shared sheet made, so that every page given the same text holds the same sheet
// instead of a copy of its own (the generic hiding sheet runs to a megabyte).
struct SharedSheetCache {
    // Weak, so the cache never keeps the text's owner alive.
    std::weak_ptr<const void> owner;
    std::string_view css;
    WebKitUserStyleSheet* sheet = nullptr;
};

WebKitUserStyleSheet* sharedSheet(const SharedStyleSheet& wanted) {
    static SharedSheetCache cache;
    const auto owner = cache.owner.lock();
    // Matched by identity, not by text: the same living owner and the same bytes at the same
    // address and length. Equal text elsewhere makes a new sheet.
    const bool same = cache.sheet && owner && owner == wanted.owner &&
                      cache.css.data() == wanted.css.data() &&
                      cache.css.size() == wanted.css.size();
    if (!same) {
        // Drops only the cache's own reference; pages keep theirs.
        if (cache.sheet) webkit_user_style_sheet_unref(cache.sheet);
        cache.owner = wanted.owner;
        cache.css = wanted.css;
        // Copied into a string first, since a string_view need not end in NUL.
        cache.sheet = webkit_user_style_sheet_new(std::string(wanted.css).c_str(),
                                                  WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                  WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    }
    // Each caller gets its own reference, which removeUserStyle later releases.
    return webkit_user_style_sheet_ref(cache.sheet);
}

}  // namespace

void WebKitPageEngine::setSharedUserStyle(UserStyle style, const SharedStyleSheet& sheet) {
    // Empty css removes the style.
    if (sheet.css.empty()) return removeUserStyle(style);
    WebKitUserStyleSheet* shared = sharedSheet(sheet);
    const auto present = userStyles_.find(style);
    // Adding it again would make every frame of the page take the whole sheet again.
    if (present != userStyles_.end() && present->second == shared)
        return webkit_user_style_sheet_unref(shared);
    removeUserStyle(style);
    addUserStyle(style, shared);
}

void WebKitPageEngine::removeUserStyle(UserStyle style) {
    const auto found = userStyles_.find(style);
    if (found == userStyles_.end()) return;
    // Removed from the content manager, then the map's reference is released.
    webkit_user_content_manager_remove_style_sheet(webkit_web_view_get_user_content_manager(view_),
                                                   found->second);
    webkit_user_style_sheet_unref(found->second);
    userStyles_.erase(found);
}

void WebKitPageEngine::addUserStyle(UserStyle style, WebKitUserStyleSheet* sheet) {
    webkit_user_content_manager_add_style_sheet(webkit_web_view_get_user_content_manager(view_),
                                                sheet);
    // The map takes over the caller's reference; callers remove any earlier sheet for the style
    // first, because this overwrites the entry.
    userStyles_[style] = sheet;
}

void WebKitPageEngine::setCustomCharset(const std::string& charset) {
    // The engine reloads the page in the new character set by itself.
    webkit_web_view_set_custom_charset(view_, charset.empty() ? nullptr : charset.c_str());
}

void WebKitPageEngine::showContextMenu(int x, int y) {
    // Replays a right click at the point, so the engine's own menu path opens it.
    if (input_) input_->replayRightClick(x, y);
}

std::optional<PagePoint> WebKitPageEngine::pointer() const {
    GtkWidget* widget = GTK_WIDGET(view_);
    GdkWindow* window = gtk_widget_get_window(widget);
    // An unrealized or unmapped view has no pointer position.
    if (!window || !gtk_widget_get_mapped(widget)) return std::nullopt;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    GdkDevice* device = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!device) return std::nullopt;
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    GdkWindow* topWindow = gtk_widget_get_window(top);
    if (!topWindow) return std::nullopt;
    int x = 0;
    int y = 0;
    // The position is read relative to the toplevel window, then translated into the view.
    gdk_window_get_device_position(topWindow, device, &x, &y, nullptr);
    int inX = 0;
    int inY = 0;
    if (!gtk_widget_translate_coordinates(top, widget, x, y, &inX, &inY)) return std::nullopt;
    // Points outside the view give nothing; the edges count as inside, so an x equal to width() is
    // kept.
    if (inX < 0 || inY < 0 || inX > width() || inY > height()) return std::nullopt;
    return PagePoint{inX, inY};
}

int WebKitPageEngine::width() const {
    return gtk_widget_get_allocated_width(GTK_WIDGET(view_));
}

int WebKitPageEngine::height() const {
    return gtk_widget_get_allocated_height(GTK_WIDGET(view_));
}

}  // namespace velvane
