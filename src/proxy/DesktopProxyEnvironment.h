#pragma once
#include <functional>
#include <string>

#include "platform/NetworkProxy.h"

namespace velvane {

// The desktop proxy as the http_proxy, https_proxy and no_proxy variables give it (either
// letter case); source None when no proxy variable is set.
DesktopProxy desktopProxyFromEnvironment(
    const std::function<std::string(const char* name)>& variable);

// "http://user@host:port/" as the proxy list keeps it: "host:port".
std::string proxyHostPort(const std::string& proxyUrl);

}  // namespace velvane
