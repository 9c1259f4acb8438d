#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velvane {

enum class DownloadState { Running, Finished, Failed, Cancelled };

// One download of the list: where it comes from, the file it becomes and how far it got.
struct DownloadItem {
    int id = 0;
    std::string url;
    // The final file; the data goes to path + ".part" until the download ends.
    std::string path;
    std::int64_t received = 0;
    std::int64_t total = -1;  // -1: the server did not say
    DownloadState state = DownloadState::Running;
    // Bytes per second, smoothed; 0 until measured.
    double speed = 0;

    std::string name() const;
    std::string partPath() const { return path + ".part"; }
    // 0..100, or -1 while the size is unknown.
    int percent() const;
    // Seconds still needed at the present speed, -1 when it cannot be said.
    std::int64_t secondsLeft() const;
};

// What the status bar shows of the downloads: how many run and how far they got together.
struct DownloadSummary {
    int running = 0;
    // 0..100 over the running downloads of known size; -1 when none has one.
    int percent = -1;
    bool operator==(const DownloadSummary&) const = default;
};

// The downloads of this run, newest last. Time comes in as seconds from any fixed start.
class DownloadList {
  public:
    int add(const std::string& url, const std::string& path, double now);
    void progress(int id, std::int64_t received, std::int64_t total, double now);
    void setPath(int id, const std::string& path);
    void end(int id, DownloadState state);
    // Removes every download that is no longer running.
    void clearEnded();

    const std::vector<DownloadItem>& items() const { return items_; }
    const DownloadItem* find(int id) const;
    int runningCount() const;
    DownloadSummary summary() const;

    // Called after every change.
    std::function<void()> onChanged;

  private:
    struct Sample {
        int id;
        double time;
        std::int64_t received;
    };
    DownloadItem* findItem(int id);
    void changed();

    std::vector<DownloadItem> items_;
    std::vector<Sample> samples_;
    int nextId_ = 1;
};

}  // namespace velvane
