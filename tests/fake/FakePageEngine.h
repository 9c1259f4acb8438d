#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/PageEngine.h"

namespace velvane {

class FakePageEngineFactory;

struct ExecCall {
    EngineCommand command = EngineCommand::Copy;
    bool prompt = false;
    std::string path;
};

// Where a script ran: the program's own script world or the page's.
enum class ScriptWorld { Program, Page };

struct ScriptResult {
    bool ok = true;
    std::string json = "null";
};

// A scripted page engine. It records every operation and raises events only when a test asks,
// in the order WebKit raises them. A test drives whole loads (simulateLoad), a load step by step
// (beginLoad, commitLoad, finishLoad) or single events (raise...). Every event handler is guarded
// as the real engine guards it, but an exception escaping a handler also fails the running test.
class FakePageEngine : public IPageEngine {
  public:
    explicit FakePageEngine(FakePageEngineFactory* factory = nullptr,
                            IPageEngine* relatedTo = nullptr);
    ~FakePageEngine() override;
    FakePageEngine(const FakePageEngine&) = delete;
    FakePageEngine& operator=(const FakePageEngine&) = delete;

    // ---- IPageEngine ----
    void setEvents(IPageEngineEvents* events) override { events_ = events; }
    void navigate(const NavigateRequest& request) override;
    int goBack(int steps) override;
    int goForward(int steps) override;
    void goHome() override;
    void stop() override;
    void refresh(RefreshLevel level) override;
    std::string locationUrl() const override { return locationUrl_; }
    std::string locationName() const override { return locationName_; }
    bool busy() const override { return busy_; }
    bool secure() const override { return secure_; }
    std::string linkAt(int x, int y) const override;
    void showErrorPage(const std::string& html, const std::string& failedUrl) override;
    // Nearest entry first.
    std::vector<HistoryEntry> backList(int limit) const override;
    std::vector<HistoryEntry> forwardList(int limit) const override;
    bool execWB(EngineCommand command, bool prompt, const std::string& path = {}) override;
    double zoom() const override { return zoom_; }
    void setZoom(double level) override;
    bool execDocument(DocumentCommand command) override;
    void runScript(const std::string& code, ScriptCallback done) override;
    void runPageScript(const std::string& code, ScriptCallback done) override;
    void setDownloadControl(std::uint32_t flags) override;
    std::uint32_t downloadControl() const override { return downloadControl_; }
    void sendExtensionMessage(const std::string& name, const std::string& payload) override;
    // Answers at once from the resources set with setResource; others fail.
    void fetchResource(const std::string& url, ResourceCallback done) override;
    void scrollBy(int dx, int dy, bool smooth) override;
    void setUserStyle(UserStyle style, const std::string& css) override;
    void setCustomCharset(const std::string& charset) override;
    void showContextMenu(int x, int y) override {
        operations_.push_back("showContextMenu " + std::to_string(x) + " " + std::to_string(y));
    }
    std::optional<PagePoint> pointer() const override { return pointer_; }
    int width() const override { return width_; }
    int height() const override { return height_; }

    // ---- whole page loads ----
    // BeforeNavigate2 → (stops here when cancelled) → ProgressChange for each progress step →
    // NavigateComplete2 → CommandStateChange (back, then forward) → TitleChange → DocumentComplete
    // → ProgressChange(0, 0). An empty title reports the address, as the engine does for a page
    // without one. False when the navigation was cancelled, or when a handler started another
    // navigation or stopped this one (the rest of the load is then not raised).
    bool simulateLoad(const std::string& url, const std::string& title = {});
    // The page asks for a new window. The handler cancels, or hands back an engine created
    // related to this one, which then loads the address (unless loadIt is false). Returns the
    // adopted engine, or nullptr when no window was opened.
    // The adopted engine's first BeforeNavigate2 carries targetFrame: the name a link or form
    // gave the new window ("_blank" names none), as the real engine reports it.
    FakePageEngine* simulateNewWindow(const std::string& url, bool userGesture = false,
                                      bool loadIt = true, const std::string& targetFrame = {});
    // A load that fails: BeforeNavigate2 → ProgressChange → LoadFailed → ProgressChange(0, 0).
    // The location stays where it was.
    bool simulateFailure(const std::string& url, const std::string& reason = "Could not connect");
    // The page follows a link to url inside its document (an anchor): BeforeNavigate2,
    // NavigateComplete2, DocumentComplete and the command states; no progress and no TitleChange.
    bool simulateFragment(const std::string& url);
    // A frame inside the page loads: BeforeNavigate2, NavigateComplete2 and DocumentComplete
    // with topLevel false.
    bool simulateFrameLoad(const std::string& url);
    // The error page asked for by showErrorPage arrives, as the real engine reports it a moment
    // later (never from inside showErrorPage): NavigateComplete2 of the failed address, the
    // command states, TitleChange (title, else the page's <title>, else the address),
    // DocumentComplete and ProgressChange(0, 0); no BeforeNavigate2. False when no error page
    // is on its way or a handler moved the page elsewhere.
    bool finishErrorPage(const std::string& title = {});

