/*
 * Reads and writes the binary menu-order value: a 20-byte header, then entries that each begin
 * with their own byte size. EntryReader limits every read to one entry's span, so parse walks the
 * entries by their declared sizes without leaving the value. serialize computes each size from the
 * name lengths and writes the same field layout, always with single-byte names.
 */
#include "favorites/MenuOrder.h"

#include "app/language/Utf8Text.h"

#include <cstddef>

namespace velvane {
namespace {

constexpr std::size_t kHeaderSize = 20;
// Entry fields: size at 0, position at 4, a length at 8, kind at 10, file size at 12, DOS date at
// 16, time at 18, attributes at 20, and the names from 22.
constexpr std::size_t kNameOffset = 22;

// Reads little-endian fields of one entry; a field crossing the entry's end reads as 0.
class EntryReader {
  public:
    EntryReader(std::span<const std::uint8_t> entry) : entry_(entry) {}

    std::uint32_t u32(std::size_t offset) const {
        if (offset + 4 > entry_.size()) return 0;
        return static_cast<std::uint32_t>(entry_[offset]) |
               static_cast<std::uint32_t>(entry_[offset + 1]) << 8 |
               static_cast<std::uint32_t>(entry_[offset + 2]) << 16 |
               static_cast<std::uint32_t>(entry_[offset + 3]) << 24;
    }
    std::uint16_t u16(std::size_t offset) const {
        if (offset + 2 > entry_.size()) return 0;
        return static_cast<std::uint16_t>(entry_[offset] | entry_[offset + 1] << 8);
    }
    // A single-byte string up to its NUL or the entry's end; offset moves past the NUL.
    std::string narrow(std::size_t& offset) const {
        std::string text;
        while (offset < entry_.size() && entry_[offset] != 0)
            text.push_back(static_cast<char>(entry_[offset++]));
        // Steps over the terminating NUL only when one was found before the entry's end.
        if (offset < entry_.size()) ++offset;
        return text;
    }
    // A UTF-16 string up to its NUL unit or the entry's end, as UTF-8; the zero bytes after it
    // are skipped.
    std::string wide(std::size_t& offset) const {
        std::u16string units;
        while (offset + 2 <= entry_.size()) {
            const std::uint16_t unit = u16(offset);
            offset += 2;
            if (unit == 0) break;
            units.push_back(static_cast<char16_t>(unit));
        }
        while (offset < entry_.size() && entry_[offset] == 0) ++offset;
        return toUtf8(units);
    }

  private:
    static void append(std::string& out, char32_t code) { appendCodePoint(out, code); }
    static std::string toUtf8(const std::u16string& units) {
        std::string out;
        for (std::size_t i = 0; i < units.size(); ++i) {
            char32_t code = units[i];
            if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() &&
                units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
                // A pair combines as 0x10000 plus the high half's 10 bits shifted up plus the low
                // half's 10 bits: D83D DE00 gives 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
            } else if (code >= 0xD800 && code <= 0xDFFF) {
                code = 0xFFFD;  // an unpaired half
            }
            append(out, code);
        }
        return out;
    }

    std::span<const std::uint8_t> entry_;
};

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void putString(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

}  // namespace

std::vector<MenuOrderEntry> MenuOrder::parse(std::span<const std::uint8_t> value) {
    std::vector<MenuOrderEntry> entries;
    if (value.size() < kHeaderSize) return entries;
    const EntryReader header(value.first(kHeaderSize));
    const std::uint32_t count = header.u32(16);
    std::size_t offset = kHeaderSize;
    // The count comes from the value itself, so the loop also stops once the offset reaches the
    // value's end.
    for (std::uint32_t i = 0; i < count && offset < value.size(); ++i) {
        const std::uint32_t declared = EntryReader(value.subspan(offset)).u32(0);
        // A size that cannot hold its own size field would never move on.
        if (declared < 4) break;
        // A last entry that claims more bytes than remain is read from what is left, with its
        // missing fields as 0, and then the loop ends.
        const std::size_t size = std::min<std::size_t>(declared, value.size() - offset);
        const EntryReader entry(value.subspan(offset, size));
        MenuOrderEntry read;
        read.position = static_cast<int>(entry.u32(4));
        read.kind = entry.u16(10);
        read.fileSize = entry.u32(12);
        read.dosDate = entry.u16(16);
        read.dosTime = entry.u16(18);
        read.attributes = entry.u16(20);
        std::size_t text = kNameOffset;
        // The short name always follows as single-byte text, right after the long name and
        // whatever the reader skipped.
        read.name = (read.kind & MenuOrderEntry::kWideName) ? entry.wide(text) : entry.narrow(text);
        read.shortName = entry.narrow(text);
        entries.push_back(std::move(read));
        offset += size;
    }
    return entries;
}

std::vector<std::uint8_t> MenuOrder::serialize(const std::vector<MenuOrderEntry>& entries) {
    std::uint32_t sizes = 0;
    for (const MenuOrderEntry& entry : entries)
        sizes += static_cast<std::uint32_t>(30 + entry.name.size() + entry.shortName.size());
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderSize + sizes);
    put32(out, 8);
    put32(out, 2);
    // The third header field counts the 12 header bytes from this field on, plus all the entries.
    put32(out, 12 + sizes);
    put32(out, 1);
    put32(out, static_cast<std::uint32_t>(entries.size()));
    for (const MenuOrderEntry& entry : entries) {
        const auto names = static_cast<std::uint32_t>(entry.name.size() + entry.shortName.size());
        put32(out, 30 + names);
        put32(out, static_cast<std::uint32_t>(entry.position));
        // This length is always the entry size less 14.
        put16(out, static_cast<std::uint16_t>(16 + names));
        // The wide-name bit is cleared because the names are written as UTF-8 bytes, and parse
        // would otherwise read them as UTF-16.
        put16(out, static_cast<std::uint16_t>(entry.kind & ~MenuOrderEntry::kWideName));
        put32(out, entry.fileSize);
        put16(out, entry.dosDate);
        put16(out, entry.dosTime);
        put16(out, entry.attributes);
        putString(out, entry.name);
        putString(out, entry.shortName);
        put16(out, 0);
        put32(out, 0);
    }
    return out;
}

}  // namespace velvane
