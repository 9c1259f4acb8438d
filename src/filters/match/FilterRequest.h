#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "filters/match/PublicSuffixList.h"
#include "filters/match/RequestType.h"
#include "filters/match/RulePattern.h"

namespace velvane {

// The names a page's host answers to in site lists: the host, each domain above it
// ("a.b.example.com", "b.example.com", "example.com", "com") and, for the entity form
// "example.*", the same below the public suffix. Hashed as the compiled image keeps sites.
class PageSites {
  public:
    PageSites() = default;
    PageSites(const PublicSuffixList& suffixes, std::string_view lowercasedHost);

    std::span<const std::uint64_t> hashes() const { return {hashes_.data(), count_}; }
    bool contains(std::uint64_t hash) const;

  private:
    void add(std::uint64_t hash);

    std::array<std::uint64_t, 32> hashes_{};
    std::size_t count_ = 0;
};

// A request as the network filter asks about it, prepared once.
struct FilterRequest {
    std::string address;       // as sent
    std::string lowerAddress;  // the same, lowercased
    HostSpan host;             // in both
    RequestType type = RequestType::Other;
    bool thirdParty = false;  // the request's site differs from the page's
    PageSites pageSites;

    // pageAddress: the address of the document the request comes from (empty when unknown:
    // then nothing counts as third party).
    static FilterRequest make(const PublicSuffixList& suffixes, std::string_view address,
                              std::string_view pageAddress, RequestType type);
};

// Where the host of an address lies ("http://user@Host:80/..." gives "Host").
HostSpan hostSpanOf(std::string_view address);

}  // namespace velvane
