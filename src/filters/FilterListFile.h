#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velvane {

// The four lists as Filter.ini keeps them.
struct FilterListContents {
    std::vector<std::string> popupFilter;
    std::vector<std::string> popupUnfilter;
    std::vector<std::string> contentFilter;
    std::vector<std::string> contentUnfilter;
};

// Filter.ini in the User folder: sections PopFilter and PopUnFilter (keys pop1, pop2, ...) and
// UrlFilter and UrlUnFilter (keys url1, url2, ...). Saves run on a worker thread each, writing
// the copy handed to them; a save never blocks the caller. Writers of one file take turns, and
// when saves of one kind overlap the newest copy is what stays in the file.
class FilterListFile {
  public:
    static constexpr std::size_t kMaxEntryLength = 1023;

    explicit FilterListFile(std::string path);
    // Waits for the writes still running.
    ~FilterListFile();
    FilterListFile(const FilterListFile&) = delete;
    FilterListFile& operator=(const FilterListFile&) = delete;

    // userFolder ends with "/".
    static std::string pathIn(std::string_view userFolder);
    const std::string& path() const { return path_; }

    // Each list up to its first missing or empty key; longer values cut to kMaxEntryLength
    // bytes without splitting a UTF-8 sequence. A missing file gives empty lists.
    FilterListContents load() const;

    // Rewrite the two sections of one kind: the sections are cleared and the entries written as
    // keys 1..n. Empty entries are left out, since an empty key would end the list for the
    // reader and hide the entries after it.
    void savePopupLists(std::vector<std::string> filter, std::vector<std::string> unfilter);
    void saveContentLists(std::vector<std::string> filter, std::vector<std::string> unfilter);

    // Returns once every save started so far has finished (called at exit).
    void waitForWrites();

  private:
    enum Kind { kPopup = 0, kContent = 1 };
    struct Shared;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void save(Kind kind, std::vector<std::string> filter, std::vector<std::string> unfilter);
    void joinFinishedWorkers();

    std::string path_;
    std::shared_ptr<Shared> shared_;
    std::vector<Worker> workers_;
};

}  // namespace velvane
