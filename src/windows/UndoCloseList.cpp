/*
 * Keeps closed pages in a fixed ring indexed by start_ (oldest) and write_ (next free). record
 * writes at write_ and pushes start_ forward when the two would meet. The readers walk forward
 * from start_ for oldest first and backward from write_ for newest first. take closes the gap it
 * leaves. load and save map the ring to the LastClose section, oldest first.
 */
#include "windows/UndoCloseList.h"

#include "app/settings/IniFile.h"
#include "windows/SessionFileReader.h"

namespace velvane {

void UndoCloseList::record(std::string url, std::string title) {
    slots_[write_] = {std::move(url), std::move(title)};
    write_ = next(write_);
    // If write_ reached start_, the ring would read as empty, so the oldest entry is dropped.
    // Example: after 23 records start is 0 and write is 23; the 24th goes into slot 23, write
    // wraps to 0, slot 0 is cleared and start becomes 1.
    if (write_ == start_) {
        slots_[start_] = {};
        start_ = next(start_);
    }
}

bool UndoCloseList::holds(int slot) const {
    if (slot < 0 || slot >= kSlots || empty()) return false;
    // A slot is held when its distance forward from start_ is below size(). Example: start 20 and
    // write 3 give size 7; slot 1 is (1-20+24)%24 = 5, held, while slot 10 is 14, not held.
    return (slot - start_ + kSlots) % kSlots < size();
}

std::vector<UndoCloseList::Entry> UndoCloseList::newestFirst() const {
    std::vector<Entry> entries;
    // Walking backward from write_ lists the newest first; each Entry keeps its slot so take can
    // be called with it.
    for (int slot = write_; slot != start_;) {
        slot = previous(slot);
        entries.push_back({slot, slots_[slot].url, slots_[slot].title});
    }
    return entries;
}

std::vector<PageEntry> UndoCloseList::oldestFirst() const {
    std::vector<PageEntry> entries;
    for (int slot = start_; slot != write_; slot = next(slot))
        entries.push_back({slots_[slot].title, slots_[slot].url, TabIcon::Read});
    return entries;
}

std::optional<UndoCloseList::Entry> UndoCloseList::takeNewest() {
    if (empty()) return std::nullopt;
    return take(previous(write_));
}

std::optional<UndoCloseList::Entry> UndoCloseList::take(int slot) {
    if (!holds(slot)) return std::nullopt;
    Entry taken{slot, std::move(slots_[slot].url), std::move(slots_[slot].title)};
    int gap = slot;
    // Each newer entry moves back one slot, and the last slot freed becomes write_. Example: start
    // 0, write 5, take(2) moves 3 to 2 and 4 to 3, clears slot 4, and write becomes 4.
    for (int from = next(slot); from != write_; from = next(from)) {
        slots_[gap] = std::move(slots_[from]);
        gap = from;
    }
    slots_[gap] = {};
    write_ = gap;
    return taken;
}

void UndoCloseList::clear() {
    slots_.fill({});
    start_ = 0;
    write_ = 0;
}

void UndoCloseList::replace(const std::vector<PageEntry>& oldestFirst) {
    clear();
    // record drops the oldest whenever the ring fills, so a longer list keeps its newest 23.
    for (const PageEntry& entry : oldestFirst) record(entry.url, entry.title);
}

void UndoCloseList::load(const std::string& path) {
    const SessionFileReader file(path, kSection);
    for (int n = 0;; ++n) {
        const std::string title = file.value("name", n);
        // The first empty or missing name ends reading, so entries after a gap are lost.
        if (title.empty()) break;
        record(file.value("url", n), title);
    }
}

bool UndoCloseList::save(const std::string& path) const {
    std::vector<IniEntry> lines;
    int n = 0;
    for (const PageEntry& entry : oldestFirst()) {
        // A page closed before its title came is named by its address: an empty name would end
        // the list for every entry after it.
        lines.push_back(
            {"name" + std::to_string(n), entry.title.empty() ? entry.url : entry.title});
        lines.push_back({"url" + std::to_string(n), entry.url});
        ++n;
    }
    // Entries are numbered from 0 oldest first, so load records them back in the same order.
    return IniFile(path).replaceSection(kSection, lines);
}

}  // namespace velvane
