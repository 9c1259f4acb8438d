/*
 * Holds the network-filter and element-hiding views of one filter image and answers popup and
 * hiding questions from them. setImage keeps the image only when both views open, and otherwise
 * clears all three, so every query finds nothing.
 */
#include "filters/subscriptions/SubscriptionRules.h"

#include "filters/match/ElementHiding.h"
#include "filters/match/NetworkFilter.h"

namespace velvane {

SubscriptionRules::SubscriptionRules() = default;
SubscriptionRules::~SubscriptionRules() = default;

void SubscriptionRules::setImage(std::shared_ptr<const FilterImage> image) {
    network_ = NetworkFilter::open(image);
    hiding_ = network_ ? ElementHiding::open(image) : nullptr;
    // Either both views exist or neither does.
    if (!hiding_) network_.reset();
    image_ = network_ ? std::move(image) : nullptr;
}

bool SubscriptionRules::popupBlocked(std::string_view address,
                                     std::string_view openerAddress) const {
    if (!network_) return false;
    const FilterRequest request = network_->request(address, openerAddress, RequestType::Popup);
    return network_->decide(request).decision == NetworkFilter::Decision::Blocked;
}

SubscriptionRules::PageHiding SubscriptionRules::hidingFor(std::string_view pageAddress) const {
    PageHiding hiding;
    if (!hiding_) return hiding;
    const FilterRequest page = network_->request(pageAddress, pageAddress, RequestType::Document);
    // A page without a host gets no hiding.
    if (page.pageHost().empty()) return hiding;
    const NetworkFilter::Hiding on = network_->hidingOn(pageAddress);
    if (on == NetworkFilter::Hiding::Off) return hiding;
    // On adds the generic sheet as well as the site sheet; any other state but Off gives the site
    // sheet alone, which is told whether generic rules apply.
    const bool withGeneric = on == NetworkFilter::Hiding::On;
    if (withGeneric) hiding.generic = {image_, hiding_->genericStyleSheet()};
    hiding.site = hiding_->siteStyleSheet(page.pageHost(), withGeneric);
    return hiding;
}

}  // namespace velvane
