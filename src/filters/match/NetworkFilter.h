#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "filters/match/FilterImage.h"
#include "filters/match/FilterImageLayout.h"
#include "filters/match/FilterRequest.h"
#include "filters/match/PublicSuffixList.h"

namespace re2 {
class RE2;
}

namespace velvane {

// The network rules of a compiled image, asked about requests. An important blocking rule wins
// over everything; otherwise a request is blocked when a blocking rule matches it and no
// exception does. One thread asks one object (regular expressions are compiled on first use).
class NetworkFilter {
  public:
    enum class Decision { NoMatch, Blocked, Excepted };
    struct Verdict {
        Decision decision = Decision::NoMatch;
        std::uint32_t rule = 0;  // the deciding rule's index, for Blocked and Excepted
    };

    // Null when the image's records do not hold together.
    static std::unique_ptr<NetworkFilter> open(std::shared_ptr<const FilterImage> image);
    ~NetworkFilter();

    FilterRequest request(std::string_view address, std::string_view pageAddress,
                          RequestType type) const {
        FilterRequest made;
        made.assign(suffixes_, address, pageAddress, type);
        return made;
    }
    Verdict decide(const FilterRequest& request) const;

    // Whether an exception switches element hiding off on the page (all of it, or the generic
    // rules only).
    enum class Hiding { On, GenericOff, Off };
    Hiding hidingOn(std::string_view pageAddress) const;

    const PublicSuffixList& suffixes() const { return suffixes_; }
    const FilterImage& image() const { return *image_; }
    filter_layout::ImageStats stats() const { return stats_; }

  private:
    explicit NetworkFilter(std::shared_ptr<const FilterImage> image);
    bool valid() const;
    bool ruleMatches(std::uint32_t id, const FilterRequest& request) const;
    bool sitesAllow(const filter_layout::PackedRule& rule, const PageSites& sites) const;
    std::optional<std::uint32_t> firstMatch(const filter_layout::TokenTableView& table,
                                            std::span<const std::uint64_t> tokens,
                                            const FilterRequest& request) const;
    std::optional<std::uint32_t> firstMatchBySite(const filter_layout::TokenTableView& table,
                                                  const FilterRequest& request) const;
    std::optional<std::uint32_t> firstMatch(filter_layout::Table tokens,
                                            filter_layout::Table bySite,
                                            std::span<const std::uint64_t> addressTokens,
                                            const FilterRequest& request) const;
    bool regexMatches(std::uint32_t id, std::string_view pattern, bool matchCase,
                      std::string_view address) const;

    std::shared_ptr<const FilterImage> image_;
    filter_layout::RuleRecords records_;
    filter_layout::TokenTableView tables_[filter_layout::kTableCount];
    PublicSuffixList suffixes_;
    filter_layout::ImageStats stats_{};
    mutable std::unordered_map<std::uint32_t, std::unique_ptr<re2::RE2>> regexes_;
};

// Every table of an image read in place (shared with element hiding).
filter_layout::TokenTableView tokenTable(const FilterImage& image, filter_layout::Table table);
// Whether a table's records point inside the image.
bool tokenTableValid(const filter_layout::TokenTableView& table, std::size_t recordCount);

}  // namespace velvane
