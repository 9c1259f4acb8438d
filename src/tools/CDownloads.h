#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/PlatformServices.h"
#include "tools/DownloadList.h"

namespace velvane {

class CommandTable;
struct AppSettings;

// The browser's own downloads: where each file goes, its ".part" file while it runs, the list the
// Downloads window shows, and the actions on a download. The engine side reports what happens
// and carries out cancel and retry through the hooks.
class CDownloads {
  public:
    struct Hooks {
        // The desktop's download folder, ending with "/" (empty when the desktop names none).
        std::function<std::string()> desktopFolder;
        // Stops the engine's download of the id; it then reports failed(id, true).
        std::function<void(int id)> cancel;
        // Starts a new download of the address.
        std::function<void(const std::string& url)> restart;
        // Shows the Downloads window.
        std::function<void()> showWindow;
    };

    CDownloads(PlatformServices& platform, AppSettings& settings);
    ~CDownloads();
    CDownloads(const CDownloads&) = delete;
    CDownloads& operator=(const CDownloads&) = delete;

    Hooks hooks;
    // Adds a listener called after every change of the list (the Downloads window, the status
    // bar).
    void whenChanged(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

    void registerCommands(CommandTable& commands);

    // The engine starts saving a response: the id of the new download, whose ".part" file has
    // been created; nothing when the user declined the Save As question or the file cannot be
    // created (the engine then cancels).
    std::optional<int> begin(const std::string& url, const std::string& suggestedName);
    void progress(int id, std::int64_t received, std::int64_t total);
    // The engine wrote everything: the ".part" file becomes the download's file (under a new
    // number when that name was taken meanwhile).
    void finished(int id);
    // The engine stopped: the ".part" file is removed.
    void failed(int id, bool cancelledByUser);

    // The user's actions on a download of the list.
    void cancel(int id);
    void retry(int id);
    // A finished download only, and only when the user asks: nothing is opened by itself.
    bool open(int id);
    bool showInFolder(int id);
    void clearEnded() { list_.clearEnded(); }

    const DownloadList& list() const { return list_; }
    // The downloads still running (the exit question).
    int runningCount() const { return list_.runningCount(); }
    // The running downloads for the status bar.
    DownloadSummary statusProgress() const { return list_.summary(); }

    // The folder new downloads go to, ending with "/".
    std::string downloadFolder() const;

  private:
    double now() const;

    PlatformServices& platform_;
    AppSettings& settings_;
    DownloadList list_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace velvane
