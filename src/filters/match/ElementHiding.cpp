/*
 * Builds element-hiding style sheets from a compiled filter image. open checks that the image's
 * records hold together. siteStyleSheet collects the rules filed under each of the page's sites,
 * plus the conditional generic rules, and drops any rule whose excluded sites include the page. It
 * then removes every selector that an applicable exception names exactly.
 */
#include "filters/match/ElementHiding.h"

#include <algorithm>
#include <vector>

#include "filters/match/FilterRequest.h"
#include "filters/match/NetworkFilter.h"

namespace velvane {

using namespace filter_layout;

// image_ is declared first, so it is set before the views below are taken from it, and holding it
// keeps the bytes behind those views alive.
ElementHiding::ElementHiding(std::shared_ptr<const FilterImage> image)
    : image_(std::move(image)),
      records_{image_->section<PackedRule>(FilterSection::CosmeticRules),
               image_->bytes(FilterSection::Strings),
               image_->section<std::uint64_t>(FilterSection::SiteHashes)},
      conditional_(image_->section<std::uint32_t>(FilterSection::ConditionalGeneric)),
      bySite_(tokenTable(*image_, Table::CosmeticBySite)),
      generic_(image_->bytes(FilterSection::GenericStyleSheet)),
      suffixes_(image_->section<std::uint64_t>(FilterSection::PublicSuffixes)) {}

std::unique_ptr<ElementHiding> ElementHiding::open(std::shared_ptr<const FilterImage> image) {
    if (!image) return nullptr;
    std::unique_ptr<ElementHiding> hiding(new ElementHiding(std::move(image)));
    if (!hiding->valid()) return nullptr;
    return hiding;
}

bool ElementHiding::valid() const {
    const std::size_t suffixSlots =
        image_->section<std::uint64_t>(FilterSection::PublicSuffixes).size();
    // The slot count of the public suffix table must be a power of two.
    if ((suffixSlots & (suffixSlots - 1)) != 0) return false;
    if (!records_.valid()) return false;
    // Every conditional id must index a rule, because siteStyleSheet reads records_.rules with it
    // without checking.
    for (std::uint32_t id : conditional_)
        if (id >= records_.rules.size()) return false;
    return tokenTableValid(bySite_, records_.rules.size());
}

std::string ElementHiding::siteStyleSheet(std::string_view host, bool withGeneric) const {
    const PageSites sites(suffixes_, host);
    const auto applies = [&](const PackedRule& rule) {
        for (std::uint64_t site : records_.sites(rule).excluded)
            if (sites.contains(site)) return false;
        return true;
    };
    std::vector<std::string_view> hidden;
    std::vector<std::string_view> excepted;
    // take files each applicable rule as hidden or excepted and always returns false, so the
    // lookup is never told to stop.
    const auto take = [&](std::uint32_t id) {
        const PackedRule& rule = records_.rules[id];
        if (!applies(rule)) return false;
        (rule.flags & Exception ? excepted : hidden).push_back(records_.pattern(rule));
        return false;
    };
    for (std::uint64_t site : sites.hashes()) bySite_.anyFiledUnder(site, take);
    if (withGeneric)
        for (std::uint32_t id : conditional_) take(id);
    // Exceptions are sorted for binary_search. hidden is sorted and made unique, so a selector
    // filed under several sites appears once and the sheet comes out in sorted order.
    std::sort(excepted.begin(), excepted.end());
    std::sort(hidden.begin(), hidden.end());
    hidden.erase(std::unique(hidden.begin(), hidden.end()), hidden.end());
    std::string sheet;
    for (std::string_view selector : hidden) {
        // An exception removes a selector only when its text is exactly equal.
        if (std::binary_search(excepted.begin(), excepted.end(), selector)) continue;
        sheet += selector;
        sheet += "{display:none!important}\n";
    }
    return sheet;
}

}  // namespace velvane