    // ---- a load step by step ----
    // BeforeNavigate2 and the progress steps; false when cancelled. Fills the navigation details
    // from info (its url is replaced by url).
    bool beginLoad(const std::string& url, NavigationInfo info = {});
    // NavigateComplete2, the command states and TitleChange of the load begun. False when a
    // handler started another navigation or stopped this one.
    bool commitLoad(const std::string& title = {});
    // DocumentComplete and ProgressChange(0, 0); false as for commitLoad.
    bool finishLoad();

    // ---- single events ----
    NavigationInfo raiseBeforeNavigate(NavigationInfo info);
    NewWindowInfo raiseNewWindow(NewWindowInfo info);
    void raiseNavigateComplete(const std::string& url, bool topLevel = true);
    void raiseDocumentComplete(const std::string& url, bool topLevel = true);
    void raiseTitleChange(const std::string& title);
    void raiseStatusText(const std::string& text);
    void raiseProgress(long progress, long progressMax);
    void raiseCommandState(HistoryCommand command, bool enable);
    void raiseLoadFailed(const std::string& url, const std::string& reason);
    void raiseCloseRequested();
    // Input over the page; true when the handler consumed it.
    bool raisePageInput(const PageInput& input);
    // Something dragged in the page was dropped on it; true when the handler took it.
    bool raisePageDrop(const PageDrop& drop);
    ScriptDialogInfo raiseScriptDialog(ScriptDialogInfo info);
    void raiseExtensionMessage(const std::string& name, const std::string& payload);
    // The page's context menu opens on context: the program's items for it.
    std::vector<PageMenuItem> raiseContextMenu(const PageMenuContext& context);
    // The user chose one of the program's items.
    void raiseContextMenuCommand(int command, const PageMenuContext& context);

    // ---- scripting the engine ----
    // navigate(), goHome(), history moves and the refresh of an error page (which loads its
    // failed address again, in place of the error page's history entry) run the whole load
    // themselves (titles from setPageTitle); off by default. Without it, history moves only move
    // the location and report the command states.
    void setAutoLoad(bool on) { autoLoad_ = on; }
    void setPageTitle(const std::string& url, const std::string& title) { titles_[url] = title; }
    // Loads of from are redirected to to: after from's BeforeNavigate2, the engine asks about to
    // (no gesture), and to is the page that loads.
    void setRedirect(const std::string& from, const std::string& to) { redirects_[from] = to; }
    void setProgressSteps(std::vector<long> steps) { progressSteps_ = std::move(steps); }
    void setHomeUrl(const std::string& url) { homeUrl_ = url; }
    void setSecure(bool secure) { secure_ = secure; }
    void setBusy(bool busy) { busy_ = busy; }
    // The link element at a page point (every other point has none).
    void setLinkAt(int x, int y, const std::string& url) { links_[{x, y}] = url; }
    // The last error page shown, and for which address.
    const std::string& errorPageHtml() const { return errorPageHtml_; }
    void setSize(int width, int height);
    // Where the pointer is over the page (nothing: elsewhere).
    void setPointer(std::optional<PagePoint> point) { pointer_ = point; }
    // The page's scroll position as the program's scrollBy calls moved it.
    int scrollX() const { return scrollX_; }
    int scrollY() const { return scrollY_; }
    // The program's style sheet of that kind, empty when none is set.
    std::string userStyle(UserStyle style) const;
    const std::string& customCharset() const { return customCharset_; }
    void setLocation(const std::string& url, const std::string& name);
    void setExecResult(bool result) { execResult_ = result; }
    void setResource(const std::string& url, const std::string& data) { resources_[url] = data; }
    void setExecDocumentResult(bool result) { execDocumentResult_ = result; }

