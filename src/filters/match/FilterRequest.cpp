/*
 * Holds one request as the network filter asks about it: the address, its lowercased copy with the
 * host's span, the page's lowercased host and the request type. The page's registrable site, the
 * third-party answer and the page's site hashes are worked out on first ask. They are cached in
 * mutable fields that assign resets. PageSites collects hashes of a host's domains and, below the
 * public suffix, its entity names.
 */
#include "filters/match/FilterRequest.h"

#include "filters/match/SiteHash.h"

namespace velvane {
namespace {

// Only ASCII letters change, so lengths and offsets match the source; resizing keeps the string's
// capacity when the object is reused.
void assignLowered(std::string& target, std::string_view text) {
    target.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        target[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
    }
}

}  // namespace

HostSpan hostSpanOf(std::string_view address) {
    const std::size_t scheme = address.find("://");
    // Without "://" the default span is returned.
    if (scheme == std::string_view::npos) return {};
    const std::size_t begin = scheme + 3;
    std::size_t end = address.find_first_of("/?#", begin);
    if (end == std::string_view::npos) end = address.size();
    std::size_t hostBegin = begin;
    if (const std::size_t at = address.substr(0, end).rfind('@');
        at != std::string_view::npos && at >= begin)
        hostBegin = at + 1;
    std::size_t hostEnd = end;
    if (hostBegin < end && address[hostBegin] == '[') {
        const std::size_t close = address.find(']', hostBegin);
        if (close != std::string_view::npos && close < end) hostEnd = close + 1;
    } else if (const std::size_t colon = address.find(':', hostBegin);
               colon != std::string_view::npos && colon < end) {
        hostEnd = colon;
    }
    return {hostBegin, hostEnd};
}

PageSites::PageSites(const PublicSuffixList& suffixes, std::string_view host,
                     std::string_view knownSite) {
    while (host.ends_with('.')) host.remove_suffix(1);
    if (host.empty()) return;
    site_hash::forEachDomain(host, [&](std::size_t, std::uint64_t hash) { add(hash); });
    // "example.*": the names below the public suffix, each followed by ".*".
    const std::string_view site = knownSite.empty() ? suffixes.site(host) : knownSite;
    // For host "a.example.co.uk" with site "example.co.uk", the suffix is ".co.uk", 6 characters,
    // and the entity names come from "a.example".
    const std::size_t firstDot = site.find('.');
    // A site without a dot has no suffix part, so no entity names are added.
    if (firstDot == std::string_view::npos) return;
    const std::size_t suffixLength = site.size() - firstDot;  // ".co.uk"
    if (host.size() <= suffixLength) return;
    const std::uint64_t entity =
        address_tokens::hashStep(address_tokens::hashStep(address_tokens::kHashStart, '*'), '.');
    site_hash::forEachDomain(
        host.substr(0, host.size() - suffixLength),
        [&](std::size_t, std::uint64_t hash) { add(hash); }, entity);
}

void PageSites::add(std::uint64_t hash) {
    // Beyond 32 names, further hashes are dropped.
    if (count_ < hashes_.size()) hashes_[count_++] = hash;
}

bool PageSites::contains(std::uint64_t hash) const {
    for (std::size_t i = 0; i < count_; ++i)
        if (hashes_[i] == hash) return true;
    return false;
}

void FilterRequest::assign(const PublicSuffixList& suffixes, std::string_view address,
                           std::string_view pageAddress, RequestType type) {
    suffixes_ = &suffixes;
    address_ = address;
    // The host span is taken from the lowered copy; lowering keeps lengths, so the span also fits
    // address_.
    assignLowered(lowerAddress_, address);
    host_ = hostSpanOf(lowerAddress_);
    const HostSpan page = hostSpanOf(pageAddress);
    assignLowered(pageHost_, pageAddress.substr(page.begin, page.end - page.begin));
    type_ = type;
    // The cached answers belong to the previous request and must be worked out again.
    partyKnown_ = false;
    sitesKnown_ = false;
    pageSiteKnown_ = false;
}

std::string_view FilterRequest::pageSite() const {
    if (!pageSiteKnown_) {
        pageSiteKnown_ = true;
        const std::string_view site = suffixes_->site(pageHost_);
        // The offset comes from the view's pointer, which requires site() to return a view inside
        // pageHost_.
        pageSiteStart_ =
            pageHost_.empty() ? 0 : static_cast<std::size_t>(site.data() - pageHost_.data());
        pageSiteLength_ = site.size();
    }
    return std::string_view(pageHost_).substr(pageSiteStart_, pageSiteLength_);
}

bool FilterRequest::thirdParty() const {
    if (!partyKnown_) {
        partyKnown_ = true;
        const std::string_view host =
            std::string_view(lowerAddress_).substr(host_.begin, host_.end - host_.begin);
        // A page's own document is never a third party to itself.
        thirdParty_ = type_ != RequestType::Document && !host.empty() && !pageHost_.empty() &&
                      suffixes_->site(host) != pageSite();
    }
    return thirdParty_;
}

const PageSites& FilterRequest::pageSites() const {
    if (!sitesKnown_) {
        sitesKnown_ = true;
        // Passing the cached page site spares PageSites a second suffix lookup.
        pageSites_ = PageSites(*suffixes_, pageHost_, pageSite());
    }
    return pageSites_;
}

}  // namespace velvane
