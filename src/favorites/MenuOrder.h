#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velvane {

// One entry of a folder's menu-order value: where an item or sub-folder stands in its folder.
struct MenuOrderEntry {
    static constexpr std::uint16_t kFolder = 0x31;
    static constexpr std::uint16_t kFile = 0x32;
    // Kind bit: the long name is stored as UTF-16.
    static constexpr std::uint16_t kWideName = 0x04;

    int position = 0;
    std::uint16_t kind = kFile;
    std::uint32_t fileSize = 0;
    std::uint16_t dosDate = 0;
    std::uint16_t dosTime = 0;
    // 16 for folders, 32 for files as written; other programs may write 0 or 20.
    std::uint16_t attributes = 32;
    std::string name;  // UTF-8
    std::string shortName;

    bool operator==(const MenuOrderEntry&) const = default;
};

// The binary menu-order value, little-endian: a 20-byte header (8, 2, total size, 1, entry
// count), then the entries one after another, each starting with its own size.
class MenuOrder {
  public:
    // Reads defensively: every length and offset is checked against the value's size, a field
    // crossing its entry's end reads as 0, and reading stops at the first entry whose size
    // cannot be followed, so garbage never crashes and never loops.
    static std::vector<MenuOrderEntry> parse(std::span<const std::uint8_t> value);
    // Writes the entries in the given order.
    static std::vector<std::uint8_t> serialize(const std::vector<MenuOrderEntry>& entries);
};

}  // namespace velvane