    // Script answers, looked for in this order: the next queued one-shot answer, the handler,
    // the first rule whose text occurs in the code, else ok with "null".
    void queueScriptResult(bool ok, const std::string& json);
    void setScriptHandler(std::function<std::optional<ScriptResult>(const std::string&)> handler) {
        scriptHandler_ = std::move(handler);
    }
    // Setting a rule for the same text again replaces it.
    void setScriptResult(const std::string& codeContains, bool ok, const std::string& json);
    // Deferred answers wait for deliverScriptResults(), as the real engine answers later.
    void setDeferScripts(bool defer) { deferScripts_ = defer; }
    int deliverScriptResults();
    std::size_t pendingScripts() const { return pendingScripts_.size(); }

    // ---- what the logic did ----
    // One line per operation: "navigate <url>", "goBack <n>", "goForward <n>", "goHome", "stop",
    // "refresh <level>", "execWB <command>", "setZoom <level>", "execDocument <command>",
    // "runScript", "runPageScript", "setDownloadControl <flags>", "sendExtensionMessage <name>",
    // "scrollBy <dx> <dy>", "setUserStyle <kind>", "setCustomCharset <name>", "showContextMenu <x>
    // <y>".
    const std::vector<std::string>& operations() const { return operations_; }
    const std::vector<NavigateRequest>& navigations() const { return navigations_; }
    const std::vector<std::string>& scripts() const { return scripts_; }
    // The world each script of scripts() ran in.
    const std::vector<ScriptWorld>& scriptWorlds() const { return scriptWorlds_; }
    const std::vector<ExecCall>& execCalls() const { return execCalls_; }
    const std::vector<DocumentCommand>& documentCommands() const { return documentCommands_; }
    const std::vector<std::pair<std::string, std::string>>& sentMessages() const {
        return sentMessages_;
    }
    void clearRecords();

    IPageEngine* relatedTo() const { return relatedTo_; }
    IPageEngineEvents* events() const { return events_; }

  private:
    friend class FakePageEngineFactory;

    template <typename Fn>
    void raise(const char* event, Fn&& fn);
    std::string titleFor(const std::string& url) const;
    bool runLoad(const std::string& url, const std::string& title, NavigationInfo info);
    int travel(int steps);
    ScriptResult answerFor(const std::string& code);
    void runIn(ScriptWorld world, const std::string& code, ScriptCallback done);

    FakePageEngineFactory* factory_;
    IPageEngine* relatedTo_;
    IPageEngineEvents* events_ = nullptr;

    std::string locationUrl_;
    std::string locationName_;
    bool busy_ = false;
    bool secure_ = false;
    double zoom_ = 1.0;
    std::uint32_t downloadControl_ = 0;
    std::optional<PagePoint> pointer_;
    int scrollX_ = 0;
    int scrollY_ = 0;
    std::map<UserStyle, std::string> userStyles_;
    std::string customCharset_;
    int width_ = 800;
    int height_ = 600;
    std::string homeUrl_ = "about:blank";
    bool autoLoad_ = false;
    std::map<std::string, std::string> titles_;
    std::map<std::string, std::string> resources_;
    std::map<std::string, std::string> redirects_;
    std::map<std::pair<int, int>, std::string> links_;
    std::string errorPageHtml_;
    std::string errorPageUrl_;  // the failed address of the error page asked for or shown
    bool errorPagePending_ = false;
    std::vector<long> progressSteps_{10, 60, 100};
    bool execResult_ = true;
    bool execDocumentResult_ = true;

    // The load under way: which one it is, where it goes, and whether it moves in the history.
    std::uint64_t loadId_ = 0;
    std::string pendingUrl_;
    bool travelling_ = false;
    std::vector<HistoryEntry> history_;
    int current_ = -1;

    std::deque<ScriptResult> queuedResults_;
    std::function<std::optional<ScriptResult>(const std::string&)> scriptHandler_;
    std::vector<std::pair<std::string, ScriptResult>> scriptRules_;
    bool deferScripts_ = false;
    std::vector<std::pair<ScriptCallback, ScriptResult>> pendingScripts_;

    std::vector<std::string> operations_;
    std::vector<NavigateRequest> navigations_;
    std::vector<std::string> scripts_;
    std::vector<ScriptWorld> scriptWorlds_;
    std::vector<ExecCall> execCalls_;
    std::vector<DocumentCommand> documentCommands_;
    std::vector<std::pair<std::string, std::string>> sentMessages_;
};

}  // namespace velvane
