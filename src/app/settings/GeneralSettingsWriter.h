#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/settings/AppSettings.h"

namespace velvane {

// The general writer: writes the general settings from a copy of the in-memory values, either at
// once (the exit sequence) or on a worker thread when a settings-save request is taken by the
// application's idle processing. Other data a save must include is supplied through hooks that
// run on the user-interface thread and return the work to do on the writer's thread, holding
// their own copy of the data.
class GeneralSettingsWriter {
  public:
    using WriteTask = std::function<void()>;
    // Called on the user-interface thread when a write starts; returns the work to run before
    // (or after) the settings, or an empty function when there is nothing to write.
    using TaskSource = std::function<WriteTask()>;

    explicit GeneralSettingsWriter(std::string settingsFile);
    ~GeneralSettingsWriter();  // waits for a running write
    GeneralSettingsWriter(const GeneralSettingsWriter&) = delete;
    GeneralSettingsWriter& operator=(const GeneralSettingsWriter&) = delete;

    // The proxy list, written first when it changed since the last write.
    void setProxyListSource(TaskSource source) { proxyListSource_ = std::move(source); }
    // The saved search keywords, written right after NotSaveKeyword.
    void setSearchKeywordsSource(TaskSource source) { keywordsSource_ = std::move(source); }

    // The settings-save request flag.
    void requestSave() { saveRequested_ = true; }
    bool saveRequested() const { return saveRequested_; }

    // Idle processing: when a save was requested, clears the request, copies the settings (and
    // the hooks' data) on the calling thread and writes them on the worker. True when it started
    // a write. A request that comes while a write runs is written after it, from its own copy.
    bool runIfRequested(const AppSettings& settings);

    // Writes on the calling thread after any running write has finished (the exit sequence).
    bool writeNow(const AppSettings& settings);

    // Blocks until no write is running or queued; the exit path calls it so that the process
    // never ends in the middle of a write.
    void waitIdle();

    // The keys the general writer writes, in writing order.
    static const std::vector<const SettingDescriptor*>& writtenSettings();

  private:
    struct Snapshot {
        AppSettings settings;
        WriteTask proxyList;
        WriteTask searchKeywords;
    };

    Snapshot takeSnapshot(const AppSettings& settings) const;
    bool write(const Snapshot& snapshot) const;
    void workerLoop();

    std::string settingsFile_;
    TaskSource proxyListSource_;
    TaskSource keywordsSource_;
    std::atomic<bool> saveRequested_{false};

    std::mutex mutex_;
    std::condition_variable idle_;
    std::optional<Snapshot> pending_;
    bool busy_ = false;
    std::thread worker_;
};

}  // namespace velvane
