/*
 * Holds the filter state as one immutable snapshot that each payload replaces whole. replace
 * decodes the payload, builds the content index, then reuses or reopens the subscriptions' image
 * and publishes the new snapshot. Whoever already holds current() keeps the old snapshot intact.
 */
#include "webext/ExtensionFilterState.h"

#include "filters/match/ContentRule.h"
#include "platform/Log.h"

namespace velvane {

ExtensionFilterState& ExtensionFilterState::instance() {
    static ExtensionFilterState state;
    return state;
}

ExtensionFilterState::ExtensionFilterState() : current_(std::make_shared<Snapshot>()) {}

void ExtensionFilterState::replace(std::string_view payload) {
    auto next = std::make_shared<Snapshot>();
    next->state = FilterStateMessage::decode(payload);
    next->index.build(next->state.contentFilter, next->state.contentUnfilter);
    const FilterState& before = current_->state;
    // With the same image file and generation, the filter already mapped is shared instead of
    // opened again; a changed but empty path leaves it null.
    if (next->state.subscriptionImage == before.subscriptionImage &&
        next->state.subscriptionGeneration == before.subscriptionGeneration) {
        next->subscriptions = current_->subscriptions;
    } else if (!next->state.subscriptionImage.empty()) {
        next->subscriptions =
            NetworkFilter::open(FilterImage::fromFile(next->state.subscriptionImage));
        if (!next->subscriptions)
            Log::warning("ExtensionFilterState::replace",
                         "the subscriptions' image was refused: " + next->state.subscriptionImage);
    }
    // The lists live on in the index; the copies are not needed any more.
    next->state.contentFilter.clear();
    next->state.contentUnfilter.clear();
    // Published only after the snapshot is complete, so readers never see one half built.
    current_ = std::move(next);
}

bool ExtensionFilterState::isAdContent(std::string_view address) const {
    return current_->index.isAdContent(contentMatchForm(address));
}

}  // namespace velvane
