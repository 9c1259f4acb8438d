#pragma once
#include <webkit2/webkit2.h>

#include <string>

namespace velvane {

// The one engine context every page view shares: where the engine keeps cookies and its cache,
// and where the web-process extension is found.
class WebKitContext {
  public:
    struct Options {
        // Folders for the engine's stored data and cache (created when missing). Ignored when
        // ephemeral is set: then nothing is written to disk, which tests rely on.
        std::string dataFolder;
        std::string cacheFolder;
        bool ephemeral = false;
        // Folder holding velvane_webext.so; empty means "lib/" beside the running executable.
        std::string extensionFolder;
        // Handed to the extension when it starts (the program folder).
        std::string extensionUserData;
    };

    explicit WebKitContext(const Options& options);
    ~WebKitContext();
    WebKitContext(const WebKitContext&) = delete;
    WebKitContext& operator=(const WebKitContext&) = delete;

    WebKitWebContext* context() const { return context_; }
    WebKitWebsiteDataManager* dataManager() const { return dataManager_; }
    const std::string& extensionFolder() const { return extensionFolder_; }

    // Folder of the running executable, ending with "/" (empty when it cannot be read).
    static std::string executableFolder();

  private:
    static void onInitializeWebExtensions(WebKitWebContext* context, gpointer self);

    WebKitWebsiteDataManager* dataManager_ = nullptr;
    WebKitWebContext* context_ = nullptr;
    std::string extensionFolder_;
    std::string extensionUserData_;
};

}  // namespace velvane
