/*
 * Sets the engine's network proxy and reads the desktop's own proxy settings. apply() turns a
 * NetworkProxyConfig into one of the website data manager's three modes. For the custom mode it
 * builds settings only after every address parses as a URI. desktopProxy() prefers the GNOME proxy
 * schema and falls back to the proxy environment variables. settingsCommand() picks the first
 * installed desktop proxy editor, and openSettings() starts it without blocking and calls back
 * when the process exits.
 */
#include "gtk/WebKitNetworkProxy.h"

#include <gio/gio.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/Log.h"
#include "proxy/DesktopProxyEnvironment.h"

namespace velvane {
namespace {

constexpr const char* kProxySchema = "org.gnome.system.proxy";

// Takes ownership of a GLib string, freeing it and mapping null to empty.
std::string takeString(gchar* text) {
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

// host:port of one scheme's settings below org.gnome.system.proxy, empty when unset.
std::string schemeProxy(GSettings* proxy, const char* child) {
    GSettings* settings = g_settings_get_child(proxy, child);
    if (!settings) return {};
    const std::string host = takeString(g_settings_get_string(settings, "host"));
    const int port = g_settings_get_int(settings, "port");
    g_object_unref(settings);
    // A host without a positive port counts as unset: host "proxy" with port 0 gives an empty
    // result.
    if (host.empty() || port <= 0) return {};
    return host + ":" + std::to_string(port);
}

std::optional<DesktopProxy> fromDesktopSettings() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return std::nullopt;
    // Looked up first because g_settings_new aborts the process when the schema is not installed.
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kProxySchema, TRUE);
    if (!schema) return std::nullopt;
    // The schema is only needed to test that it exists.
    g_settings_schema_unref(schema);
    GSettings* proxy = g_settings_new(kProxySchema);
    DesktopProxy result;
    result.source = DesktopProxy::Source::DesktopSettings;
    const std::string mode = takeString(g_settings_get_string(proxy, "mode"));
    if (mode == "manual") {
        const std::string http = schemeProxy(proxy, "http");
        const std::string https = schemeProxy(proxy, "https");
        const std::string socks = schemeProxy(proxy, "socks");
        std::string address;
        const auto add = [&address](const std::string& scheme, const std::string& hostPort) {
            if (hostPort.empty()) return;
            address += (address.empty() ? "" : ";") + scheme + "=" + hostPort;
        };
        // One plain address serves every scheme when only http is set or https repeats it: http
        // and https both "proxy:8080" give "proxy:8080", while a different https gives
        // "http=proxy:8080;https=other:3128".
        if (!http.empty() && (https.empty() || https == http) && socks.empty()) {
            address = http;
        } else {
            add("http", http);
            add("https", https);
            add("socks", socks);
        }
        result.address = address;
        // The ignored hosts are joined with single spaces, in the settings' order.
        gchar** hosts = g_settings_get_strv(proxy, "ignore-hosts");
        for (gchar** host = hosts; host && *host; ++host)
            result.bypass += (result.bypass.empty() ? "" : " ") + std::string(*host);
        g_strfreev(hosts);
    } else if (mode == "auto") {
        result.address = takeString(g_settings_get_string(proxy, "autoconfig-url"));
    }
    g_object_unref(proxy);
    return result;
}

struct SettingsRun {
    std::function<void()> closed;
};

// Takes back ownership of the SettingsRun made in openSettings, so it is freed after the callback
// runs.
void onSettingsProgramEnded(GPid pid, gint, gpointer data) {
    std::unique_ptr<SettingsRun> run(static_cast<SettingsRun*>(data));
    g_spawn_close_pid(pid);
    if (run->closed) run->closed();
}

}  // namespace

