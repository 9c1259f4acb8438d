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
    // site: the host's registrable part, when the caller has it already.
    PageSites(const PublicSuffixList& suffixes, std::string_view lowercasedHost,
              std::string_view site = {});

    std::span<const std::uint64_t> hashes() const { return {hashes_.data(), count_}; }
    bool contains(std::uint64_t hash) const;

  private:
    void add(std::uint64_t hash);

    std::array<std::uint64_t, 32> hashes_{};
    std::size_t count_ = 0;
};

// A request as the network filter asks about it. What only some rules need (whether it goes to
// another site than the page's, the page's site names) is worked out when a rule first asks.
// Reusing one object for many requests keeps its buffers.
class FilterRequest {
  public:
    // address: kept by reference, so it must outlive the questions about this request.
    // pageAddress: the address of the document the request comes from (empty when unknown:
    // then nothing counts as third party).
    void assign(const PublicSuffixList& suffixes, std::string_view address,
                std::string_view pageAddress, RequestType type);

    std::string_view address() const { return address_; }
    std::string_view lowerAddress() const { return lowerAddress_; }
    HostSpan host() const { return host_; }
    RequestType type() const { return type_; }
    // The page's host, lowercased.
    std::string_view pageHost() const { return pageHost_; }
    bool thirdParty() const;
    const PageSites& pageSites() const;

  private:
    std::string_view pageSite() const;

    const PublicSuffixList* suffixes_ = nullptr;
    std::string_view address_;
    std::string lowerAddress_;
    std::string pageHost_;  // lowercased
    HostSpan host_;
    RequestType type_ = RequestType::Other;
    mutable bool partyKnown_ = false;
    mutable bool thirdParty_ = false;
    mutable bool sitesKnown_ = false;
    mutable bool pageSiteKnown_ = false;
    mutable std::size_t pageSiteStart_ = 0;  // where the site lies in the page's host
    mutable std::size_t pageSiteLength_ = 0;
    mutable PageSites pageSites_;
};

// Where the host of an address lies ("http://user@Host:80/..." gives "Host").
HostSpan hostSpanOf(std::string_view address);

}  // namespace velvane
