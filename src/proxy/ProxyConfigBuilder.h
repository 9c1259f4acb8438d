#pragma once
#include <string>
#include <vector>

#include "platform/NetworkProxy.h"

namespace velvane {

// Turns a proxy address of the list ("host:port", or "http=host:port;https=host:port ...") and
// a space-separated bypass list into what the engine takes. "<local>" (host names without a
// dot) becomes what the engine's ignore list can say of it: localhost and the loopback ranges.
class ProxyConfigBuilder {
  public:
    static NetworkProxyConfig custom(const std::string& address, const std::string& bypass);
    static std::vector<std::string> ignoreHosts(const std::string& bypass);
    // A host:port (or a full address) as a proxy address with a scheme.
    static std::string proxyUri(const std::string& hostPort, const std::string& scheme = "http");
};

}  // namespace velvane
