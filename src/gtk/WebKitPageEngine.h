#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "gtk/NavigationHints.h"
#include "gtk/PageContextMenu.h"
#include "gtk/WebKitDocumentCommands.h"
#include "gtk/WebKitPageInput.h"
#include "platform/PageEngine.h"

namespace velvane {

// The page engine of one page view over one WebKitWebView. Engine signals become the events of
// IPageEngineEvents; every signal handler swallows every failure, as engine callbacks must.
class WebKitPageEngine : public IPageEngine {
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
    static constexpr const char* kNavigationCanceled = "about:NavigationCanceled";

    void setEvents(IPageEngineEvents* events) override { events_ = events; }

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

    int width() const override;
    int height() const override;

    // The engine answers whether the page may navigate at once, except for navigations the page
    // starts by itself whose frame is still unknown: those wait for the page to have said what
    // it announced (at most this long).
    static constexpr guint kFrameWaitMs = 250;

  private:
    // A POST navigation goes through a generated form page (see PostFormPage); while it is on
    // its way the form page's own load is kept from the events.
    enum class PostStage { None, FormPage, Submitted };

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

    enum class Verdict { Use, Ignore, Later };
    Verdict decideNavigation(WebKitNavigationPolicyDecision* decision);
    // Asks the logic about a navigation whose details are all known; true lets it go ahead.
    bool judgeNavigation(NavigationInfo& info);
    // Holds a navigation until the page has said which frame it is for.
    void holdNavigation(WebKitPolicyDecision* decision, NavigationInfo info);
    void releaseNavigation(unsigned id);
    void rememberNewWindowTarget(WebKitNavigationAction* action);
    void pageMessage(JSCValue* value);
    bool scriptDialog(WebKitScriptDialog* dialog);
    // Responses are all shown for now; the download hand-off will take the ones it claims here.
    void decideResponse(WebKitResponsePolicyDecision* decision);
    GtkWidget* createWindow(WebKitNavigationAction* action);
    void loadChanged(WebKitLoadEvent event);
    // The engine reports a page's title after the load has finished; the completion waits for
    // the title (probed from the page) so that TitleChange comes before DocumentComplete.
    void awaitTitleThenComplete(const std::string& uri);
    void completeLoad(const std::string& probedTitle);
    void sendTitle(const std::string& title);
    bool loadFailed(const std::string& uri, GError* error);
    void uriChanged();
    void updateCommandState();
    void reportProgress(long progress, long progressMax);
    void endPostForm();
    void navigatePost(const NavigateRequest& request, const std::string& url);
    // Goes steps entries back (direction -1) or forward (1), as far as the history reaches.
    int travel(int direction, int steps);

    // world: the script world's name, nullptr for the page's own.
    void evaluate(const std::string& code, const char* world, ScriptCallback done);
    // Runs work later on the main loop, unless this engine is gone by then.
    void post(std::function<void()> work);

    IPageEngineEvents* events_ = nullptr;
    WebKitWebView* view_ = nullptr;
    WebKitWebView* relatedView_ = nullptr;  // identity only; never dereferenced
    GCancellable* cancellable_ = nullptr;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    WebKitDocumentCommands documentCommands_;

    std::string homeUrl_;
    std::uint32_t downloadControl_ = 0;

    bool loading_ = false;            // between load STARTED and FINISHED
    bool committedThisLoad_ = false;  // the current load reached COMMITTED
    bool failedThisLoad_ = false;     // the current load reported a failure
    bool titleSentThisLoad_ = false;
    bool everCommitted_ = false;
    // A load asked for by the program has not reached the engine's decision yet; the address
    // the engine shows meanwhile is only the one asked for.
    bool apiLoadPending_ = false;
    bool completionPending_ = false;
    std::string completionUri_;
    unsigned completionSerial_ = 0;
    std::string lastTitle_;  // last title sent for the current document
    bool navigationCanceled_ =
        false;  // first navigation cancelled: location is kNavigationCanceled
    std::string committedUri_;
    long lastProgress_ = -1;
    std::string statusText_;
    bool canGoBack_ = false;
    bool canGoForward_ = false;

    std::unique_ptr<WebKitPageInput> input_;
    std::unique_ptr<PageContextMenu> contextMenu_;
    NavigationHints hints_;
    struct HeldNavigation {
        WebKitPolicyDecision* decision;
        NavigationInfo info;
    };
    std::map<unsigned, HeldNavigation> held_;
    unsigned heldSerial_ = 0;
    // The name and user gesture of the window this engine was created for, handed to its first
    // navigation as the engine asks about it without them.
    std::string newWindowTarget_;
    bool newWindowGesture_ = false;
    bool firstDecisionTaken_ = false;
    // A target name that opened a new window, until the engine asks for that window.
    std::string pendingWindowTarget_;

    // The program's own page for a failed load: asked for, being loaded, shown.
    std::string errorPageUrl_;
    bool errorPageAsked_ = false;
    bool errorPageLoading_ = false;

    PostStage postStage_ = PostStage::None;
    std::size_t postSize_ = 0;
    bool scriptsLentForPost_ = false;
};

}  // namespace velvane
