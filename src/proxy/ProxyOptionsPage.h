#pragma once
#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "Proxy" option page: the Go button's drop-down, the default web proxy and the bypass
// list of the proxy server in use.
class ProxyOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogProxyProp";
    enum Control {
        kGoProxyMenu = 1000,
        kDefaultWebProxy,
        kProxyByPass,
    };

    explicit ProxyOptionsPage(const AppSettings& settings);
};

}  // namespace velvane
