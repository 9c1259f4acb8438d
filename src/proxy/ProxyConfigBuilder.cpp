/*
 * Builds the engine's custom proxy configuration from a list address and a bypass string. splitAny
 * tokenizes, proxyUri adds a scheme where none is given, ignoreHosts removes duplicate bypass
 * entries and expands "<local>", and custom sends each address part either to the default proxy or
 * to a per-scheme proxy.
 */
#include "proxy/ProxyConfigBuilder.h"

#include <algorithm>

#include "text/TextFunctions.h"

namespace velvane {
namespace {

// Runs of separators produce no empty parts, so "a;;b" gives {"a","b"} and a string of only
// separators gives none.
std::vector<std::string> splitAny(const std::string& text, const std::string& separators) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (separators.find(c) != std::string::npos) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace

std::string ProxyConfigBuilder::proxyUri(const std::string& hostPort, const std::string& scheme) {
    const std::string address = trimmed(hostPort);
    if (address.find("://") != std::string::npos) return address;
    return scheme + "://" + address;
}

std::vector<std::string> ProxyConfigBuilder::ignoreHosts(const std::string& bypass) {
    std::vector<std::string> hosts;
    const auto add = [&hosts](const std::string& host) {
        if (std::find(hosts.begin(), hosts.end(), host) == hosts.end()) hosts.push_back(host);
    };
    for (const std::string& entry : splitAny(bypass, " ;,\t")) {
        // Compared case-insensitively; the expansion goes through add, so a repeated "<local>"
        // adds nothing twice.
        if (lowerAscii(entry) == "<local>") {
            add("localhost");
            add("127.0.0.0/8");
            add("::1");
            continue;
        }
        add(entry);
    }
    return hosts;
}

NetworkProxyConfig ProxyConfigBuilder::custom(const std::string& address,
                                              const std::string& bypass) {
    NetworkProxyConfig config;
    config.mode = NetworkProxyConfig::Mode::Custom;
    config.ignoreHosts = ignoreHosts(bypass);
    if (address.find('=') == std::string::npos) {
        config.defaultProxy = proxyUri(address);
        return config;
    }
    for (const std::string& part : splitAny(address, "; ")) {
        const std::size_t equals = part.find('=');
        if (equals == std::string::npos) {
            config.defaultProxy = proxyUri(part);
            continue;
        }
        const std::string scheme = lowerAscii(trimmed(part.substr(0, equals)));
        const std::string hostPort = part.substr(equals + 1);
        // A socks part sets the default proxy with a socks scheme. A later bare or socks part
        // replaces an earlier default, and a part with an empty scheme is dropped.
        if (scheme == "socks") {
            config.defaultProxy = proxyUri(hostPort, "socks");
        } else if (!scheme.empty()) {
            config.schemeProxies.emplace_back(scheme, proxyUri(hostPort));
        }
    }
    return config;
}

}  // namespace velvane
