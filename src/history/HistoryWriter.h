#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "history/HistoryChange.h"
#include "history/HistoryDatabase.h"

namespace velvane {

// Writes the history file on a thread of its own, so that no page load waits for the disk: the
// user-interface thread only queues changes; the worker applies what has gathered in one
// transaction. At start it opens (and checks) the file, prunes old visits and reads the pages.
class HistoryWriter {
  public:
    struct Options {
        std::string path;
        // Visits before this time are pruned at start; 0 keeps everything.
        std::int64_t pruneBefore = 0;
        // How long changes gather before a transaction, and the wait before a busy or failed
        // file is tried again.
        std::chrono::milliseconds gather{100};
        std::chrono::milliseconds retry{2000};
        std::chrono::milliseconds busyWait{500};
    };
    // What opening the file gave: the outcome and the stored pages.
    struct Opened {
        HistoryOpenResult result = HistoryOpenResult::Failed;
        std::vector<HistoryPage> pages;
    };

    explicit HistoryWriter(Options options);
    // Writes what is still queued (as far as the file lets it), then ends the worker.
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    void queue(HistoryChange change);
    // The outcome of each attempt to open the file, once each; nothing when none is new.
    std::optional<Opened> takeOpened();
    // Blocks until the queue is written or the file refuses it; for the exit and for tests.
    void flush();
    std::size_t queued() const;

  private:
    void run();
    void open();

    Options options_;
    HistoryDatabase database_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::deque<HistoryChange> queue_;
    std::optional<Opened> opened_;
    bool openTried_ = false;
    bool writing_ = false;
    bool stuck_ = false;  // the last attempt failed; flush does not wait for the retry
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace velvane
