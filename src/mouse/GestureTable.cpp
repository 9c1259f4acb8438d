/*
 * Reads, writes and searches the ordered gesture list kept in one settings section as numbered
 * pairs, a gesture under N and its command under C with the same number. read and write use the
 * same key scheme, and lookup scans the list front to back.
 */
#include "mouse/GestureTable.h"

#include "app/settings/IniFile.h"

namespace velvane {

GestureTable GestureTable::read(const IniFile& file) {
    std::vector<GestureEntry> entries;
    // The loop has no bound of its own: it stops at the first number whose name reads empty, so a
    // gap in the numbering ends the list. A missing C key gives command 0.
    for (int i = 0;; ++i) {
        const std::string number = std::to_string(i);
        std::string name = file.readString(kSection, "N" + number);
        if (name.empty()) break;
        entries.push_back({std::move(name), file.readInt(kSection, "C" + number, 0)});
    }
    return GestureTable(std::move(entries));
}

bool GestureTable::write(const IniFile& file) const {
    std::vector<IniEntry> lines;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string number = std::to_string(i);
        lines.push_back({"N" + number, entries_[i].gesture});
        lines.push_back({"C" + number, std::to_string(entries_[i].command)});
    }
    // The empty name after the last pair is what stops read; three entries, for example, end with
    // N3 set to an empty name.
    lines.push_back({"N" + std::to_string(entries_.size()), ""});
    return file.replaceSection(kSection, lines);
}

int GestureTable::lookup(const std::string& gesture) const {
    // A linear scan from the front, so when a gesture appears twice the earlier entry's command
    // wins.
    for (const GestureEntry& entry : entries_)
        if (entry.gesture == gesture) return entry.command;
    return 0;
}

}  // namespace velvane
