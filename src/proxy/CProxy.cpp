/*
 * Manages the program's proxies: the desktop's own proxy, a proxy server picked from a categorised
 * list, and per-page web proxies that rewrite addresses. Choices are written into the shared
 * AppSettings and then pushed to the network layer by apply, which sets no proxy, the desktop's
 * default handling or a custom configuration, and warns in a message box on failure. The list is
 * read from the user folder by load, flagged by markListChanged, and written by the task that
 * listSaveTask hands out. Menu fillers and command registrations tie menu numbers and command ids
 * to these actions, while hooks and dialogs supplied from outside decide what is enabled.
 */
#include "proxy/CProxy.h"

#include <fstream>
#include <sstream>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "platform/Guard.h"
#include "proxy/ProxyConfigBuilder.h"
#include "proxy/ProxyTextFile.h"
#include "proxy/WebProxyRewrite.h"
#include "text/TextFunctions.h"
#include "ui/CommandIds.h"
#include "ui/CommandInfo.h"
#include "ui/CommandTable.h"
#include "ui/DynamicMenus.h"
#include "ui/MenuCaption.h"
#include "ui/MenuColumns.h"
#include "ui/MenuLayouts.h"
#include "ui/MenuTranslator.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CWindowManager.h"

namespace velvane {
namespace {

// The proxy list's file name, joined to the user folder by both load and listSaveTask.
constexpr const char* kProxyFile = "Proxy.ini";

// The localized names of the proxy-server, web-proxy and translation-proxy categories, passed to
// the list whenever it is read or given its built-in roles.
ProxyCategoryNames categoryNames() {
    return {str(ids::ProxyServerCategory), str(ids::WebProxyCategory),
            str(ids::TranslationProxyCategory)};
}

std::vector<FileFilter> textFileFilters() {
    return {{"Text Files (*.txt)", {"*.txt"}}, {"All Files (*.*)", {"*"}}};
}

}  // namespace

CProxy::CProxy(PlatformServices& platform, const AppPaths& paths, AppSettings& settings,
               CWindowManager& windows)
    : platform_(platform), paths_(paths), settings_(settings), windows_(windows) {
    // Gives the initial empty list its built-in categories, so menus and commands work before load
    // runs.
    list_.addMissingRoles(categoryNames());
}

void CProxy::load() {
    // Replaces the whole list, unsaved edits included; the current bypass setting goes to the
    // reader along with the category names.
    list_ = ProxyList::read(paths_.userFolder + kProxyFile, settings_.proxyByPass, categoryNames());
}

std::function<void()> CProxy::listSaveTask() {
    // Gives an empty function when nothing changed. Otherwise the flag is cleared at once, and the
    // task captures a copy of the list and its path, so it can run later without touching this
    // object. A failed write is only logged and is not retried until the next change.
    if (!listChanged_) return {};
    listChanged_ = false;
    return [copy = list_, file = paths_.userFolder + kProxyFile] {
        if (!copy.write(file)) Log::warning("CProxy", "not written: " + file);
    };
}

void CProxy::markListChanged() {
    // The flag is set before the save request, so a request that runs at once already finds the
    // change through listSaveTask.
    listChanged_ = true;
    if (hooks.requestSettingsSave) hooks.requestSettingsSave();
}

void CProxy::startUp() {
    // Without a network layer the stored desktop proxy stays as it was. When the desktop proxy is
    // the current choice, its address and bypass are copied into the settings before apply.
    if (network_) desktop_ = network_->desktopProxy();
    if (isDesktopCurrent()) {
        settings_.currentProxy = desktop_.address;
        settings_.proxyByPass = desktop_.bypass;
    }
    apply();
}

CFixedHtmlView* CProxy::activeView() const {
    CChildFrame* window = windows_.activeWindow();
    // The view of the active window, or null when no window is active; most web-proxy actions do
    // nothing on null.
    return window ? &window->view() : nullptr;
}

std::string CProxy::text(int id) const {
    if (hooks.mainMenu) {
        // Prefers the caption the live main menu shows. Otherwise the command table's caption is
        // cut at the tab before its shortcut and stripped of '&' markers; example:
        // "&Import\tCtrl+I" becomes "Import".
        std::string found = commandText(hooks.mainMenu(), id);
        if (!found.empty()) return found;
    }
    std::string caption(commandCaption(id));
    caption = caption.substr(0, caption.find('\t'));
    std::erase(caption, '&');
    return caption;
}

std::string CProxy::platformName() const {
    return str(ids::PlatformProxyName);
}

bool CProxy::isDesktopCurrent() const {
    // The desktop proxy is recognised only by its stored name, compared with the localized display
    // name.
    return settings_.currentProxyName == platformName();
}

// ---- proxy servers

bool CProxy::apply() {
    if (settings_.enableProxy) {
        // Enabling with no current address falls back to the desktop proxy. If that address is
        // empty too, the user is warned, the proxy is switched off and false is returned.
        if (settings_.currentProxy.empty()) {
            settings_.currentProxy = desktop_.address;
            settings_.currentProxyName = platformName();
            settings_.proxyByPass = desktop_.bypass;
        }
        if (settings_.currentProxy.empty()) {
            messageBox(platform_.dialogs, ids::SelectProxyServerFirst,
                       MessageBox::Ok | MessageBox::IconWarning);
            settings_.enableProxy = 0;
            return false;
        }
    }
    // With no network layer only the settings change, and the call counts as success.
    if (!network_) return true;
    NetworkProxyConfig config;
    if (!settings_.enableProxy) {
        config.mode = NetworkProxyConfig::Mode::NoProxy;
    } else if (isDesktopCurrent() && desktop_.source == DesktopProxy::Source::DesktopSettings &&
               settings_.currentProxy == desktop_.address) {
        // The desktop's own settings: the engine follows them itself, bypass syntax included.
        config.mode = NetworkProxyConfig::Mode::Default;
    } else {
        // Every other enabled choice is built as an explicit server plus bypass list. This
        // includes a desktop proxy that came from the environment or whose address no longer
        // matches.
        config = ProxyConfigBuilder::custom(settings_.currentProxy, settings_.proxyByPass);
    }
    // On failure the settings keep their new values even though the network layer did not take
    // them.
    if (network_->apply(config)) return true;
    messageBox(platform_.dialogs, ids::SetProxyFailed, MessageBox::Ok | MessageBox::IconWarning);
    return false;
}

// Re-reads the desktop proxy and re-applies it only when it is the current choice. This runs when
// the server menu is built and when the settings program closes.
void CProxy::readDesktopProxy() {
    if (network_) desktop_ = network_->desktopProxy();
    if (!isDesktopCurrent()) return;
    settings_.currentProxy = desktop_.address;
    settings_.proxyByPass = desktop_.bypass;
    apply();
}

void CProxy::chooseProxyServer(int menuNumber) {
    const ProxyCategory* category = nullptr;
    // menuNumber is the number numberProxyServers gave the entry; category receives the entry's
    // category, whose bypass list is used with it.
    const ProxyEntry* proxy = list_.proxyServerNumbered(menuNumber, &category);
    if (!proxy) return;
    // Choosing the server already in use, with the same address and name, while enabled turns the
    // proxy off, so each menu item acts as a toggle.
    if (settings_.enableProxy && proxy->address == settings_.currentProxy &&
        proxy->name == settings_.currentProxyName) {
        settings_.enableProxy = 0;
    } else {
        settings_.enableProxy = 1;
        settings_.currentProxy = proxy->address;
        settings_.currentProxyName = proxy->name;
        settings_.proxyByPass = category->bypass;
    }
    apply();
}

void CProxy::toggleProxyServer() {
    // enableProxy is an int flag kept at 0 or 1.
    settings_.enableProxy = settings_.enableProxy ? 0 : 1;
    apply();
}

void CProxy::useDesktopProxy() {
    // An empty desktop address cannot be used; after the warning the settings stay unchanged.
    if (desktop_.address.empty()) {
        messageBox(platform_.dialogs, ids::PlatformProxyEmpty,
                   MessageBox::Ok | MessageBox::IconWarning);
        return;
    }
    // As with a list entry, choosing the desktop proxy while it is on and current switches the
    // proxy off.
    if (settings_.enableProxy && isDesktopCurrent()) {
        settings_.enableProxy = 0;
    } else {
        settings_.enableProxy = 1;
        settings_.currentProxy = desktop_.address;
        settings_.currentProxyName = platformName();
        settings_.proxyByPass = desktop_.bypass;
    }
    apply();
}

std::string CProxy::currentProxyName() const {
    // Empty while the proxy is disabled, whatever name is stored.
    return settings_.enableProxy ? settings_.currentProxyName : std::string();
}

// ---- web proxies

void CProxy::reloadThroughProxy(CFixedHtmlView& view) {
    const std::string address = view.location();
    // Blank pages are not reloaded. Otherwise the current address is navigated again with the web
    // proxy only, as ProxyOnly asks.
    if (address.empty() || address == "about:blank") return;
    NavigateRequest request;
    request.url = address;
    view.navigate(request, WebProxyUse::ProxyOnly);
}

void CProxy::chooseWebProxy(const std::string& address) {
    CFixedHtmlView* view = activeView();
    // The origin is read and reset to Menu before any early return, so it applies to this one
    // choice only.
    const WebMenuOrigin origin = webMenuOrigin_;
    webMenuOrigin_ = WebMenuOrigin::Menu;
    if (!view) return;
    // Choosing the web proxy that is already on for this view turns it off, without reloading.
    if (view->webProxyOn && view->webProxy == address) {
        view->webProxyOn = false;
        return;
    }
    view->webProxyOn = true;
    view->webProxy = address;
    // The choice also becomes the default for views that have no web proxy of their own.
    settings_.defaultWebProxy = address;
    // From the web-proxy button the page reloads through the new proxy. From the Go button the
    // typed address goes through it and the proxy is switched off again. From the menu only the
    // setting changes.
    if (origin == WebMenuOrigin::WebProxyButton) {
        reloadThroughProxy(*view);
    } else if (origin == WebMenuOrigin::GoButton) {
        if (hooks.addressGo) hooks.addressGo();
        // Only the typed address went through the proxy.
        if (CFixedHtmlView* now = activeView()) now->webProxyOn = false;
        view->webProxyOn = false;
    }
}

void CProxy::toggleWebProxy() {
    CFixedHtmlView* view = activeView();
    if (!view) return;
    if (view->webProxyOn) {
        view->webProxyOn = false;
        return;
    }
    // An empty per-view proxy takes the default; with neither set, the user is warned and nothing
    // changes.
    if (view->webProxy.empty()) view->webProxy = settings_.defaultWebProxy;
    if (view->webProxy.empty()) {
        messageBox(platform_.dialogs, ids::SelectWebProxyFirst,
                   MessageBox::Ok | MessageBox::IconWarning);
        return;
    }
    view->webProxyOn = true;
    reloadThroughProxy(*view);
}

std::optional<std::string> CProxy::rewrite(CFixedHtmlView& view, const std::string& address) const {
    // nullopt leaves the address alone. Otherwise the view's web proxy, or the default when the
    // view has none, rewrites it.
    if (!view.webProxyOn) return std::nullopt;
    const std::string& webProxy = view.webProxy.empty() ? settings_.defaultWebProxy : view.webProxy;
    return rewriteThroughWebProxy(address, webProxy);
}

bool CProxy::addFromPage(const std::string& address, const std::string& name, int speed, int list) {
    return list_.addFromPage(address, name, speed, list);
}

// ---- menus

std::string CProxy::caption(const ProxyEntry& proxy) const {
    // speed is clamped to 0..5 and picks the string at SpeedInvalid + speed; example: a speed of 7
    // shows the string at SpeedInvalid + 5.
    const int speed = std::clamp(proxy.speed, 0, 5);
    return literalMenuCaption(cutMenuCaption(proxy.name, settings_.menuSize) + "(" +
                              str(ids::SpeedInvalid + speed) + ")");
}

std::vector<MenuItem> CProxy::proxyServerMenu() {
    // Refreshes the desktop proxy first, so its line shows the current address and where it came
    // from.
    readDesktopProxy();
    std::vector<MenuItem> menu;
    menu.push_back(MenuItem::command(cmd::SetProxy, text(cmd::SetProxy)));
    menu.push_back(MenuItem::separator());
    std::string desktop = platformName() + "(" + desktop_.address + ")";
    if (desktop_.source == DesktopProxy::Source::DesktopSettings)
        desktop += " - " + str(ids::DesktopProxyFromSettings);
    else if (desktop_.source == DesktopProxy::Source::Environment)
        desktop += " - " + str(ids::DesktopProxyFromEnvironment);
    menu.push_back(MenuItem::command(cmd::UsePlatformProxy, literalMenuCaption(desktop)));
    menu.push_back(MenuItem::separator());
    // Numbers the entries before any item is built, because each command id below is
    // ProxyServerBase plus that number.
    list_.numberProxyServers();
    std::vector<const ProxyCategory*> servers;
    for (const ProxyCategory& category : list_.categories())
        if (category.isProxyServer()) servers.push_back(&category);
    const auto items = [this](const ProxyCategory& category) {
        std::vector<MenuItem> out;
        for (const ProxyEntry& proxy : category.proxies)
            out.push_back(
                proxy.separator()
                    ? MenuItem::separator()
                    : MenuItem::command(cmd::ProxyServerBase + proxy.menuNumber, caption(proxy)));
        return out;
    };
    // A single proxy-server category is listed inline; several categories each get a submenu named
    // after them.
    if (servers.size() == 1) {
        const auto own = items(*servers.front());
        menu.insert(menu.end(), own.begin(), own.end());
    } else {
        for (const ProxyCategory* category : servers)
            menu.push_back(MenuItem::submenu(literalMenuCaption(category->name), items(*category)));
    }
    return menu;
}

std::vector<MenuItem> CProxy::webProxyMenu() const {
    std::vector<MenuItem> menu;
    menu.push_back(MenuItem::command(cmd::SetProxy, text(cmd::SetProxy)));
    menu.push_back(MenuItem::separator());
    const auto add = [&](const ProxyCategory* category, int base) {
        if (!category) return;
        // Web and translation items use their index in the category, separators included, so each
        // id matches the at lookup in registerCommands.
        for (std::size_t i = 0; i < category->proxies.size(); ++i) {
            const ProxyEntry& proxy = category->proxies[i];
            menu.push_back(proxy.separator()
                               ? MenuItem::separator()
                               : MenuItem::command(base + static_cast<int>(i), caption(proxy)));
        }
    };
    add(list_.webCategory(), cmd::WebProxyBase);
    menu.push_back(MenuItem::separator());
    add(list_.translationCategory(), cmd::TranslationProxyBase);
    return menu;
}

void CProxy::registerMenus(DynamicMenus& menus) {
    menus.registerFiller(menu_marker::ProxyServers, [this](int, std::vector<MenuItem>& menu) {
        menu = proxyServerMenu();
        // The finished menu is split into columns by the screen's metrics, so long lists fit on
        // screen.
        splitMenuIntoColumns(menu, 0, MenuColumnMetrics::fromScreen(platform_.screen));
    });
    menus.registerFiller(menu_marker::WebProxies, [this](int, std::vector<MenuItem>& menu) {
        menu = webProxyMenu();
        splitMenuIntoColumns(menu, 0, MenuColumnMetrics::fromScreen(platform_.screen));
    });
}

// ---- commands

void CProxy::registerCommands(CommandTable& commands) {
    // Commands that act on the active view are enabled only while a view exists.
    const auto hasPage = [this] { return activeView() != nullptr; };
    commands.registerCommand(
        cmd::EnableProxy, [this] { toggleProxyServer(); }, {},
        [this] { return settings_.enableProxy != 0; });
    commands.registerCommand(
        cmd::EnableWebProxy, [this] { toggleWebProxy(); }, hasPage,
        [this] {
            const CFixedHtmlView* view = activeView();
            return view && view->webProxyOn;
        });
    commands.registerCommand(
        cmd::UsePlatformProxy, [this] { useDesktopProxy(); }, {},
        [this] {
            return settings_.enableProxy && !desktop_.address.empty() &&
                   settings_.currentProxy == desktop_.address;
        });
    commands.registerCommand(
        cmd::InternetOptions,
        [this] {
            // Enabled only when a network layer with a settings program exists. Closing the
            // settings re-reads the desktop proxy, wrapped in guard under its own name.
            network_->openSettings(
                [this] { guard("CProxy::settingsClosed", [this] { readDesktopProxy(); }); });
        },
        [this] { return network_ && network_->hasSettingsProgram(); });
    commands.registerRange(
        cmd::ProxyServerBase, cmd::ProxyServerCount, [this](int n) { chooseProxyServer(n); }, {},
        [this](int n) {
            // An entry shows as checked when its address and name match the current choice,
            // whether or not the proxy is enabled.
            const ProxyEntry* proxy = list_.proxyServerNumbered(n);
            return proxy && proxy->address == settings_.currentProxy &&
                   proxy->name == settings_.currentProxyName;
        });
    const auto webRange = [this, &commands, hasPage](int base, int count, bool translation) {
        // at looks the category up on each call, so it follows list replacement by load or Set
        // Proxy; an index out of range gives null.
        const auto at = [this, translation](int i) -> const ProxyEntry* {
            const ProxyCategory* category =
                translation ? list_.translationCategory() : list_.webCategory();
            if (!category || i < 0 || i >= static_cast<int>(category->proxies.size()))
                return nullptr;
            return &category->proxies[i];
        };
        commands.registerRange(
            base, count,
            [this, at](int i) {
                if (const ProxyEntry* proxy = at(i)) chooseWebProxy(proxy->address);
            },
            [hasPage](int) { return hasPage(); },
            [this, at](int i) {
                const ProxyEntry* proxy = at(i);
                const CFixedHtmlView* view = activeView();
                return proxy && view && view->webProxyOn && view->webProxy == proxy->address;
            });
    };
    webRange(cmd::WebProxyBase, cmd::WebProxyCount, false);
    webRange(cmd::TranslationProxyBase, cmd::TranslationProxyCount, true);
    // Import and Export need the category-chooser dialog to be supplied.
    const auto canChoose = [this] { return static_cast<bool>(dialogs.chooseCategory); };
    commands.registerCommand(
        cmd::SetProxy, [this] { setProxy(); },
        [this] { return static_cast<bool>(dialogs.setProxy); });
    commands.registerCommand(
        cmd::ImportProxy, [this] { importProxies(); }, canChoose);
    commands.registerCommand(
        cmd::ExportProxy, [this] { exportProxies(); }, canChoose);
}

// ---- Set Proxy

void CProxy::setProxy() {
    if (!dialogs.setProxy) return;
    SetProxyChoice start;
    start.list = list_;
    // The desktop proxy's address is never prefilled as the server.
    if (!isDesktopCurrent()) start.proxyServer = settings_.currentProxy;
    const CFixedHtmlView* view = activeView();
    // The view's own web proxy, else the default.
    start.webProxy = view && !view->webProxy.empty() ? view->webProxy : settings_.defaultWebProxy;
    start.enableProxy = settings_.enableProxy != 0;
    start.enableWebProxy = view && view->webProxyOn;
    SetProxyDialogModel model(std::move(start), str(ids::ProxyServerCategory));
    if (!dialogs.setProxy(model)) return;
    SetProxyChoice chosen = model.choice();
    // The bypass list is taken from the model separately from the rest of the choice.
    chosen.bypass = model.chosenBypass();
    acceptSetProxy(chosen);
}

void CProxy::acceptSetProxy(const SetProxyChoice& choice) {
    // The dialog's list replaces the current one and is always marked changed, even when it was
    // not edited.
    list_ = choice.list;
    markListChanged();

    const std::string webProxy = trimmed(choice.webProxy);
    if (CFixedHtmlView* view = activeView()) {
        view->webProxyOn = choice.enableWebProxy;
        // An empty web proxy after trimming turns the view's web proxy off whatever the check box
        // said; a non-empty one also becomes the default.
        view->webProxy = webProxy;
        if (webProxy.empty()) view->webProxyOn = false;
    }
    if (!webProxy.empty()) settings_.defaultWebProxy = webProxy;

    const int wasEnabled = settings_.enableProxy;
    settings_.enableProxy = choice.enableProxy ? 1 : 0;
    // While the desktop proxy is current, the typed server and bypass are ignored, and apply runs
    // only if the enable state changed.
    if (isDesktopCurrent()) {
        if (settings_.enableProxy != wasEnabled) apply();
        return;
    }
    // Addresses are stored in lower case. The name comes from the desktop proxy, then a list entry
    // with that address, and otherwise the address itself.
    const std::string address = lowerAscii(trimmed(choice.proxyServer));
    settings_.currentProxy = address;
    if (address.empty()) {
        settings_.currentProxyName.clear();
    } else if (address == desktop_.address) {
        settings_.currentProxyName = platformName();
    } else if (const ProxyEntry* proxy = list_.findByAddress(address)) {
        settings_.currentProxyName = proxy->name;
    } else {
        settings_.currentProxyName = address;
    }
    std::string bypass = trimmed(choice.bypass);
    // Local addresses never go through the proxy server.
    if (bypass.find("<local>") == std::string::npos)
        bypass = bypass.empty() ? "<local>" : bypass + " <local>";
    // Example: a bypass of "*.lan" is stored as "*.lan <local>", and an empty one as "<local>".
    settings_.proxyByPass = bypass;
    apply();
}

// ---- import and export

void CProxy::importProxies() {
    const auto files =
        platform_.dialogs.openFiles(text(cmd::ImportProxy), textFileFilters(), "", false);
    // Nothing happens without a chosen file or a category chooser; only the first chosen file is
    // read.
    if (files.empty() || !dialogs.chooseCategory) return;
    std::vector<std::string> names;
    for (const ProxyCategory& category : list_.categories())
        if (category.isProxyServer()) names.push_back(category.name);
    const auto choice = dialogs.chooseCategory(names, true);
    // A blank category name cancels the import; choice->second is passed on to the import
    // unchanged.
    if (!choice || trimmed(choice->first).empty()) return;
    std::ifstream in(files.front(), std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    ProxyCategory* target = nullptr;
    for (ProxyCategory& category : list_.categories())
        if (category.isProxyServer() && category.name == choice->first) target = &category;
    // A name that matches no proxy-server category creates a new one with "<local>" as its bypass;
    // when names repeat, the last match wins.
    if (!target) {
        list_.categories().push_back({choice->first, 0, 0, "<local>", {}});
        target = &list_.categories().back();
    }
    ProxyTextFile::import(text.str(), *target, choice->second);
    markListChanged();
}

void CProxy::exportProxies() {
    if (!dialogs.chooseCategory) return;
    std::vector<std::string> names;
    for (const ProxyCategory& category : list_.categories())
        if (category.isProxyServer()) names.push_back(category.name);
    const auto choice = dialogs.chooseCategory(names, false);
    if (!choice) return;
    const ProxyCategory* source = nullptr;
    for (const ProxyCategory& category : list_.categories())
        if (category.isProxyServer() && category.name == choice->first) source = &category;
    if (!source) return;
    const auto path =
        platform_.dialogs.saveFile(text(cmd::ExportProxy), textFileFilters(), "proxy.txt");
    if (!path) return;
    std::string file = *path;
    // Adds ".txt" when the file name after the last '/' has no dot. A path with no '/' is searched
    // from its start, because npos + 1 wraps to 0; example: "/home/x/list" becomes
    // "/home/x/list.txt".
    if (file.find('.', file.find_last_of('/') + 1) == std::string::npos) file += ".txt";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ProxyTextFile::exportText(*source);
}

}  // namespace velvane
