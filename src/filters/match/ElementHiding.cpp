#include "filters/match/ElementHiding.h"

#include <algorithm>
#include <vector>

#include "filters/match/FilterRequest.h"
#include "filters/match/NetworkFilter.h"

namespace velvane {

using namespace filter_layout;

ElementHiding::ElementHiding(std::shared_ptr<const FilterImage> image)
    : image_(std::move(image)),
      rules_(image_->section<PackedRule>(FilterSection::CosmeticRules)),
      conditional_(image_->section<std::uint32_t>(FilterSection::ConditionalGeneric)),
      strings_(image_->bytes(FilterSection::Strings)),
      siteHashes_(image_->section<std::uint64_t>(FilterSection::SiteHashes)),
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
    if ((suffixSlots & (suffixSlots - 1)) != 0) return false;
    for (const PackedRule& rule : rules_)
        if (rule.patternOffset > strings_.size() ||
            rule.patternLength > strings_.size() - rule.patternOffset ||
            rule.sitesBegin > siteHashes_.size() ||
            std::size_t{rule.siteCount} + rule.excludedSiteCount >
                siteHashes_.size() - rule.sitesBegin)
            return false;
    for (std::uint32_t id : conditional_)
        if (id >= rules_.size()) return false;
    return tokenTableValid(bySite_, rules_.size());
}

std::string ElementHiding::siteStyleSheet(std::string_view host, bool withGeneric) const {
    const PageSites sites(suffixes_, host);
    const auto applies = [&](const PackedRule& rule) {
        const std::uint64_t* listed = siteHashes_.data() + rule.sitesBegin;
        for (std::uint32_t i = 0; i < rule.excludedSiteCount; ++i)
            if (sites.contains(listed[rule.siteCount + i])) return false;
        return true;
    };
    std::vector<std::string_view> hidden;
    std::vector<std::string_view> excepted;
    const auto take = [&](std::uint32_t id) {
        const PackedRule& rule = rules_[id];
        if (!applies(rule)) return;
        const std::string_view selector = strings_.substr(rule.patternOffset, rule.patternLength);
        (rule.flags & Exception ? excepted : hidden).push_back(selector);
    };
    for (std::uint64_t site : sites.hashes())
        for (std::uint32_t id : bySite_.filedUnder(site)) take(id);
    if (withGeneric)
        for (std::uint32_t id : conditional_) take(id);
    std::sort(excepted.begin(), excepted.end());
    std::sort(hidden.begin(), hidden.end());
    hidden.erase(std::unique(hidden.begin(), hidden.end()), hidden.end());
    std::string sheet;
    for (std::string_view selector : hidden) {
        if (std::binary_search(excepted.begin(), excepted.end(), selector)) continue;
        sheet += selector;
        sheet += "{display:none!important}\n";
    }
    return sheet;
}

}  // namespace velvane
