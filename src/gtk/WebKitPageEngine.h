#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/LoadTracker.h"
#include "engine/LoadTrackerHost.h"
#include "gtk/GtkClock.h"
#include "gtk/GtkScheduler.h"
#include "gtk/PageContextMenu.h"
#include "gtk/WebKitDocumentCommands.h"
#include "gtk/WebKitPageDrop.h"
#include "gtk/WebKitPageInput.h"
#include "gtk/WebKitPageResources.h"
#include "gtk/WebKitPageScripts.h"
#include "platform/PageEngine.h"

namespace velvane {

// The page engine of one page view over one WebKitWebView. The engine's signals become the plain
// events of a LoadTracker, which raises the events of IPageEngineEvents; every signal handler
// ends quietly on a failure (logged), as engine callbacks must.
class WebKitPageEngine : public IPageEngine, private ILoadTrackerHost {
  public:
    // relatedView: the view of the page that asked for this window, or null. Only a view
    // created related to the asking page can be handed to that page as its new window.
    WebKitPageEngine(WebKitWebContext* context, WebKitWebView* relatedView);
    ~WebKitPageEngine() override;
    WebKitPageEngine(const WebKitPageEngine&) = delete;
    WebKitPageEngine& operator=(const WebKitPageEngine&) = delete;

    // The page area, to be placed in the page window. The engine keeps it alive and destroys it
    // with itself.
    GtkWidget* widget() const { return GTK_WIDGET(view_); }
    WebKitWebView* webView() const { return view_; }

    // Where goHome goes; "about:blank" while none is set.
    void setHomeUrl(const std::string& url) { homeUrl_ = url; }
    const std::string& homeUrl() const { return homeUrl_; }

    // The address a page reports when its first navigation was cancelled and it shows nothing.
    static constexpr const char* kNavigationCanceled = LoadTracker::kNavigationCanceled;

    void setEvents(IPageEngineEvents* events) override;

    void navigate(const NavigateRequest& request) override;
    int goBack(int steps) override;
    int goForward(int steps) override;
    void goHome() override;
    void stop() override;
    void refresh(RefreshLevel level) override;

    std::string locationUrl() const override;
    std::string locationName() const override;
    bool busy() const override;
    bool secure() const override;

    std::string linkAt(int x, int y) const override;
    void showErrorPage(const std::string& html, const std::string& failedUrl) override;

    std::vector<HistoryEntry> backList(int limit) const override;
    std::vector<HistoryEntry> forwardList(int limit) const override;

    bool execWB(EngineCommand command, bool prompt, const std::string& path = {}) override;
    double zoom() const override;
    void setZoom(double level) override;
    bool execDocument(DocumentCommand command) override;

    void runScript(const std::string& code, ScriptCallback done) override;
    void runPageScript(const std::string& code, ScriptCallback done) override;

    void setDownloadControl(std::uint32_t flags) override;
    std::uint32_t downloadControl() const override { return downloadControl_; }

    void sendExtensionMessage(const std::string& name, const std::string& payload) override;
    void fetchResource(const std::string& url, ResourceCallback done) override;

    void scrollBy(int dx, int dy, bool smooth) override;
    void setUserStyle(UserStyle style, const std::string& css) override;
    void setSharedUserStyle(UserStyle style, const SharedStyleSheet& sheet) override;
    void setCustomCharset(const std::string& charset) override;
    void showContextMenu(int x, int y) override;
    std::optional<PagePoint> pointer() const override;

    int width() const override;
    int height() const override;

  private:
    void removeUserStyle(UserStyle style);
    // Takes over the reference to sheet.
    void addUserStyle(UserStyle style, WebKitUserStyleSheet* sheet);
    // After a drop the program took from a link drag: the link loses the focus its press gave.
    void releaseDraggedLinkFocus();

    // ---- signals (WebKitPageEngineSignals.cpp): each becomes an event of the tracker ----
    void connectSignals();
    static gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
    static void onClose(WebKitWebView* view, gpointer self);
    static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean onLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri,
                                 GError* error, gpointer self);
    static void onProgressNotify(GObject* object, GParamSpec* property, gpointer self);
    static void onTitleNotify(GObject* object, GParamSpec* property, gpointer self);
    static void onUriNotify(GObject* object, GParamSpec* property, gpointer self);
    static void onMouseTargetChanged(WebKitWebView* view, WebKitHitTestResult* hit, guint modifiers,
                                     gpointer self);
    static void onBackForwardChanged(WebKitBackForwardList* list, WebKitBackForwardListItem* added,
                                     gpointer removed, gpointer self);
    static gboolean onUserMessage(WebKitWebView* view, WebKitUserMessage* message, gpointer self);
    static void onPageMessage(WebKitUserContentManager* manager, WebKitJavascriptResult* result,
                              gpointer self);
    static gboolean onScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer self);
    static gboolean onTlsErrors(WebKitWebView* view, gchar* uri, GTlsCertificate* certificate,
                                GTlsCertificateFlags errors, gpointer self);
    static void onWebProcessTerminated(WebKitWebView* view,
                                       WebKitWebProcessTerminationReason reason, gpointer self);

    void decideNavigation(WebKitPolicyDecision* decision);
    GtkWidget* createWindow(WebKitNavigationAction* action);
    void pageMessage(JSCValue* value);
    bool scriptDialog(WebKitScriptDialog* dialog);

    // ---- ILoadTrackerHost ----
    std::string pageTitle() const override;
    HistoryState historyState() const override;
    void readTitle(std::function<void(const std::string&)> done) override;
    void afterPageMessages(std::function<void()> done) override;
    void answerHeld(unsigned heldId, bool go) override;
    void documentChanged() override;
    void scriptsReturned() override;

    void navigatePost(const NavigateRequest& request, const std::string& url);
    // Goes steps entries back (direction -1) or forward (1), as far as the history reaches.
    int travel(int direction, int steps);

    IPageEngineEvents* events_ = nullptr;
    WebKitWebView* view_ = nullptr;
    WebKitWebView* relatedView_ = nullptr;  // identity only; never dereferenced
    WebKitDocumentCommands documentCommands_;

    std::string homeUrl_;
    std::uint32_t downloadControl_ = 0;

    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    // Work posted by this engine ends with it.
    GtkScheduler scheduler_;
    GtkClock clock_;
    std::unique_ptr<WebKitPageScripts> scripts_;
    std::unique_ptr<LoadTracker> tracker_;
    std::unique_ptr<WebKitPageInput> input_;
    std::unique_ptr<WebKitPageDrop> drop_;
    std::unique_ptr<PageContextMenu> contextMenu_;
    std::unique_ptr<WebKitPageResources> resources_;
    // The program's style sheets over the pages, by kind.
    std::map<UserStyle, WebKitUserStyleSheet*> userStyles_;
    // Navigation decisions the tracker answers later, by its id.
    std::map<unsigned, WebKitPolicyDecision*> held_;
};

}  // namespace velvane
