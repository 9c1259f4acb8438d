#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/LoadEvents.h"
#include "engine/LoadTrackerHost.h"
#include "engine/NavigationHints.h"
#include "platform/Clock.h"
#include "platform/PageEngine.h"
#include "platform/Scheduler.h"

namespace velvane {

// Where the page's current load stands.
enum class LoadPhase {
    Idle,           // no load under way
    Started,        // the engine started a load; nothing of it is shown yet
    Committed,      // the new document is shown and still loading
    AwaitingTitle,  // loaded; DocumentComplete waits for the page's title
};

// Turns the engine's news of one page into the page events of IPageEngineEvents, in the order the
// logic expects them: it tells top-level navigations from frames', keeps the program's own pages
// (the POST form page, the error page) out of the events, and holds DocumentComplete until the
// title is known. The engine adapter only translates the engine's signals into its events.
class LoadTracker {
  public:
    // The address a page reports when its first navigation was cancelled and it shows nothing.
    static constexpr const char* kNavigationCanceled = "about:NavigationCanceled";
    // Navigations the page starts by itself whose frame is unknown wait at most this long for
    // the page to say what it announced.
    static constexpr int kFrameWaitMs = 250;
    // How long a finished load waits for its title when the page cannot be asked.
    static constexpr int kTitleWaitMs = 400;

    LoadTracker(ILoadTrackerHost& host, IScheduler& scheduler, const IClock& clock);
    ~LoadTracker();
    LoadTracker(const LoadTracker&) = delete;
    LoadTracker& operator=(const LoadTracker&) = delete;

    void setEvents(IPageEngineEvents* events) { events_ = events; }

    // ---- the engine's questions ----
    NavigationAnswer navigationAsked(const NavigationAsked& asked);
    // A navigation is about to open a new window (named frameName).
    void newWindowAsked(const std::string& frameName);
    // The engine wants the new window: NewWindow2 decides. The engine the handler handed back
    // (null for none), with the name and gesture its first navigation is to carry.
    struct WindowOutcome {
        IPageEngine* adopt = nullptr;
        std::string url;
        std::string targetFrame;
        bool userGesture = false;
    };
    WindowOutcome windowAsked(const WindowAsked& asked);
    // This page was made for a new window; its first navigation carries these.
    void openedAsNewWindow(const std::string& targetFrame, bool userGesture);

    // ---- the engine's news ----
    void loadChanged(const LoadChanged& change);
    void loadFailed(const LoadFailure& failure);
    void certificateRefused(const std::string& uri, const std::string& reason);
    void processEnded(const std::string& uri, const std::string& reason);
    void progressChanged(double fraction);
    void titleChanged(const std::string& title);
    void addressChanged(const AddressChanged& change);
    void historyChanged() { updateCommandState(); }
    // The link under the pointer, empty for none.
    void pointerOver(const std::string& link);

    // ---- the page's own word ----
    // hint.timeMs is set here.
    void hintAnnounced(NavigationHint hint);
    void frameOpened(const std::string& url);
    void frameDone(const std::string& url);

    // ---- the program's operations ----
    void loadRequested();
    void travelRequested() { apiLoadPending_ = true; }
    // A POST goes through a form page that submits itself; scriptsOff: the page's scripts are
    // off, so the form page borrows them until it has submitted (see scriptsLent).
    void postRequested(std::size_t postSize, bool scriptsOff);
    // A POST that cannot be sent: reported as a failed load, a moment later.
    void postRefused(const std::string& url, const std::string& reason);
    void stopRequested() { endPostForm(); }
    void errorPageRequested(const std::string& failedUrl);
    // Where a refresh goes when the page shows the error page of a failed load: that address.
    std::optional<std::string> refreshTarget(const std::string& currentUri) const;

    // ---- state ----
    LoadPhase phase() const { return phase_; }
    bool postUnderWay() const { return postStage_ != PostStage::None; }
    bool scriptsLent() const { return scriptsLent_; }
    bool navigationCanceled() const { return navigationCanceled_; }
    // The last title sent for the current document.
    const std::string& lastTitle() const { return lastTitle_; }

  private:
    // A POST navigation goes through a generated form page; while it is on its way the form
    // page's own load is kept from the events.
    enum class PostStage { None, FormPage, Submitted };
    // What happened to the load under way (since its start).
    struct ThisLoad {
        bool committed = false;
        bool failed = false;
        bool titleSent = false;
    };

    bool loading() const { return phase_ == LoadPhase::Started || phase_ == LoadPhase::Committed; }
    bool judge(NavigationInfo& info);
    void release(unsigned id);
    void awaitTitleThenComplete(const std::string& uri);
    void completeLoad(const std::string& probedTitle);
    void sendTitle(const std::string& title);
    void reportProgress(long progress, long progressMax);
    void updateCommandState();
    void endPostForm();
    std::uint64_t nowMs() const;
    // Runs work later, unless this tracker is gone by then.
    void later(std::function<void()> work);
    void startOneShot(int timerId, int ms, std::function<void()> work);

    ILoadTrackerHost& host_;
    IScheduler& scheduler_;
    const IClock& clock_;
    IPageEngineEvents* events_ = nullptr;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);

    LoadPhase phase_ = LoadPhase::Idle;
    ThisLoad thisLoad_;
    bool everCommitted_ = false;
    // A load asked for by the program has not reached the engine's decision yet; the address
    // the engine shows meanwhile is only the one asked for.
    bool apiLoadPending_ = false;
    std::string completionUri_;
    unsigned completionSerial_ = 0;
    std::string lastTitle_;
    // The first navigation was cancelled: the location is kNavigationCanceled.
    bool navigationCanceled_ = false;
    std::string committedUri_;
    long lastProgress_ = -1;
    std::string statusText_;
    HistoryState commandState_;

    NavigationHints hints_;
    std::map<unsigned, NavigationInfo> held_;
    unsigned heldSerial_ = 0;

    // The name and user gesture of the window this page was made for, handed to its first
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
    bool scriptsLent_ = false;
};

}  // namespace velvane
