#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "filters/match/FilterImage.h"
#include "platform/PageEngine.h"

namespace velvane {

class ElementHiding;
class NetworkFilter;

// The subscriptions' rules the program applies itself (the web processes apply the network rules
// to requests): which windows a page may not open ($popup), and which elements a page hides.
class SubscriptionRules {
  public:
    SubscriptionRules();
    ~SubscriptionRules();
    SubscriptionRules(const SubscriptionRules&) = delete;
    SubscriptionRules& operator=(const SubscriptionRules&) = delete;

    // The image now in use; null (or a damaged one) leaves no rules.
    void setImage(std::shared_ptr<const FilterImage> image);
    bool active() const { return network_ != nullptr; }

    // Whether a popup rule forbids a window for address that the page at openerAddress (empty
    // when unknown) asked for.
    bool popupBlocked(std::string_view address, std::string_view openerAddress) const;

    // The element-hiding style sheets of a page: the generic one every page shares (empty when
    // an exception switches it off there) and the page's own. Both empty without rules.
    struct PageHiding {
        SharedStyleSheet generic;
        std::string site;
    };
    PageHiding hidingFor(std::string_view pageAddress) const;

  private:
    std::unique_ptr<NetworkFilter> network_;
    std::unique_ptr<ElementHiding> hiding_;
    std::shared_ptr<const FilterImage> image_;
};

}  // namespace velvane
