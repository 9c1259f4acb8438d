#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "history/HistoryPage.h"

namespace velvane {

// The history's pages in memory, on the user-interface thread: what completion and the side
// bar read, so that neither waits for the file. The history writer keeps the file in step.
class HistoryIndex {
  public:
    // The pages read from the file join what was recorded since the start.
    void merge(const std::vector<HistoryPage>& stored);
    void recordVisit(const VisitRecord& visit);
    void setTitle(const std::string& url, const std::string& title);
    void remove(const std::vector<std::string>& urls);
    void pruneBefore(std::int64_t time);
    void clear();

    // The addresses of the pages that match typed, by frecency at now, at most limit. A page
    // matches when its address begins with typed (also without its scheme and "www."), or when
    // every word of typed begins a word of its title.
    std::vector<std::string> complete(const std::string& typed, std::int64_t now,
                                      std::size_t limit) const;
    // The pages whose address or title contains every word of text (all pages for an empty
    // text), the most recently visited first.
    std::vector<HistoryPage> search(const std::string& text) const;

    const HistoryPage* find(const std::string& url) const;
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        HistoryPage page;
        std::string lowerTitle;
    };
    Entry& entryFor(const std::string& url);
    void removeAt(std::size_t index);

    // A deque: growing never moves the entries, so recording a visit into a large history does
    // not stall the user-interface thread for a reallocation.
    std::deque<Entry> entries_;
    std::unordered_map<std::string, std::size_t> byUrl_;
};

}  // namespace velvane
