#include "filters/match/FilterRequest.h"

#include "filters/match/AddressTokens.h"
#include "text/TextFunctions.h"

namespace velvane {

HostSpan hostSpanOf(std::string_view address) {
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) return {};
    const std::size_t begin = scheme + 3;
    std::size_t end = address.find_first_of("/?#", begin);
    if (end == std::string_view::npos) end = address.size();
    std::size_t hostBegin = begin;
    if (const std::size_t at = address.rfind('@', end); at != std::string_view::npos && at >= begin)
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

PageSites::PageSites(const PublicSuffixList& suffixes, std::string_view host) {
    while (host.ends_with('.')) host.remove_suffix(1);
    if (host.empty()) return;
    for (std::size_t start = 0; start != std::string_view::npos;) {
        add(address_tokens::hashText(host.substr(start)));
        const std::size_t dot = host.find('.', start);
        start = dot == std::string_view::npos ? dot : dot + 1;
    }
    // "example.*": the names below the public suffix, each followed by ".*".
    const std::string_view site = suffixes.site(host);
    const std::size_t firstDot = site.find('.');
    if (firstDot == std::string_view::npos) return;
    const std::size_t suffixLength = site.size() - firstDot;  // ".co.uk"
    if (host.size() <= suffixLength) return;
    const std::string_view below = host.substr(0, host.size() - suffixLength);
    for (std::size_t start = 0; start != std::string_view::npos;) {
        std::uint64_t hash = address_tokens::hashText(below.substr(start));
        hash = address_tokens::hashStep(address_tokens::hashStep(hash, '.'), '*');
        add(hash);
        const std::size_t dot = below.find('.', start);
        start = dot == std::string_view::npos ? dot : dot + 1;
    }
}

void PageSites::add(std::uint64_t hash) {
    if (count_ < hashes_.size()) hashes_[count_++] = hash;
}

bool PageSites::contains(std::uint64_t hash) const {
    for (std::size_t i = 0; i < count_; ++i)
        if (hashes_[i] == hash) return true;
    return false;
}

FilterRequest FilterRequest::make(const PublicSuffixList& suffixes, std::string_view address,
                                  std::string_view pageAddress, RequestType type) {
    FilterRequest request;
    request.address = std::string(address);
    request.lowerAddress = lowerAscii(address);
    request.host = hostSpanOf(request.lowerAddress);
    request.type = type;
    const std::string lowerPage = lowerAscii(pageAddress);
    const HostSpan pageHost = hostSpanOf(lowerPage);
    const std::string_view pageHostName =
        std::string_view(lowerPage).substr(pageHost.begin, pageHost.end - pageHost.begin);
    request.pageSites = PageSites(suffixes, pageHostName);
    const std::string_view hostName =
        std::string_view(request.lowerAddress)
            .substr(request.host.begin, request.host.end - request.host.begin);
    // A page's own document is never a third party to itself.
    if (type != RequestType::Document && !hostName.empty() && !pageHostName.empty())
        request.thirdParty = suffixes.site(hostName) != suffixes.site(pageHostName);
    return request;
}

}  // namespace velvane
