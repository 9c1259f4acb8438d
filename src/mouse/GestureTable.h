#pragma once
#include <string>
#include <vector>

namespace velvane {

class IniFile;

// One gesture and the command it runs (0: none).
struct GestureEntry {
    std::string gesture;
    int command = 0;
    bool operator==(const GestureEntry&) const = default;
};

// The gestures in their order, kept in the section "MouseGesture" of the main settings file as
// N0, C0, N1, C1, ...; the first entry of a gesture wins.
class GestureTable {
  public:
    static constexpr const char* kSection = "MouseGesture";

    GestureTable() = default;
    explicit GestureTable(std::vector<GestureEntry> entries) : entries_(std::move(entries)) {}

    // Reads the list up to the first missing or empty name.
    static GestureTable read(const IniFile& file);
    // Writes every entry and an empty name after the last; false when the file was not written.
    bool write(const IniFile& file) const;

    // The command of the gesture, 0 when it has none.
    int lookup(const std::string& gesture) const;
    const std::vector<GestureEntry>& entries() const { return entries_; }

  private:
    std::vector<GestureEntry> entries_;
};

}  // namespace velvane
