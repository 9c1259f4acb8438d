#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace velvane {

struct ProxyEntry {
    std::string name;     // a name beginning with "--" is a separator
    std::string address;  // "host:port", "scheme=host:port;...", or a web proxy template
    int speed = 3;        // 0 "Invalid" .. 5 "Faster"
    int menuNumber = -1;  // given when the proxy server menu is built

    bool separator() const { return name.rfind("--", 0) == 0; }
};

struct ProxyCategory {
    std::string name;
    int proxyType = 0;    // 0: proxy servers, else web proxies
    int translation = 0;  // not 0: translation proxies
    std::string bypass;   // space-separated
    std::vector<ProxyEntry> proxies;

    bool isProxyServer() const { return proxyType == 0 && translation == 0; }
    bool isWebProxy() const { return proxyType != 0 && translation == 0; }
    bool isTranslation() const { return translation != 0; }
};

// The names given to categories added because their role was missing.
struct ProxyCategoryNames {
    std::string proxyServer = "Proxy Server";
    std::string webProxy = "Web Proxy";
    std::string translation = "Translation Proxy";
};

// The proxy categories of "Proxy.ini", in list order: section "Proxy", then "Proxy1", ...
class ProxyList {
  public:
    static constexpr std::size_t kMaxValueLength = 1023;

    // Reads until a section without CategoryName; a category's proxies until the first empty
    // proxy<n>. A missing ProxyByPass takes defaultBypass. Missing roles are added at the end.
    static ProxyList read(const std::string& file, const std::string& defaultBypass,
                          const ProxyCategoryNames& names);
    // Writes every category anew; the file holds nothing else afterwards.
    bool write(const std::string& file) const;

    std::vector<ProxyCategory>& categories() { return categories_; }
    const std::vector<ProxyCategory>& categories() const { return categories_; }

    // The roles: the first web proxy and the first translation category; nullptr when none.
    ProxyCategory* webCategory();
    ProxyCategory* translationCategory();
    ProxyCategory* firstProxyServerCategory();
    const ProxyCategory* webCategory() const;
    const ProxyCategory* translationCategory() const;
    // Adds the categories whose role is missing, in the order web, translation, proxy server.
    void addMissingRoles(const ProxyCategoryNames& names);

    // Numbers the proxy servers across every proxy server category from 0 (separators get no
    // number); the number of items numbered.
    int numberProxyServers();
    // The proxy server with menu number n, and its category; nullptr when none.
    const ProxyEntry* proxyServerNumbered(int n, const ProxyCategory** category = nullptr) const;
    // The first proxy with that address in any category (exact comparison).
    const ProxyEntry* findByAddress(const std::string& address) const;

    // window.external.addProxy: list 1 the first proxy server category, 2 the web proxy
    // category. False when the list is missing or already holds the address.
    bool addFromPage(const std::string& address, const std::string& name, int speed, int list);

  private:
    std::vector<ProxyCategory> categories_;
};

}  // namespace velvane
