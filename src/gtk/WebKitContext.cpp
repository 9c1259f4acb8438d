#include "gtk/WebKitContext.h"

#include <unistd.h>

#include <climits>
#include <exception>

#include "platform/Guard.h"

namespace velvane {

namespace {

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Message texts must be UTF-8; anything else is repaired rather than dropped.
GVariant* utf8Variant(const std::string& value) {
    gchar* valid = g_utf8_make_valid(value.data(), static_cast<gssize>(value.size()));
    GVariant* variant = g_variant_new_string(valid);
    g_free(valid);
    return variant;
}

std::string chooseExtensionFolder(const std::string& requested) {
    if (!requested.empty()) return withSlash(requested);
    std::string besideProgram = WebKitContext::executableFolder() + "lib/";
#ifdef VELVANE_WEBEXT_DIR
    // Programs run from elsewhere than the build folder (test runners, benchmarks) still find
    // the extension the build produced.
    if (access((besideProgram + "velvane_webext.so").c_str(), R_OK) != 0)
        return withSlash(VELVANE_WEBEXT_DIR);
#endif
    return besideProgram;
}

}  // namespace

std::string WebKitContext::executableFolder() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return {};
    std::string executable(path, static_cast<std::size_t>(length));
    std::size_t slash = executable.rfind('/');
    return slash == std::string::npos ? std::string() : executable.substr(0, slash + 1);
}

WebKitContext::WebKitContext(const Options& options)
    : extensionFolder_(chooseExtensionFolder(options.extensionFolder)),
      extensionUserData_(options.extensionUserData) {
    // The engine's DMA-BUF renderer leaves areas of a page window blank when a menu or another
    // window that covered them goes away while the page is idle (seen with page windows that do
    // not fill the page area). The engine's other renderer repaints them. A value the user set
    // wins.
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
    if (options.ephemeral || options.dataFolder.empty()) {
        dataManager_ = webkit_website_data_manager_new_ephemeral();
    } else {
        std::string cache = options.cacheFolder.empty() ? withSlash(options.dataFolder) + "Cache"
                                                        : options.cacheFolder;
        g_mkdir_with_parents(options.dataFolder.c_str(), 0700);
        g_mkdir_with_parents(cache.c_str(), 0700);
        dataManager_ =
            webkit_website_data_manager_new("base-data-directory", options.dataFolder.c_str(),
                                            "base-cache-directory", cache.c_str(), nullptr);
        // Cookies only outlive the session when told where to go.
        std::string cookies = withSlash(options.dataFolder) + "cookies.sqlite";
        webkit_cookie_manager_set_persistent_storage(
            webkit_website_data_manager_get_cookie_manager(dataManager_), cookies.c_str(),
            WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    }
    context_ = webkit_web_context_new_with_website_data_manager(dataManager_);
    g_signal_connect(context_, "initialize-web-extensions",
                     G_CALLBACK(&WebKitContext::onInitializeWebExtensions), this);
}

WebKitContext::~WebKitContext() {
    g_signal_handlers_disconnect_by_data(context_, this);
    g_object_unref(context_);
    g_object_unref(dataManager_);
}

void WebKitContext::onInitializeWebExtensions(WebKitWebContext* context, gpointer self) {
    guard("WebKitContext::onInitializeWebExtensions", [&] {
        auto* owner = static_cast<WebKitContext*>(self);
        webkit_web_context_set_web_extensions_directory(context, owner->extensionFolder_.c_str());
        // The process may carry the first page: what the program must hand it (the filter
        // lists) is made ready now, so that it is in the start data below.
        if (owner->processStartHook_) {
            guard("WebKitContext web process start hook", owner->processStartHook_);
        }
        // (program folder, {name: latest payload}): the process starts from the state the
        // running ones were sent.
        GVariantBuilder messages;
        g_variant_builder_init(&messages, G_VARIANT_TYPE("a{ss}"));
        for (const auto& [name, payload] : owner->latestBroadcasts_)
            g_variant_builder_add_value(
                &messages, g_variant_new_dict_entry(utf8Variant(name), utf8Variant(payload)));
        GVariant* children[] = {utf8Variant(owner->extensionUserData_),
                                g_variant_builder_end(&messages)};
        webkit_web_context_set_web_extensions_initialization_user_data(
            context, g_variant_new_tuple(children, 2));
    });
}

void WebKitContext::setProcessStartHook(std::function<void()> hook) {
    processStartHook_ = std::move(hook);
}

void WebKitContext::broadcast(const std::string& name, const std::string& payload) {
    guard("WebKitContext::broadcast", [&] {
        latestBroadcasts_[name] = payload;
        webkit_web_context_send_message_to_all_extensions(
            context_, webkit_user_message_new(name.c_str(), utf8Variant(payload)));
    });
}

}  // namespace velvane
