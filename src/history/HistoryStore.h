#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "history/HistoryChange.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryIndex.h"
#include "history/HistoryWriter.h"

namespace velvane {

class IClock;
class IScheduler;
struct AppSettings;

// The history of visited pages: kept in memory for completion and the side bar, and in
// "User/History.sqlite" by the history writer. Everything here runs on the user-interface thread
// and never waits for the disk.
class HistoryStore {
  public:
    static constexpr std::size_t kCompletionLimit = 12;
    static constexpr const char* kFileName = "History.sqlite";

    // The file opens on a later pass of the main loop (after the general settings are read).
    HistoryStore(IScheduler& scheduler, IClock& clock, const AppSettings& settings,
                 std::string path, std::vector<std::string> ownFolders);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // True for addresses the history keeps: web, FTP and local files, but none of the
    // program's own pages.
    bool recordable(const std::string& url) const;

    // A top-level page committed; kept unless RememberHistory is off or the address is not
    // one the history keeps.
    void recordVisit(const std::string& url, HistoryTransition transition);
    // The title a recorded page now shows.
    void recordTitle(const std::string& url, const std::string& title);

    // Address-bar completion: at most kCompletionLimit addresses, best first.
    std::vector<std::string> completions(const std::string& typed) const;
    // The side bar's pages, the most recent first, filtered by text.
    std::vector<HistoryPage> pages(const std::string& text = {}) const;
    void remove(const std::vector<std::string>& urls);
    // Empties the history, on disk too (the file is compacted).
    void clear();

    // The outcome of opening the file, when it is known; the side bar reloads on changes.
    std::function<void(HistoryOpenResult)> onOpened;
    std::function<void()> onChanged;

    // Opens the file now instead of on the posted start; takes the writer's news.
    void start();
    void collect();
    // Waits until the queued changes are written (exit, tests).
    void flush();
    std::int64_t now() const;
    const HistoryIndex& index() const { return index_; }

  private:
    void queue(HistoryChange change);
    void changed();

    IScheduler& scheduler_;
    IClock& clock_;
    const AppSettings& settings_;
    std::string path_;
    std::vector<std::string> ownFolders_;
    HistoryIndex index_;
    std::unique_ptr<HistoryWriter> writer_;
    // Changes made before the writer started.
    std::vector<HistoryChange> early_;
    bool loaded_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velvane
