#include "engine/LoadTracker.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Guard.h"

namespace velvane {

namespace {

constexpr int kTitleTimer = 0;  // held navigations use their ids, which start at 1

// "_blank" names no window: every such window is a new one.
std::string windowTargetName(const std::string& name) {
    return strcasecmp(name.c_str(), "_blank") == 0 ? std::string() : name;
}

}  // namespace

LoadTracker::LoadTracker(ILoadTrackerHost& host, IScheduler& scheduler, const IClock& clock)
    : host_(host), scheduler_(scheduler), clock_(clock) {}

LoadTracker::~LoadTracker() {
    life_.reset();
    scheduler_.killTimer({this, kTitleTimer});
    for (const auto& [id, info] : held_) scheduler_.killTimer({this, static_cast<int>(id)});
}

std::uint64_t LoadTracker::nowMs() const {
    return static_cast<std::uint64_t>(clock_.monotonicMicros() / 1000);
}

void LoadTracker::later(std::function<void()> work) {
    std::weak_ptr<int> life = life_;
    scheduler_.post([life, work = std::move(work)] {
        if (!life.expired()) work();
    });
}

void LoadTracker::startOneShot(int timerId, int ms, std::function<void()> work) {
    const TimerKey key{this, timerId};
    scheduler_.setTimer(key, ms, [this, key, work = std::move(work)] {
        scheduler_.killTimer(key);
        work();
    });
}

// ---- the engine's questions ------------------------------------------------------------------

NavigationAnswer LoadTracker::navigationAsked(const NavigationAsked& asked) {
    using Verdict = NavigationAnswer::Verdict;
    NavigationInfo info;
    info.url = asked.url;
    info.userGesture = asked.userGesture;
    info.formResubmission = asked.kind == NavigationKind::FormResubmitted;
    if (asked.kind == NavigationKind::LinkClicked) info.mouseButton = asked.mouseButton;
    info.reload =
        asked.kind == NavigationKind::Reload || asked.kind == NavigationKind::FormResubmitted;
    info.redirect = asked.redirect;
    // The engine does not show request bodies; a POST counts as one of at least one byte.
    if (asked.post) info.postDataSize = 1;

    // The program's own page for a failed load is no navigation of the page.
    if (errorPageAsked_ && info.url == errorPageUrl_) return {Verdict::Use};

    if (postStage_ == PostStage::FormPage) {
        if (asked.kind == NavigationKind::FormSubmitted) {
            // The form page submits what the program asked for: already decided below.
            postStage_ = PostStage::Submitted;
            if (scriptsLent_) {
                scriptsLent_ = false;
                host_.scriptsReturned();
            }
            return {Verdict::Use};
        }
        // The form page itself: this is where the POST navigation is decided.
        info.postDataSize = postSize_;
        info.userGesture = false;
        apiLoadPending_ = false;
        return {judge(info) ? Verdict::Use : Verdict::Ignore};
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
    } else if (apiLoadPending_ || !everCommitted_ || asked.kind == NavigationKind::BackForward ||
               asked.kind == NavigationKind::Reload ||
               asked.kind == NavigationKind::FormResubmitted) {
        info.topLevel = true;
    } else if (asked.redirect) {
        // Frames load only once the page has committed; before that, a redirect is the page's.
        info.topLevel = phase_ == LoadPhase::Started;
    } else if (asked.kind == NavigationKind::Other) {
        // A frame element's address is announced just after the engine asks: wait for it. The
        // page answers a query only after everything it sent before, so by then the
        // announcement, if any, is here.
        const unsigned id = ++heldSerial_;
        held_.emplace(id, std::move(info));
        std::weak_ptr<int> life = life_;
        host_.afterPageMessages([this, life, id] {
            if (!life.expired()) release(id);
        });
        startOneShot(static_cast<int>(id), kFrameWaitMs, [this, id] { release(id); });
        return {Verdict::Later, id};
    }
    if (info.topLevel) apiLoadPending_ = false;
    return {judge(info) ? Verdict::Use : Verdict::Ignore};
}

void LoadTracker::release(unsigned id) {
    auto found = held_.find(id);
    if (found == held_.end()) return;
    NavigationInfo info = std::move(found->second);
    held_.erase(found);
    scheduler_.killTimer({this, static_cast<int>(id)});
    if (auto hint = hints_.take(info.url, nowMs())) {
        info.topLevel = hint->topLevel;
    } else {
        // Unannounced: the page's script moving the page itself (a frame's own script moving
        // its frame is the case this cannot tell).
        info.topLevel = true;
    }
    bool go = true;
    guard("LoadTracker::release", [&] { go = judge(info); });
    host_.answerHeld(id, go);
}

bool LoadTracker::judge(NavigationInfo& info) {
    if (events_) guard("LoadTracker::judge", [&] { events_->onBeforeNavigate2(info); });
    if (!info.cancel) return true;

    if (postStage_ != PostStage::None) endPostForm();
    // A page whose first navigation is cancelled shows nothing; it reports the cancelled-page
    // address so that its window, still hidden, can be closed.
    if (info.topLevel && !everCommitted_) {
        later([this] {
            // Unless the program has sent the page somewhere else meanwhile.
            if (everCommitted_ || loading() || apiLoadPending_ || postStage_ != PostStage::None)
                return;
            navigationCanceled_ = true;
            if (!events_) return;
            events_->onNavigateComplete2(kNavigationCanceled, true);
            events_->onDocumentComplete(kNavigationCanceled, true);
        });
    }
    return false;
}

void LoadTracker::newWindowAsked(const std::string& frameName) {
    pendingWindowTarget_ = windowTargetName(frameName);
}

LoadTracker::WindowOutcome LoadTracker::windowAsked(const WindowAsked& asked) {
    std::string target = std::move(pendingWindowTarget_);
    pendingWindowTarget_.clear();
    if (!events_) return {};
    NewWindowInfo info;
    info.url = asked.url;
    info.userGesture = asked.userGesture;
    if (target.empty()) target = windowTargetName(asked.frameName);
    try {
        events_->onNewWindow2(info);
    } catch (...) {
        Log::handlerFailed("LoadTracker::windowAsked", currentFailure());
        return {};
    }
    if (info.cancel || !info.adopt) return {};
    return {info.adopt, info.url, target, info.userGesture};
}

void LoadTracker::openedAsNewWindow(const std::string& targetFrame, bool userGesture) {
    newWindowTarget_ = targetFrame;
    newWindowGesture_ = userGesture;
}

// ---- the engine's news -------------------------------------------------------------------------

void LoadTracker::loadChanged(const LoadChanged& change) {
    if (postStage_ != PostStage::None) {
        // The form page's load is not the user's; the submitted page's own start ends the
        // quiet time.
        if (!(change.step == LoadStep::Started && postStage_ == PostStage::Submitted)) return;
        postStage_ = PostStage::None;
    }
    switch (change.step) {
        case LoadStep::Started:
            // The page before is complete for the program even if its title never came.
            if (phase_ == LoadPhase::AwaitingTitle) completeLoad({});
            errorPageLoading_ = errorPageAsked_ && change.uri == errorPageUrl_;
            errorPageAsked_ = false;
            if (!errorPageLoading_) errorPageUrl_.clear();
            apiLoadPending_ = false;
            phase_ = LoadPhase::Started;
            thisLoad_ = ThisLoad{};
            lastProgress_ = -1;
            break;
        case LoadStep::Redirected:
            break;
        case LoadStep::Committed:
            phase_ = LoadPhase::Committed;
            thisLoad_.committed = everCommitted_ = true;
            navigationCanceled_ = false;
            committedUri_ = change.uri;
            lastTitle_.clear();
            host_.documentChanged();
            if (events_) events_->onNavigateComplete2(change.uri, true);
            updateCommandState();
            break;
        case LoadStep::Finished:
            phase_ = LoadPhase::Idle;
            if (thisLoad_.committed && !thisLoad_.failed) {
                awaitTitleThenComplete(change.uri);
            } else {
                reportProgress(0, 0);
                updateCommandState();
            }
            break;
    }
}

void LoadTracker::awaitTitleThenComplete(const std::string& uri) {
    phase_ = LoadPhase::AwaitingTitle;
    completionUri_ = uri;
    const unsigned serial = ++completionSerial_;
    if (!host_.pageTitle().empty() || thisLoad_.titleSent) {
        completeLoad({});
        return;
    }
    auto stillWaiting = [this, serial] {
        return phase_ == LoadPhase::AwaitingTitle && serial == completionSerial_;
    };
    std::weak_ptr<int> life = life_;
    host_.readTitle([this, life, stillWaiting](const std::string& title) {
        if (!life.expired() && stillWaiting()) completeLoad(title);
    });
    startOneShot(kTitleTimer, kTitleWaitMs, [this, stillWaiting] {
        if (stillWaiting()) completeLoad({});
    });
}

void LoadTracker::completeLoad(const std::string& probedTitle) {
    phase_ = LoadPhase::Idle;
    scheduler_.killTimer({this, kTitleTimer});
    std::string title = probedTitle;
    if (title.empty()) title = host_.pageTitle();
    if (!title.empty())
        sendTitle(title);
    else if (!thisLoad_.titleSent)
        sendTitle(completionUri_);  // a page without a title is known by its address
    if (events_) events_->onDocumentComplete(completionUri_, true);
    reportProgress(0, 0);
    updateCommandState();
}

void LoadTracker::sendTitle(const std::string& title) {
    thisLoad_.titleSent = true;
    if (title == lastTitle_) return;
    lastTitle_ = title;
    if (events_) events_->onTitleChange(title);
}

void LoadTracker::loadFailed(const LoadFailure& failure) {
    apiLoadPending_ = false;
    if (failure.ownCancellation) return;
    // The page shown for a failure does not fail in turn (that would ask for it again).
    if (errorPageLoading_ || (errorPageAsked_ && failure.uri == errorPageUrl_)) {
        errorPageLoading_ = errorPageAsked_ = false;
        thisLoad_.failed = true;
        return;
    }
    if (postStage_ != PostStage::None) endPostForm();
    thisLoad_.failed = true;
    if (events_) events_->onLoadFailed(failure.uri, failure.reason);
}

void LoadTracker::certificateRefused(const std::string& uri, const std::string& reason) {
    apiLoadPending_ = false;
    if (postStage_ != PostStage::None) endPostForm();
    thisLoad_.failed = true;
    if (events_) events_->onLoadFailed(uri, reason);
}

void LoadTracker::processEnded(const std::string& uri, const std::string& reason) {
    if (loading()) phase_ = LoadPhase::Idle;
    endPostForm();
    if (events_) events_->onLoadFailed(uri, reason);
}

void LoadTracker::progressChanged(double fraction) {
    if (!loading() || postStage_ != PostStage::None) return;
    reportProgress(std::lround(std::clamp(fraction, 0.0, 1.0) * 100.0), 100);
}

void LoadTracker::reportProgress(long progress, long progressMax) {
    const long key = progressMax == 0 ? -1000 : progress;
    if (key == lastProgress_) return;
    lastProgress_ = key;
    if (events_) events_->onProgressChange(progress, progressMax);
}

void LoadTracker::titleChanged(const std::string& title) {
    if (postStage_ != PostStage::None) return;
    // The engine clears the title when a new page commits; that is no title of the page.
    if (title.empty()) return;
    if (phase_ == LoadPhase::AwaitingTitle)
        completeLoad(title);
    else
        sendTitle(title);
}

void LoadTracker::addressChanged(const AddressChanged& change) {
    // Only moves inside the shown document (anchors, history.pushState) change the address
    // outside a load; they count as a completed navigation of their own.
    if (loading() || change.engineLoading || apiLoadPending_ || !everCommitted_ ||
        postStage_ != PostStage::None)
        return;
    if (change.uri.empty() || change.uri == committedUri_) return;
    committedUri_ = change.uri;
    if (events_) {
        events_->onNavigateComplete2(change.uri, true);
        events_->onDocumentComplete(change.uri, true);
    }
    updateCommandState();
}

void LoadTracker::pointerOver(const std::string& link) {
    if (link == statusText_) return;
    statusText_ = link;
    if (events_) events_->onStatusTextChange(link);
}

void LoadTracker::updateCommandState() {
    const HistoryState now = host_.historyState();
    if (now.canGoForward != commandState_.canGoForward) {
        commandState_.canGoForward = now.canGoForward;
        if (events_) events_->onCommandStateChange(HistoryCommand::Forward, now.canGoForward);
    }
    if (now.canGoBack != commandState_.canGoBack) {
        commandState_.canGoBack = now.canGoBack;
        if (events_) events_->onCommandStateChange(HistoryCommand::Back, now.canGoBack);
    }
}

// ---- the page's own word -----------------------------------------------------------------------

void LoadTracker::hintAnnounced(NavigationHint hint) {
    hint.timeMs = nowMs();
    hints_.add(std::move(hint));
}

void LoadTracker::frameOpened(const std::string& url) {
    if (events_ && postStage_ == PostStage::None) events_->onNavigateComplete2(url, false);
}

void LoadTracker::frameDone(const std::string& url) {
    if (events_ && postStage_ == PostStage::None) events_->onDocumentComplete(url, false);
}

// ---- the program's operations ------------------------------------------------------------------

void LoadTracker::loadRequested() {
    endPostForm();
    apiLoadPending_ = true;
}

void LoadTracker::postRequested(std::size_t postSize, bool scriptsOff) {
    endPostForm();
    postStage_ = PostStage::FormPage;
    postSize_ = postSize;
    scriptsLent_ = scriptsOff;
}

void LoadTracker::postRefused(const std::string& url, const std::string& reason) {
    endPostForm();
    later([this, url, reason] {
        if (events_) events_->onLoadFailed(url, reason);
    });
}

void LoadTracker::errorPageRequested(const std::string& failedUrl) {
    errorPageUrl_ = failedUrl;
    errorPageAsked_ = true;
}

std::optional<std::string> LoadTracker::refreshTarget(const std::string& currentUri) const {
    if (errorPageUrl_.empty() || errorPageAsked_ || currentUri != errorPageUrl_)
        return std::nullopt;
    return errorPageUrl_;
}

void LoadTracker::endPostForm() {
    postStage_ = PostStage::None;
    if (scriptsLent_) {
        scriptsLent_ = false;
        host_.scriptsReturned();
    }
}

}  // namespace velvane
