#include "filters/RequestFilterSync.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "filters/match/ContentRule.h"
#include "pagedata/CollectorPage.h"
#include "text/TextFunctions.h"

namespace velvane {

RequestFilterSync::RequestFilterSync(IExtensionBroadcast& extensions, IScheduler& scheduler,
                                     const AppSettings& settings, Hooks hooks)
    : extensions_(extensions),
      scheduler_(scheduler),
      settings_(settings),
      hooks_(std::move(hooks)) {
    extensions_.setProcessStartHook([this] { beforeProcessStart(); });
}

RequestFilterSync::~RequestFilterSync() {
    extensions_.setProcessStartHook({});
}

void RequestFilterSync::beforeProcessStart() {
    if (hooks_.listsWanted) hooks_.listsWanted();
    // What waits for the end of this pass would reach the new process only by a later message,
    // after its first requests; the posted send then finds nothing new.
    if (pending_ || !everSent_) send();
}

void RequestFilterSync::update(std::vector<std::string> contentFilter,
                               std::vector<std::string> contentUnfilter) {
    filter_ = std::move(contentFilter);
    unfilter_ = std::move(contentUnfilter);
    schedule();
}

void RequestFilterSync::setSubscriptionImage(std::string path, std::uint64_t generation) {
    subscriptionImage_ = std::move(path);
    subscriptionGeneration_ = generation;
    schedule();
}

void RequestFilterSync::registerFilter() {
    schedule();
}

void RequestFilterSync::schedule() {
    if (pending_) return;
    pending_ = true;
    std::weak_ptr<bool> alive = alive_;
    scheduler_.post([this, alive] {
        if (alive.expired()) return;
        pending_ = false;
        send();
    });
}

void RequestFilterSync::send() {
    FilterState state;
    registered_ = settings_.useUrlFilter != 0 || settings_.useDialogFilter != 0;
    state.contentFilterOn = settings_.useUrlFilter != 0;
    state.recordContentEvents = state.contentFilterOn && settings_.outputSaveUrlFilter != 0;
    // vbIsAdContent asks the lists whatever the switches say, so they always go along.
    state.contentFilter = filter_;
    state.contentUnfilter = unfilter_;
    state.subscriptionImage = subscriptionImage_;
    state.subscriptionGeneration = subscriptionGeneration_;
    if (everSent_ && state == sent_) return;
    extensions_.broadcast(FilterStateMessage::kName, FilterStateMessage::encode(state));
    sent_ = std::move(state);
    everSent_ = true;
}

void RequestFilterSync::onContentFiltered(const std::string& address) {
    // The switch may have gone off since the extension was told.
    if (!settings_.outputSaveUrlFilter || !hooks_.addCollectorLine) return;
    hooks_.addCollectorLine(str(ids::ContentFiltered) + lowerAscii(address),
                            CollectorKind::ContentFiltered);
}

}  // namespace velvane