bool WebKitNetworkProxy::apply(const NetworkProxyConfig& config) {
    // Without a data manager nothing can be applied.
    if (!manager_) return false;
    switch (config.mode) {
        case NetworkProxyConfig::Mode::Default:
            webkit_website_data_manager_set_network_proxy_settings(
                manager_, WEBKIT_NETWORK_PROXY_MODE_DEFAULT, nullptr);
            return true;
        case NetworkProxyConfig::Mode::NoProxy:
            webkit_website_data_manager_set_network_proxy_settings(
                manager_, WEBKIT_NETWORK_PROXY_MODE_NO_PROXY, nullptr);
            return true;
        case NetworkProxyConfig::Mode::Custom:
            break;
    }
    // The engine takes any text and fails each request later: refuse what is no address.
    const auto valid = [](const std::string& uri) {
        return !uri.empty() && g_uri_is_valid(uri.c_str(), G_URI_FLAGS_NONE, nullptr);
    };
    // An empty default is allowed here, since per-scheme proxies may carry the whole
    // configuration.
    if (!config.defaultProxy.empty() && !valid(config.defaultProxy)) return false;
    for (const auto& [scheme, uri] : config.schemeProxies)
        if (!valid(uri)) return false;
    // A custom mode with neither a default nor any scheme proxy would proxy nothing, so it is
    // refused and the current settings stay.
    if (config.defaultProxy.empty() && config.schemeProxies.empty()) return false;
    std::vector<const gchar*> ignore;
    for (const std::string& host : config.ignoreHosts) ignore.push_back(host.c_str());
    // A null-terminated array that borrows the config's strings, which outlive the settings call.
    ignore.push_back(nullptr);
    WebKitNetworkProxySettings* settings = webkit_network_proxy_settings_new(
        config.defaultProxy.empty() ? nullptr : config.defaultProxy.c_str(), ignore.data());
    for (const auto& [scheme, uri] : config.schemeProxies)
        webkit_network_proxy_settings_add_proxy_for_scheme(settings, scheme.c_str(), uri.c_str());
    webkit_website_data_manager_set_network_proxy_settings(
        manager_, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, settings);
    webkit_network_proxy_settings_free(settings);
    return true;
}

DesktopProxy WebKitNetworkProxy::desktopProxy() {
    if (auto desktop = fromDesktopSettings()) return *desktop;
    // Falls back to the process environment when the desktop schema is absent.
    return desktopProxyFromEnvironment([](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    });
}

std::vector<std::string> WebKitNetworkProxy::settingsCommand() const {
    struct Candidate {
        const char* program;
        std::vector<std::string> arguments;
    };
    // Tried in this order; the first one found in PATH wins.
    const Candidate candidates[] = {
        {"gnome-control-center", {"network"}},
        {"kcmshell6", {"kcm_proxy"}},
        {"kcmshell5", {"proxy"}},
    };
    for (const Candidate& candidate : candidates) {
        gchar* found = g_find_program_in_path(candidate.program);
        if (!found) continue;
        // The full path from the PATH lookup becomes argv[0], followed by the candidate's
        // arguments.
        std::vector<std::string> command{found};
        g_free(found);
        command.insert(command.end(), candidate.arguments.begin(), candidate.arguments.end());
        return command;
    }
    return {};
}

// Searches PATH again on every call.
bool WebKitNetworkProxy::hasSettingsProgram() const {
    return !settingsCommand().empty();
}

void WebKitNetworkProxy::openSettings(std::function<void()> closed) {
    const std::vector<std::string> command = settingsCommand();
    if (command.empty()) return;
    std::vector<gchar*> argv;
    // argv borrows the strings of command, which outlives the spawn call.
    for (const std::string& part : command) argv.push_back(const_cast<gchar*>(part.c_str()));
    argv.push_back(nullptr);
    GPid pid = 0;
    GError* error = nullptr;
    // DO_NOT_REAP_CHILD keeps the pid for the child watch, which reaps it when the program exits.
    if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
                       &pid, &error)) {
        Log::warning("WebKitNetworkProxy", error ? error->message : "the settings did not start");
        if (error) g_error_free(error);
        // When the start fails, closed is never called.
        return;
    }
    // Ownership of the SettingsRun passes to the watch callback.
    g_child_watch_add(pid, onSettingsProgramEnded, new SettingsRun{std::move(closed)});
}

}  // namespace velvane
