#pragma once
#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <string>

#include "platform/ExtensionBroadcast.h"

namespace velvane {

// The one engine context every page view shares: where the engine keeps cookies and its cache,
// and where the web-process extension is found. Broadcasts reach the extension of every web
// process; a process started later gets the latest message of each name with its start data.
class WebKitContext : public IExtensionBroadcast {
  public:
    struct Options {
        // Folders for the engine's stored data and cache (created when missing). Ignored when
        // ephemeral is set: then nothing is written to disk, which tests rely on.
        std::string dataFolder;
        std::string cacheFolder;
        bool ephemeral = false;
        // Folder holding velvane_webext.so; empty means "lib/" beside the running executable.
        std::string extensionFolder;
        // Handed to the extension when it starts, beside the latest broadcasts (the program
        // folder).
        std::string extensionUserData;
    };

    explicit WebKitContext(const Options& options);
    ~WebKitContext() override;
    WebKitContext(const WebKitContext&) = delete;
    WebKitContext& operator=(const WebKitContext&) = delete;

    WebKitWebContext* context() const { return context_; }
    WebKitWebsiteDataManager* dataManager() const { return dataManager_; }
    const std::string& extensionFolder() const { return extensionFolder_; }

    void broadcast(const std::string& name, const std::string& payload) override;
    void setProcessStartHook(std::function<void()> hook) override;

    // Folder of the running executable, ending with "/" (empty when it cannot be read).
    static std::string executableFolder();

  private:
    static void onInitializeWebExtensions(WebKitWebContext* context, gpointer self);

    WebKitWebsiteDataManager* dataManager_ = nullptr;
    WebKitWebContext* context_ = nullptr;
    std::string extensionFolder_;
    std::string extensionUserData_;
    std::map<std::string, std::string> latestBroadcasts_;
    std::function<void()> processStartHook_;
};

}  // namespace velvane
