#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "history/HistoryChange.h"
#include "history/HistoryPage.h"

struct sqlite3;

namespace velvane {

enum class HistoryOpenResult {
    Opened,
    Replaced,  // the file was damaged: moved aside, a new one started
    Busy,      // another program holds the file; try again later
    Failed,
};

// The history file (SQLite, WAL journal): pages and their visits. Used by one thread at a time
// (the history writer); every value goes in through bound parameters.
class HistoryDatabase {
  public:
    // busyWait: how long a statement waits for a lock another program holds.
    explicit HistoryDatabase(std::chrono::milliseconds busyWait = std::chrono::milliseconds(500));
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // Opens or creates the file, checks it and sets it up; a damaged file is renamed to
    // path + ".damaged" and a new one started.
    HistoryOpenResult open(const std::string& path);
    bool isOpen() const { return db_ != nullptr; }
    void close();

    // Applies the changes in one transaction: all or nothing. False when the file refused them
    // (busy or failing); the caller may try again.
    bool apply(const std::vector<HistoryChange>& changes);

    // Every page, the most recently visited first.
    std::vector<HistoryPage> pages() const;
    // The visits of a page, oldest first.
    std::vector<std::pair<std::int64_t, HistoryTransition>> visitsOf(const std::string& url) const;
    std::int64_t visitTotal() const;

  private:
    class Statement;
    HistoryOpenResult openChecked(const std::string& path);
    bool exec(const char* sql) const;
    void applyOne(const HistoryChange& change);
    Statement& prepared(int slot, const char* sql);

    std::chrono::milliseconds busyWait_;
    sqlite3* db_ = nullptr;
    std::vector<std::unique_ptr<Statement>> statements_;
};

}  // namespace velvane
