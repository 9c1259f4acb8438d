#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "filters/match/FilterImage.h"
#include "filters/match/FilterImageLayout.h"
#include "filters/match/PublicSuffixList.h"

namespace velvane {

// The element-hiding rules of a compiled image: one style sheet of generic rules shared by every
// page, and the rules a page's site adds (less the exceptions that apply there).
class ElementHiding {
  public:
    // Null when the image's records do not hold together.
    static std::unique_ptr<ElementHiding> open(std::shared_ptr<const FilterImage> image);

    // "selector{display:none!important}" lines of every generic rule no site excepts.
    std::string_view genericStyleSheet() const { return generic_; }

    // The rules for a page on this (lowercased) host: those of its sites and the generic rules
    // some site excepts, less the exceptions of its sites. withGeneric: false when an exception
    // switched the generic rules off for the page.
    std::string siteStyleSheet(std::string_view host, bool withGeneric) const;

  private:
    explicit ElementHiding(std::shared_ptr<const FilterImage> image);
    bool valid() const;

    std::shared_ptr<const FilterImage> image_;
    filter_layout::RuleRecords records_;
    std::span<const std::uint32_t> conditional_;
    filter_layout::TokenTableView bySite_;
    std::string_view generic_;
    PublicSuffixList suffixes_;
};

}  // namespace velvane
