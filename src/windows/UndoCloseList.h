#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "windows/PageEntry.h"

namespace velvane {

// The most recently closed pages: a ring of 24 slots of which one always stays free, so it
// holds the newest 23. Entries run from the start slot up to, not including, the write slot.
class UndoCloseList {
  public:
    static constexpr int kSlots = 24;
    static constexpr const char* kSection = "LastClose";

    struct Entry {
        int slot = 0;
        std::string url;
        std::string title;
    };

    // A closed page; the oldest entry goes when the ring is full.
    void record(std::string url, std::string title);
    bool empty() const { return start_ == write_; }
    int size() const { return (write_ - start_ + kSlots) % kSlots; }
    bool holds(int slot) const;
    std::vector<Entry> newestFirst() const;
    std::vector<PageEntry> oldestFirst() const;

    // Removes the newest entry and hands it back; nothing when the list is empty.
    std::optional<Entry> takeNewest();
    // Removes the entry of a slot, moving the newer ones back over the gap so that they keep
    // their order; nothing when the slot holds no entry.
    std::optional<Entry> take(int slot);
    void clear();
    // The list becomes these pages, oldest first (the newest 23 when there are more).
    void replace(const std::vector<PageEntry>& oldestFirst);

    // The last-closed file: section LastClose, name<n>/url<n> oldest first. Loading records each
    // entry while its name is there; a damaged file gives what can be read.
    void load(const std::string& path);
    bool save(const std::string& path) const;

  private:
    static int next(int slot) { return (slot + 1) % kSlots; }
    static int previous(int slot) { return (slot + kSlots - 1) % kSlots; }

    struct Slot {
        std::string url;
        std::string title;
    };
    std::array<Slot, kSlots> slots_{};
    int start_ = 0;
    int write_ = 0;
};

}  // namespace velvane
