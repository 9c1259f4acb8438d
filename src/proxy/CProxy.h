#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "platform/NetworkProxy.h"
#include "platform/PlatformServices.h"
#include "proxy/ProxyList.h"
#include "proxy/SetProxyDialogModel.h"
#include "ui/MenuItem.h"

namespace velvane {

class CFixedHtmlView;
class CWindowManager;
class CommandTable;
class DynamicMenus;

// Proxy servers and web proxies: the list of "Proxy.ini", the proxy menus, the proxy server the
// engine uses for every page, and the per-page web proxy rewrite.
class CProxy {
  public:
    // Where the web proxy menu dropped down from; it decides what choosing a proxy does.
    enum class WebMenuOrigin { Menu, WebProxyButton, GoButton };

    struct Hooks {
        // The address bar's Go with what is typed there.
        std::function<void()> addressGo;
        // The settings-save request of the general writer.
        std::function<void()> requestSettingsSave;
        // The main menu as translated, for command texts.
        std::function<const std::vector<MenuItem>&()> mainMenu;
    };
    // The dialogs; each true on OK. A command whose dialog is missing stays greyed.
    struct DialogHooks {
        // Set Proxy on a copy of the list, with what the dialog starts from and ends with.
        std::function<bool(SetProxyDialogModel& model)> setProxy;
        // "Input Proxy Category": a category name (chosen or typed) and "Clean Category"
        // (offered only for an import).
        std::function<std::optional<std::pair<std::string, bool>>(
            const std::vector<std::string>& categories, bool offerClean)>
            chooseCategory;
    };

    CProxy(PlatformServices& platform, const AppPaths& paths, AppSettings& settings,
           CWindowManager& windows);

    Hooks hooks;
    DialogHooks dialogs;

    void registerCommands(CommandTable& commands);
    void registerMenus(DynamicMenus& menus);
    // The engine's proxy setting and the desktop's.
    void setNetwork(INetworkProxy* network) { network_ = network; }
    // After the general settings were read: the desktop's proxy, then the proxy server applied
    // whether enabled or not.
    void startUp();

    // The delayed start: the list from its file.
    void load();
    // The general writer's work when the list changed since the last write (else empty).
    std::function<void()> listSaveTask();
    bool listChanged() const { return listChanged_; }
    ProxyList& list() { return list_; }

    // ---- proxy servers
    // Algorithm of applying EnableProxy / CurrentProxy / ProxyByPass; false when the engine
    // refused (the message is shown) or nothing was selected.
    bool apply();
    // Reads the desktop's proxy; with the desktop proxy current, it becomes the current one.
    void readDesktopProxy();
    const DesktopProxy& desktopProxy() const { return desktop_; }
    void chooseProxyServer(int menuNumber);
    void toggleProxyServer();
    void useDesktopProxy();
    // The name of the proxy server in use, empty when none is (for the status bar).
    std::string currentProxyName() const;

    // ---- web proxies
    void setWebMenuOrigin(WebMenuOrigin origin) { webMenuOrigin_ = origin; }
    void chooseWebProxy(const std::string& address);
    void toggleWebProxy();
    // The view navigate operation's rewrite.
    std::optional<std::string> rewrite(CFixedHtmlView& view, const std::string& address) const;
    // window.external.addProxy.
    bool addFromPage(const std::string& address, const std::string& name, int speed, int list);
    void markListChanged();

    // The menus as they are built when they open.
    std::vector<MenuItem> proxyServerMenu();
    std::vector<MenuItem> webProxyMenu() const;

    // The Set Proxy dialog, and what its OK does with the dialog's choice.
    void setProxy();
    void acceptSetProxy(const SetProxyChoice& choice);

    // Import and export of proxy text files.
    void importProxies();
    void exportProxies();

  private:
    std::string caption(const ProxyEntry& proxy) const;
    std::string text(int id) const;
    std::string platformName() const;
    bool isDesktopCurrent() const;
    CFixedHtmlView* activeView() const;
    void reloadThroughProxy(CFixedHtmlView& view);

    PlatformServices& platform_;
    const AppPaths& paths_;
    AppSettings& settings_;
    CWindowManager& windows_;
    INetworkProxy* network_ = nullptr;
    ProxyList list_;
    bool listChanged_ = false;
    DesktopProxy desktop_;
    WebMenuOrigin webMenuOrigin_ = WebMenuOrigin::Menu;
};

}  // namespace velvane
