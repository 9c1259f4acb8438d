#include "proxy/WebProxyRewrite.h"

#include <algorithm>

#include "text/TextFunctions.h"

namespace velvane {
namespace {

bool holdsAfterFirst(const std::string& text, const char* what) {
    // Searching from index 1 means a place-holder at the very start of the template is not treated
    // as one.
    return text.size() > 1 && text.find(what, 1) != std::string::npos;
}

}  // namespace

std::optional<std::string> rewriteThroughWebProxy(const std::string& address,
                                                  const std::string& webProxyTemplate) {
    if (webProxyTemplate.empty()) return std::nullopt;
    const bool www = address.rfind("www.", 0) == 0;
    if (address.rfind("http", 0) != 0 && !www) return std::nullopt;
    // Already on its way through the proxy: the template, or its part before the place-holder,
    // is in the address.
    std::string marker = webProxyTemplate;
    // The marker is cut at whichever of "%s" and "%S" comes first after index 0.
    for (const char* holder : {"%s", "%S"}) {
        const std::size_t at = webProxyTemplate.find(holder, 1);
        if (at != std::string::npos) marker = marker.substr(0, std::min(marker.size(), at));
    }
    if (address.find(marker) != std::string::npos) return std::nullopt;
    const std::string wrapped = www ? "http://" + address : address;
    if (holdsAfterFirst(webProxyTemplate, "%s")) {
        const std::string escaped = replaceAll(replaceAll(wrapped, ":", "%3A"), "/", "%2F");
        return replaceAll(webProxyTemplate, "%s", escaped);
    }
    if (holdsAfterFirst(webProxyTemplate, "%S")) return replaceAll(webProxyTemplate, "%S", wrapped);
    // A template without either place-holder gets the address appended.
    return webProxyTemplate + wrapped;
}

}  // namespace velvane
