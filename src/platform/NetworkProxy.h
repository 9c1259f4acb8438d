#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velvane {

// What the page engine is told about proxies; it holds for every page of every page window.
struct NetworkProxyConfig {
    enum class Mode { Default, NoProxy, Custom };
    Mode mode = Mode::Default;
    // Custom: the proxy for every scheme without one of its own, and the schemes' own.
    std::string defaultProxy;  // e.g. "http://host:port"; may be empty when schemes are given
    std::vector<std::pair<std::string, std::string>> schemeProxies;  // scheme, proxy address
    // Hosts, "*.domain" patterns and address ranges ("127.0.0.0/8") that go direct.
    std::vector<std::string> ignoreHosts;

    bool operator==(const NetworkProxyConfig&) const = default;
};

// The desktop's own proxy setting.
struct DesktopProxy {
    enum class Source { None, DesktopSettings, Environment };
    Source source = Source::None;
    std::string address;  // in the proxy list's form: "host:port" or "scheme=host:port;..."
    std::string bypass;   // space-separated
};

// The process-wide proxy of the page engine and the desktop's proxy settings.
class INetworkProxy {
  public:
    virtual ~INetworkProxy() = default;
    // False when the engine refused the setting.
    virtual bool apply(const NetworkProxyConfig& config) = 0;
    virtual DesktopProxy desktopProxy() = 0;
    // Whether the desktop has a program that edits its proxy settings.
    virtual bool hasSettingsProgram() const = 0;
    // Starts that program; closed runs when it has ended.
    virtual void openSettings(std::function<void()> closed) = 0;
};

}  // namespace velvane
