#pragma once
#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/NetworkProxy.h"

namespace velvane {

// The engine's proxy through the website data manager that every page view shares, and the
// desktop's proxy: GSettings "org.gnome.system.proxy" when the schema is installed, else the
// http_proxy, https_proxy and no_proxy variables.
class WebKitNetworkProxy : public INetworkProxy {
  public:
    explicit WebKitNetworkProxy(WebKitWebsiteDataManager* manager) : manager_(manager) {}

    bool apply(const NetworkProxyConfig& config) override;
    DesktopProxy desktopProxy() override;
    bool hasSettingsProgram() const override;
    void openSettings(std::function<void()> closed) override;

  private:
    // The program that edits the desktop's proxy settings, with its arguments; empty when none
    // is installed.
    std::vector<std::string> settingsCommand() const;

    WebKitWebsiteDataManager* manager_;
};

}  // namespace velvane
