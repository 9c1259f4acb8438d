/*
 * Implements the fake engine: each IPageEngine call appends a line to operations_ and other
 * records, while load simulations raise events through the handler given to setEvents. A load is
 * split into beginLoad (BeforeNavigate2, redirects, progress), commitLoad (history,
 * NavigateComplete2, command states, title) and finishLoad (DocumentComplete, final progress);
 * navigate, goHome, history moves and an error page's refresh chain them when autoLoad_ is on.
 * loadId_ is raised by navigations, stop and showErrorPage, and each step checks it after every
 * event, returning false once a handler changed it. Script answers come from queued results, a
 * handler or rules, delivered at once or held for deliverScriptResults.
 */
#include "fake/FakePageEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <sstream>

#include "fake/FakePageEngineFactory.h"

namespace velvane {

namespace {
// Streams the value after the name, so describe("goBack", 2) gives "goBack 2" and a double zoom
// keeps its stream formatting.
template <typename Value>
std::string describe(const char* operation, const Value& value) {
    std::ostringstream out;
    out << operation << ' ' << value;
    return out.str();
}

// A throwing callback becomes a test failure and is swallowed, so in deliverScriptResults one bad
// callback does not stop the rest from being called.
void guardedCallback(const ScriptCallback& done, const ScriptResult& result) {
    try {
        done(result.ok, result.json);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "script callback threw: " << e.what();
    } catch (...) {
        ADD_FAILURE() << "script callback threw a non-standard exception";
    }
}
}  // namespace

// Both pointers may be null; relatedTo_ is only read back through relatedTo(), which
// simulateNewWindow checks on the engine a handler adopts.
FakePageEngine::FakePageEngine(FakePageEngineFactory* factory, IPageEngine* relatedTo)
    : factory_(factory), relatedTo_(relatedTo) {}

// Asks the factory to forget this engine before it goes, when it was made by one.
FakePageEngine::~FakePageEngine() {
    if (factory_) factory_->forget(this);
}

// With no events handler set the event is dropped; otherwise a handler exception fails the test
// but is caught here, so the caller goes on to its next loadId_ check and step.
template <typename Fn>
void FakePageEngine::raise(const char* event, Fn&& fn) {
    if (!events_) return;
    try {
        fn(*events_);
    } catch (const std::exception& e) {
        ADD_FAILURE() << event << " handler threw: " << e.what();
    } catch (...) {
        ADD_FAILURE() << event << " handler threw a non-standard exception";
    }
}

// ---- IPageEngine ----

void FakePageEngine::navigate(const NavigateRequest& request) {
    operations_.push_back("navigate " + request.url);
    navigations_.push_back(request);
    ++loadId_;  // a new navigation supersedes the load under way
    // Without autoLoad the request is only recorded and the superseding id bump above still
    // applies; the test then drives the load itself.
    if (!autoLoad_) return;
    // Only the target frame and the post data size carry into BeforeNavigate2; beginLoad fills
    // url, topLevel and cancel.
    NavigationInfo info;
    info.targetFrame = request.targetFrame;
    info.postDataSize = request.postData.size();
    runLoad(request.url, titleFor(request.url), info);
}

int FakePageEngine::goBack(int steps) {
    operations_.push_back(describe("goBack", steps));
    // Non-positive counts move nothing; goBack(2) with current entry 3 asks travel for delta -2,
    // landing on entry 1.
    return steps > 0 ? travel(-steps) : 0;
}

int FakePageEngine::goForward(int steps) {
    operations_.push_back(describe("goForward", steps));
    return steps > 0 ? travel(steps) : 0;
}

void FakePageEngine::goHome() {
    operations_.push_back("goHome");
    ++loadId_;
    if (autoLoad_) runLoad(homeUrl_, titleFor(homeUrl_), {});
}

void FakePageEngine::stop() {
    operations_.push_back("stop");
    // Bumping the id makes any load step still running, for example one whose handler called stop,
    // fail its next check.
    ++loadId_;
    busy_ = false;
}

void FakePageEngine::refresh(RefreshLevel level) {
    operations_.push_back(describe("refresh", static_cast<int>(level)));
    // An error page is refreshed by trying its address again.
    if (!autoLoad_ || errorPagePending_ || errorPageUrl_.empty() || locationUrl_ != errorPageUrl_)
        return;
    // Copied because a handler inside beginLoad may call showErrorPage and overwrite errorPageUrl_
    // while the load is running.
    const std::string url = errorPageUrl_;
    if (!beginLoad(url)) return;
    travelling_ = true;  // the error page's entry becomes the page's
    if (commitLoad(titleFor(url))) finishLoad();
}

std::string FakePageEngine::linkAt(int x, int y) const {
    auto found = links_.find({x, y});
    // Only the exact point given to setLinkAt matches; any other point yields an empty address.
    return found == links_.end() ? std::string() : found->second;
}

// Raises no events: the location moves to the failed address at once, and finishErrorPage later
// delivers the load events.
void FakePageEngine::showErrorPage(const std::string& html, const std::string& failedUrl) {
    operations_.push_back("showErrorPage " + failedUrl);
    errorPageHtml_ = html;
    errorPageUrl_ = failedUrl;
    errorPagePending_ = true;
    ++loadId_;  // the error page replaces whatever was loading
    locationUrl_ = failedUrl;
}

bool FakePageEngine::finishErrorPage(const std::string& title) {
    // Clearing the flag first makes a second call return false and keeps refresh from acting until
    // this arrives.
    if (!errorPagePending_) return false;
    errorPagePending_ = false;
    std::string name = title;
    if (name.empty()) {
        const auto open = errorPageHtml_.find("<title>");
        const auto close = errorPageHtml_.find("</title>");
        if (open != std::string::npos && close != std::string::npos && close > open)
            name = errorPageHtml_.substr(open + 7, close - open - 7);
    }
    // No beginLoad, so no BeforeNavigate2 and no progress; travelling_ false makes commitLoad
    // append a new history entry after the current one.
    pendingUrl_ = errorPageUrl_;
    travelling_ = false;
    return commitLoad(name) && finishLoad();
}

std::vector<HistoryEntry> FakePageEngine::backList(int limit) const {
    std::vector<HistoryEntry> list;
    // Walks from the entry before the current one toward the oldest: with four entries, current 3
    // and limit 2, it returns entries 2 then 1; current_ -1 or limit 0 gives none.
    for (int i = current_ - 1; i >= 0 && static_cast<int>(list.size()) < limit; --i)
        list.push_back(history_[i]);
    return list;
}

std::vector<HistoryEntry> FakePageEngine::forwardList(int limit) const {
    std::vector<HistoryEntry> list;
    // Nearest first as well, stopping at the end of the history or at limit entries.
    for (int i = current_ + 1;
         i < static_cast<int>(history_.size()) && static_cast<int>(list.size()) < limit; ++i)
        list.push_back(history_[i]);
    return list;
}

bool FakePageEngine::execWB(EngineCommand command, bool prompt, const std::string& path) {
    operations_.push_back(describe("execWB", static_cast<int>(command)));
    execCalls_.push_back(ExecCall{command, prompt, path});
    // Every command gets the same configured answer, true unless setExecResult changed it.
    return execResult_;
}

void FakePageEngine::setZoom(double level) {
    operations_.push_back(describe("setZoom", level));
    zoom_ = level;
}

bool FakePageEngine::execDocument(DocumentCommand command) {
    operations_.push_back(describe("execDocument", static_cast<int>(command)));
    documentCommands_.push_back(command);
    return execDocumentResult_;
}

void FakePageEngine::runScript(const std::string& code, ScriptCallback done) {
    operations_.push_back("runScript");
    runIn(ScriptWorld::Program, code, std::move(done));
}

void FakePageEngine::runPageScript(const std::string& code, ScriptCallback done) {
    operations_.push_back("runPageScript");
    runIn(ScriptWorld::Page, code, std::move(done));
}

void FakePageEngine::runIn(ScriptWorld world, const std::string& code, ScriptCallback done) {
    scripts_.push_back(code);
    scriptWorlds_.push_back(world);
    // The answer is picked before the callback test, so a script run with no callback still uses
    // up a queued one-shot answer.
    const ScriptResult result = answerFor(code);
    if (!done) return;
    if (deferScripts_) {
        // The answer is fixed now; rules changed before delivery do not alter it.
        pendingScripts_.emplace_back(std::move(done), result);
        return;
    }
    guardedCallback(done, result);
}

void FakePageEngine::setDownloadControl(std::uint32_t flags) {
    operations_.push_back(describe("setDownloadControl", flags));
    downloadControl_ = flags;
}

void FakePageEngine::fetchResource(const std::string& url, ResourceCallback done) {
    operations_.push_back("fetchResource " + url);
    const auto found = resources_.find(url);
    // The callback runs before fetchResource returns; an unknown address gets false and empty
    // data.
    if (found == resources_.end()) {
        done(false, {});
    } else {
        done(true, found->second);
    }
}

void FakePageEngine::sendExtensionMessage(const std::string& name, const std::string& payload) {
    operations_.push_back("sendExtensionMessage " + name);
    sentMessages_.emplace_back(name, payload);
}

void FakePageEngine::scrollBy(int dx, int dy, bool smooth) {
    operations_.push_back("scrollBy " + std::to_string(dx) + " " + std::to_string(dy) +
                          (smooth ? " smooth" : ""));
    // Clamped at zero with no upper bound: at scrollY 30, a dy of -50 leaves 0.
    scrollX_ = std::max(0, scrollX_ + dx);
    scrollY_ = std::max(0, scrollY_ + dy);
}

void FakePageEngine::setUserStyle(UserStyle style, const std::string& css) {
    operations_.push_back(describe("setUserStyle", static_cast<int>(style)));
    // An empty sheet removes the entry, so userStyle reports none again.
    if (css.empty())
        userStyles_.erase(style);
    else
        userStyles_[style] = css;
}

std::string FakePageEngine::userStyle(UserStyle style) const {
    const auto found = userStyles_.find(style);
    return found == userStyles_.end() ? std::string() : found->second;
}

void FakePageEngine::setCustomCharset(const std::string& charset) {
    operations_.push_back("setCustomCharset " + charset);
    customCharset_ = charset;
}

// ---- loads ----

bool FakePageEngine::simulateLoad(const std::string& url, const std::string& title) {
    // Plain load with default navigation details; the title given is shown unless a redirect sends
    // the load elsewhere.
    return runLoad(url, title, {});
}

bool FakePageEngine::runLoad(const std::string& url, const std::string& title,
                             NavigationInfo info) {
    if (!beginLoad(url, std::move(info))) return false;
    // A redirected load shows the page it was sent to.
    const std::string shown = pendingUrl_ == url ? title : titleFor(pendingUrl_);
    // Short-circuit: finishLoad runs only when the commit was not superseded.
    return commitLoad(shown) && finishLoad();
}

bool FakePageEngine::beginLoad(const std::string& url, NavigationInfo info) {
    // The id taken after this increment is compared after each event; any navigation, stop or
    // error page started by a handler raises loadId_ and ends this load.
    const std::uint64_t id = ++loadId_;
    // Cleared so a fresh load appends to history; travel and refresh set it after beginLoad
    // returns.
    travelling_ = false;
    info.url = url;
    info.topLevel = true;
    info.cancel = false;
    NavigationInfo decided = raiseBeforeNavigate(info);
    if (decided.cancel || loadId_ != id) return false;
    // The engine asks again for where a redirect leads, as a navigation of no gesture.
    std::string target = url;
    // Each hop is asked about as its own BeforeNavigate2 carrying only the address and the
    // original target frame, so the gesture flag is left at its default.
    for (auto next = redirects_.find(target); next != redirects_.end();
         next = redirects_.find(target)) {
        target = next->second;
        NavigationInfo redirected;
        redirected.url = target;
        redirected.targetFrame = info.targetFrame;
        decided = raiseBeforeNavigate(redirected);
        if (decided.cancel || loadId_ != id) return false;
    }
    pendingUrl_ = target;
    // Busy is set only after every BeforeNavigate2 let the load go on.
    busy_ = true;
    // Each step is reported out of 100; the default steps are 10, 60 and 100.
    for (long step : progressSteps_) {
        raiseProgress(step, 100);
        if (loadId_ != id) return false;
    }
    return true;
}

bool FakePageEngine::commitLoad(const std::string& title) {
    // No increment here: the id of the load begun is kept, so a handler's navigation during these
    // events is detected.
    const std::uint64_t id = loadId_;
    const std::string url = pendingUrl_;
    const std::string name = title.empty() ? url : title;
    // A history move keeps the entry travel already selected instead of adding one.
    if (travelling_) {
        travelling_ = false;
    } else {
        // Drops entries ahead of the current one, then appends: history [A, B, C] with current 0
        // becomes [A, D] with current 1.
        history_.resize(static_cast<std::size_t>(current_ + 1));
        history_.push_back(HistoryEntry{url, name});
        current_ = static_cast<int>(history_.size()) - 1;
    }
    // Sets the location to the committed address before the handler runs.
    raiseNavigateComplete(url, true);
    if (loadId_ != id) return false;
    raiseCommandState(HistoryCommand::Back, current_ > 0);
    if (loadId_ != id) return false;
    // Forward is disabled after an append, because the append just dropped every forward entry.
    raiseCommandState(HistoryCommand::Forward, current_ + 1 < static_cast<int>(history_.size()));
    if (loadId_ != id) return false;
    // Also renames the current history entry when its address matches the location.
    raiseTitleChange(name);
    return loadId_ == id;
}

bool FakePageEngine::finishLoad() {
    const std::uint64_t id = loadId_;
    // Cleared before DocumentComplete so its handler sees the engine idle.
    busy_ = false;
    // Reports the location set at commit, which a handler may have changed with setLocation.
    raiseDocumentComplete(locationUrl_, true);
    if (loadId_ != id) return false;
    raiseProgress(0, 0);
    return loadId_ == id;
}

// Raises its own id like beginLoad, so the same supersede checks apply, but busy and progress are
// untouched.
bool FakePageEngine::simulateFragment(const std::string& url) {
    const std::uint64_t id = ++loadId_;
    NavigationInfo info;
    info.url = url;
    info.topLevel = true;
    info.cancel = false;
    if (raiseBeforeNavigate(info).cancel || loadId_ != id) return false;
    // A new history entry of the same document; no load, no new title.
    history_.resize(static_cast<std::size_t>(current_ + 1));
    // Keeps the document's current name, since an anchor brings no new title.
    history_.push_back(HistoryEntry{url, locationName_});
    current_ = static_cast<int>(history_.size()) - 1;
    raiseNavigateComplete(url, true);
    if (loadId_ != id) return false;
    raiseDocumentComplete(url, true);
    if (loadId_ != id) return false;
    raiseCommandState(HistoryCommand::Back, current_ > 0);
    // Always false: the resize above dropped every forward entry.
    raiseCommandState(HistoryCommand::Forward, false);
    return loadId_ == id;
}

int FakePageEngine::travel(int delta) {
    const int last = static_cast<int>(history_.size()) - 1;
    // Clamped into the history: with three entries, current 1 and delta -5, target is 0 and one
    // step is taken; an empty history returns 0 below.
    const int target = std::clamp(current_ + delta, 0, std::max(last, 0));
    const int taken = std::abs(target - current_);
    if (history_.empty() || taken == 0) return 0;
    const HistoryEntry entry = history_[target];
    const int previous = current_;
    // Without autoLoad only the location and command states change, and the id bump cancels any
    // load in progress.
    if (!autoLoad_) {
        ++loadId_;
        current_ = target;
        setLocation(entry.url, entry.title);
        raiseCommandState(HistoryCommand::Back, current_ > 0);
        raiseCommandState(HistoryCommand::Forward, current_ < last);
        return taken;
    }
    // Moved before the load so handlers of BeforeNavigate2 already see the new position.
    current_ = target;
    if (!beginLoad(entry.url)) {
        // Restored only when no handler moved current_ itself, for example by starting another
        // load.
        if (current_ == target) current_ = previous;
        return 0;
    }
    // Set after beginLoad, which clears it, so commitLoad reuses the entry instead of appending.
    travelling_ = true;
    if (commitLoad(entry.title)) finishLoad();
    return taken;
}

FakePageEngine* FakePageEngine::simulateNewWindow(const std::string& url, bool userGesture,
                                                  bool loadIt, const std::string& targetFrame) {
    NewWindowInfo info;
    info.url = url;
    info.userGesture = userGesture;
    const NewWindowInfo decided = raiseNewWindow(info);
    // The handler opens a window by setting adopt; cancel or no adopt means none was opened.
    if (decided.cancel || !decided.adopt) return nullptr;
    auto* adopted = dynamic_cast<FakePageEngine*>(decided.adopt);
    if (!adopted) {
        ADD_FAILURE() << "NewWindow2 handed back an engine that is not a fake engine";
        return nullptr;
    }
    // The real engine can only hand a window to a view created related to the source.
    if (adopted->relatedTo() != this)
        ADD_FAILURE() << "NewWindow2 handed back an engine not created related to its source";
    if (loadIt) {
        NavigationInfo first;
        first.userGesture = userGesture;
        // "_blank" names no frame, so it is left empty as is an empty name.
        if (targetFrame != "_blank") first.targetFrame = targetFrame;
        // The title is looked up on this source engine, through its own titles or its factory,
        // while the events go to the adopted engine's handler.
        adopted->runLoad(url, titleFor(url), first);
    }
    return adopted;
}

bool FakePageEngine::simulateFailure(const std::string& url, const std::string& reason) {
    if (!beginLoad(url)) return false;
    const std::uint64_t id = loadId_;
    // beginLoad already raised BeforeNavigate2 and the progress steps; nothing is committed, so
    // history and location stay as they were.
    busy_ = false;
    raiseLoadFailed(url, reason);
    // Returns true even when a LoadFailed handler moved the page; only the final progress event is
    // then skipped.
    if (loadId_ == id) raiseProgress(0, 0);
    return true;
}

bool FakePageEngine::simulateFrameLoad(const std::string& url) {
    NavigationInfo info;
    info.url = url;
    info.topLevel = false;
    // No id, busy or history change, and the location stays put because NavigateComplete2 updates
    // it only for top-level loads.
    if (raiseBeforeNavigate(info).cancel) return false;
    raiseNavigateComplete(url, false);
    raiseDocumentComplete(url, false);
    return true;
}

// ---- single events ----

NavigationInfo FakePageEngine::raiseBeforeNavigate(NavigationInfo info) {
    // The handler edits this copy, so its choices such as cancel come back in the returned value.
    raise("BeforeNavigate2", [&](IPageEngineEvents& e) { e.onBeforeNavigate2(info); });
    return info;
}

NewWindowInfo FakePageEngine::raiseNewWindow(NewWindowInfo info) {
    raise("NewWindow2", [&](IPageEngineEvents& e) { e.onNewWindow2(info); });
    return info;
}

void FakePageEngine::raiseNavigateComplete(const std::string& url, bool topLevel) {
    if (topLevel) locationUrl_ = url;
    raise("NavigateComplete2", [&](IPageEngineEvents& e) { e.onNavigateComplete2(url, topLevel); });
}

void FakePageEngine::raiseDocumentComplete(const std::string& url, bool topLevel) {
    raise("DocumentComplete", [&](IPageEngineEvents& e) { e.onDocumentComplete(url, topLevel); });
}

void FakePageEngine::raiseTitleChange(const std::string& title) {
    locationName_ = title;
    // Only the current entry whose address is the location takes the title, so a title raised on
    // its own can rename history.
    if (current_ >= 0 && history_[current_].url == locationUrl_) history_[current_].title = title;
    raise("TitleChange", [&](IPageEngineEvents& e) { e.onTitleChange(title); });
}

void FakePageEngine::raiseStatusText(const std::string& text) {
    raise("StatusTextChange", [&](IPageEngineEvents& e) { e.onStatusTextChange(text); });
}

void FakePageEngine::raiseProgress(long progress, long progressMax) {
    raise("ProgressChange",
          [&](IPageEngineEvents& e) { e.onProgressChange(progress, progressMax); });
}

void FakePageEngine::raiseCommandState(HistoryCommand command, bool enable) {
    raise("CommandStateChange",
          [&](IPageEngineEvents& e) { e.onCommandStateChange(command, enable); });
}

void FakePageEngine::raiseLoadFailed(const std::string& url, const std::string& reason) {
    raise("LoadFailed", [&](IPageEngineEvents& e) { e.onLoadFailed(url, reason); });
}

void FakePageEngine::raiseCloseRequested() {
    raise("CloseRequested", [&](IPageEngineEvents& e) { e.onCloseRequested(); });
}

bool FakePageEngine::raisePageInput(const PageInput& input) {
    bool consumed = false;
    // False when no handler is set, since raise then calls nothing.
    raise("PageInput", [&](IPageEngineEvents& e) { consumed = e.onPageInput(input); });
    return consumed;
}

bool FakePageEngine::raisePageDrop(const PageDrop& drop) {
    bool taken = false;
    raise("PageDrop", [&](IPageEngineEvents& e) { taken = e.onPageDrop(drop); });
    return taken;
}

ScriptDialogInfo FakePageEngine::raiseScriptDialog(ScriptDialogInfo info) {
    raise("ScriptDialog", [&](IPageEngineEvents& e) { e.onScriptDialog(info); });
    return info;
}

void FakePageEngine::raiseExtensionMessage(const std::string& name, const std::string& payload) {
    raise("ExtensionMessage", [&](IPageEngineEvents& e) { e.onExtensionMessage(name, payload); });
}

std::vector<PageMenuItem> FakePageEngine::raiseContextMenu(const PageMenuContext& context) {
    std::vector<PageMenuItem> items;
    // The handler fills items; with no handler the menu has none of the program's items.
    raise("ContextMenu", [&](IPageEngineEvents& e) { e.onContextMenu(context, items); });
    return items;
}

void FakePageEngine::raiseContextMenuCommand(int command, const PageMenuContext& context) {
    raise("ContextMenuCommand",
          [&](IPageEngineEvents& e) { e.onContextMenuCommand(command, context); });
}

// ---- scripting ----

void FakePageEngine::setSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void FakePageEngine::setLocation(const std::string& url, const std::string& name) {
    locationUrl_ = url;
    locationName_ = name;
}

void FakePageEngine::queueScriptResult(bool ok, const std::string& json) {
    // One-shot answers are used first and in the order queued.
    queuedResults_.push_back(ScriptResult{ok, json});
}

void FakePageEngine::setScriptResult(const std::string& codeContains, bool ok,
                                     const std::string& json) {
    // Same text replaces the rule in place, keeping its rank; new text goes last, and order
    // matters because the first matching rule wins.
    for (auto& [needle, result] : scriptRules_) {
        if (needle == codeContains) {
            result = ScriptResult{ok, json};
            return;
        }
    }
    scriptRules_.emplace_back(codeContains, ScriptResult{ok, json});
}

int FakePageEngine::deliverScriptResults() {
    // Answers to scripts run by these callbacks wait for the next delivery.
    auto pending = std::move(pendingScripts_);
    // A moved-from vector is only valid but unspecified, so it is emptied explicitly before
    // callbacks queue new answers.
    pendingScripts_.clear();
    for (const auto& [done, result] : pending) guardedCallback(done, result);
    // Counts only the answers delivered here, not those queued during delivery.
    return static_cast<int>(pending.size());
}

ScriptResult FakePageEngine::answerFor(const std::string& code) {
    if (!queuedResults_.empty()) {
        ScriptResult r = queuedResults_.front();
        queuedResults_.pop_front();
        return r;
    }
    if (scriptHandler_) {
        // A handler returning no value lets the rules decide.
        if (auto r = scriptHandler_(code)) return *r;
    }
    for (const auto& [needle, result] : scriptRules_)
        if (code.find(needle) != std::string::npos) return result;
    return ScriptResult{};
}

std::string FakePageEngine::titleFor(const std::string& url) const {
    // Titles set on this engine win over the factory's; with neither the result is empty, which
    // commitLoad shows as the address.
    if (auto it = titles_.find(url); it != titles_.end()) return it->second;
    if (factory_) {
        if (auto title = factory_->pageTitle(url)) return *title;
    }
    return {};
}

// Clears only the records; history, location, script setup and deferred answers stay.
void FakePageEngine::clearRecords() {
    operations_.clear();
    navigations_.clear();
    scripts_.clear();
    scriptWorlds_.clear();
    execCalls_.clear();
    documentCommands_.clear();
    sentMessages_.clear();
}

}  // namespace velvane
