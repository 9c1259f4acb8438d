/*
 * Reads the desktop proxy from environment variables: proxyHostPort cuts a proxy URL down to
 * host:port, and desktopProxyFromEnvironment joins the http and https values into one list address
 * and turns no_proxy into a space-separated bypass list.
 */
#include "proxy/DesktopProxyEnvironment.h"

#include "text/TextFunctions.h"

namespace velvane {

std::string proxyHostPort(const std::string& proxyUrl) {
    std::string text = trimmed(proxyUrl);
    const std::size_t scheme = text.find("://");
    if (scheme != std::string::npos) text = text.substr(scheme + 3);
    const std::size_t slash = text.find('/');
    if (slash != std::string::npos) text = text.substr(0, slash);
    const std::size_t at = text.rfind('@');
    if (at != std::string::npos) text = text.substr(at + 1);
    return text;
}

DesktopProxy desktopProxyFromEnvironment(
    const std::function<std::string(const char* name)>& variable) {
    const auto either = [&variable](const char* lower, const char* upper) {
        std::string value = variable(lower);
        return value.empty() ? variable(upper) : value;
    };
    const std::string http = proxyHostPort(either("http_proxy", "HTTP_PROXY"));
    const std::string https = proxyHostPort(either("https_proxy", "HTTPS_PROXY"));
    DesktopProxy proxy;
    if (http.empty() && https.empty()) return proxy;
    proxy.source = DesktopProxy::Source::Environment;
    // When both values match, or only http is set, the address is plain; otherwise it takes the
    // per-scheme form, e.g. "http=h:1;https=h:2".
    if (https.empty() || https == http) {
        proxy.address = http;
    } else if (http.empty()) {
        proxy.address = "https=" + https;
    } else {
        proxy.address = "http=" + http + ";https=" + https;
    }
    std::string bypass;
    std::string entry;
    // The appended comma flushes the last entry, and a leading dot becomes a wildcard, so ".lan"
    // becomes "*.lan".
    const std::string noProxy = either("no_proxy", "NO_PROXY") + ",";
    for (char c : noProxy) {
        if (c != ',' && c != ' ') {
            entry += c;
            continue;
        }
        if (entry.empty()) continue;
        if (entry.front() == '.') entry = "*" + entry;
        bypass += (bypass.empty() ? "" : " ") + entry;
        entry.clear();
    }
    proxy.bypass = bypass;
    return proxy;
}

}  // namespace velvane
