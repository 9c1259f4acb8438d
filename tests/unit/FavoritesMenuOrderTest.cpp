/*
 * Checks three pieces. The first is the binary menu order value that records where each entry of a
 * favorites folder sits. The second is the store that keeps one such value per folder in platform
 * values. The third is placeEntries, which merges a stored order with a folder listing. serialize
 * and parse must round-trip every field, and parse must read only what a damaged or random value
 * really holds. placeEntries puts ordered entries first by position, followed by the remaining
 * folders and items, each group sorted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "fake/FakePlatformValues.h"
#include "favorites/EntryPlacement.h"
#include "favorites/MenuOrder.h"
#include "favorites/MenuOrderStore.h"

namespace velvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

MenuOrderEntry fileEntry(int position, const std::string& name) {
    MenuOrderEntry entry;
    entry.position = position;
    entry.name = name;
    return entry;
}

// Unlike fileEntry, this sets the folder kind and attributes, so placement matches the entry
// against folders.
MenuOrderEntry folderEntry(int position, const std::string& name) {
    MenuOrderEntry entry;
    entry.position = position;
    entry.kind = MenuOrderEntry::kFolder;
    entry.attributes = 16;
    entry.name = name;
    return entry;
}

// Writes value little-endian, lowest byte first, and needs four bytes available at offset at.
void put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(MenuOrderTest, RoundTripKeepsEveryField) {
    MenuOrderEntry dated = fileEntry(1, "News.url");
    dated.fileSize = 123456;
    dated.dosDate = 0x5A21;
    dated.dosTime = 0x6B10;
    dated.shortName = "NEWS~1.URL";
    // The names cover a non-ASCII folder name, a file with a short name, and an empty name.
    const std::vector<MenuOrderEntry> entries{folderEntry(0, "Tägliches"), dated, fileEntry(2, "")};
    const Bytes value = MenuOrder::serialize(entries);
    EXPECT_EQ(MenuOrder::parse(value), entries);
    // Header: 8, 2, total = 12 + entry sizes, 1, count; each entry 30 + name lengths.
    const std::size_t sizes = (30 + 10) + (30 + 8 + 10) + 30;
    EXPECT_EQ(value.size(), 20 + sizes);
    // Only the low bytes of the total and the count are checked, which is enough while the total,
    // 130, stays below 256.
    EXPECT_EQ(value[8], 12 + sizes);
    EXPECT_EQ(value[16], 3);
}

TEST(MenuOrderTest, DamagedValuesReadWhatTheyHoldAndStop) {
    const Bytes good = MenuOrder::serialize({fileEntry(0, "a.url"), fileEntry(1, "b.url")});
    // The second entry starts after the 20-byte header and the first entry's 30 fixed bytes plus
    // the 5 bytes of "a.url".
    const std::size_t second = 20 + 30 + 5;
    // Each case damages a copy of a good two-entry value and lists the names parse still returns.
    // A cut entry keeps the part of its name that is present. A count far above the real entries
    // stops at the end of the data. A size field that is too large or negative stops reading after
    // that entry, and a zero size stops before it.
    struct Case {
        const char* what;
        std::function<Bytes()> make;
        std::vector<std::string> names;
    } cases[] = {
        {"shorter than the header", [&] { return Bytes(good.begin(), good.begin() + 12); }, {}},
        {"cut inside the second entry's name",
         [&] { return Bytes(good.begin(), good.begin() + second + 24); },
         {"a.url", "b."}},
        {"cut before the second entry's name",
         [&] { return Bytes(good.begin(), good.begin() + second + 10); },
         {"a.url", ""}},
        {"entry count far above the entries",
         [&] {
             Bytes bytes = good;
             put32(bytes, 16, 0x7FFFFFFF);
             return bytes;
         },
         {"a.url", "b.url"}},
        {"entry size beyond the value",
         [&] {
             Bytes bytes = good;
             put32(bytes, 20, 100000);
             return bytes;
         },
         {"a.url"}},
        {"negative entry size",
         [&] {
             Bytes bytes = good;
             // 0xFFFFFFF0 is negative when read as a signed 32-bit size.
             put32(bytes, 20, 0xFFFFFFF0u);
             return bytes;
         },
         {"a.url"}},
        {"zero entry size",
         [&] {
             Bytes bytes = good;
             put32(bytes, second, 0);
             return bytes;
         },
         {"a.url"}},
    };
    for (const Case& test : cases) {
        std::vector<std::string> names;
        for (const MenuOrderEntry& entry : MenuOrder::parse(test.make()))
            names.push_back(entry.name);
        EXPECT_EQ(names, test.names) << test.what;
    }
}

TEST(MenuOrderTest, WideNamesBecomeUtf8) {
    // One entry whose name is UTF-16 ("Ä€😀.url"), followed by zero padding and a short name.
    const std::u16string wide = u"Ä€😀.url";
    // The entry is built by hand: 22 fixed bytes come before the name, with the attribute byte at
    // offset 20.
    Bytes entry(22, 0);
    put32(entry, 4, 0);
    entry[10] = 0x32 | 0x04;
    entry[20] = 32;
    for (char16_t unit : wide) {
        entry.push_back(static_cast<std::uint8_t>(unit));
        entry.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    entry.insert(entry.end(), {0, 0, 0, 0, 'S', 'H', 'O', 'R', 'T', 0, 0, 0, 0, 0, 0, 0});
    // The size field is written last so that it counts the name, the padding and the short name.
    put32(entry, 0, static_cast<std::uint32_t>(entry.size()));
    Bytes value(20, 0);
    // Only the first header field and the count are set, and parse still reads the entry with the
    // other header fields left at zero.
    put32(value, 0, 8);
    put32(value, 16, 1);
    value.insert(value.end(), entry.begin(), entry.end());

    const auto entries = MenuOrder::parse(value);
    ASSERT_EQ(entries.size(), 1u);
    // The emoji's surrogate pair must be joined into one four-byte UTF-8 character.
    EXPECT_EQ(entries[0].name, "Ä€😀.url");
    EXPECT_EQ(entries[0].shortName, "SHORT");
    EXPECT_EQ(entries[0].attributes, 32);
}

TEST(MenuOrderTest, RandomBytesNeverCrash) {
    // The fixed seed makes the 2000 random values the same on every run.
    std::mt19937 random(17);
    for (int round = 0; round < 2000; ++round) {
        Bytes bytes(random() % 200);
        for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
        if (bytes.size() >= 20) bytes[16] = static_cast<std::uint8_t>(random() % 8);
        const auto entries = MenuOrder::parse(bytes);
        // The result must stay bounded by the input length, so parse cannot invent entries that
        // the bytes do not hold.
        EXPECT_LE(entries.size(), bytes.size() / 4 + 1);
    }
}

TEST(MenuOrderTest, StoreKeepsOneValuePerFolderAndResets) {
    FakePlatformValues values;
    MenuOrderStore store(values);
    // keyFor turns a folder path into a subkey with backslashes and no trailing separator. The
    // root folder "" uses the root key itself.
    EXPECT_EQ(MenuOrderStore::keyFor("News/Daily/"),
              std::string(MenuOrderStore::kRootKey) + "\\News\\Daily");
    store.write("", {fileEntry(0, "a.url")});
    store.write("News/", {fileEntry(0, "b.url")});
    EXPECT_EQ(store.read("News/").at(0).name, "b.url");
    EXPECT_TRUE(store.read("Other/").empty());

    // moveFolder carries the stored value to the new key and leaves the old key empty.
    store.moveFolder("News/", "Moved/");
    EXPECT_TRUE(store.read("News/").empty());
    EXPECT_EQ(store.read("Moved/").at(0).name, "b.url");

    // resetAll clears the value of every folder, including the root.
    store.resetAll();
    EXPECT_TRUE(store.read("").empty());
    EXPECT_TRUE(store.read("Moved/").empty());
}

// A "+" prefix marks folders, so the expected lists show which entries are folders.
std::vector<std::string> placedNames(const std::vector<PlacedEntry>& placed) {
    std::vector<std::string> names;
    for (const PlacedEntry& entry : placed)
        names.push_back((entry.kind == PlacedEntry::Kind::Folder ? "+" : "") + entry.name);
    return names;
}

TEST(EntryPlacementTest, OrderedEntriesFirstThenSortedFoldersThenSortedItems) {
    // The first list holds folders and the second holds items.
    const FolderContents contents{{"zeta", "Alpha", "beta"},
                                  {"b.url", "C.URL", "a.url", "Tool.lnk", "gone-later.url"}};
    // In the ordered case, "ZETA" finds folder zeta and "c.url" finds C.URL regardless of case.
    // missing.url has no match and is dropped, and its position is skipped.
    struct Case {
        const char* what;
        std::vector<MenuOrderEntry> order;
        std::vector<std::string> expected;
    } cases[] = {
        {"no order: folders case-sensitive, then items ignoring case",
         {},
         {"+Alpha", "+beta", "+zeta", "a.url", "b.url", "C.URL", "gone-later.url", "Tool.lnk"}},
        {"ordered entries by position, names ignoring case, missing names skipped",
         {fileEntry(2, "c.url"), folderEntry(0, "ZETA"), fileEntry(1, "missing.url"),
          fileEntry(3, "tool.lnk")},
         {"+zeta", "C.URL", "Tool.lnk", "+Alpha", "+beta", "a.url", "b.url", "gone-later.url"}},
        {"attribute 0 matches a file first, then a folder",
         {[] {
             MenuOrderEntry either = fileEntry(0, "beta");
             either.attributes = 0;
             return either;
         }()},
         {"+beta", "+Alpha", "+zeta", "a.url", "b.url", "C.URL", "gone-later.url", "Tool.lnk"}},
        {"a position no entry names falls back to the first entry",
         {fileEntry(7, "b.url"), fileEntry(-1, "a.url")},
         {"b.url", "+Alpha", "+beta", "+zeta", "a.url", "C.URL", "gone-later.url", "Tool.lnk"}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(placedNames(placeEntries(contents, test.order)), test.expected) << test.what;
}

TEST(EntryPlacementTest, ItemsKeepTheirListingNumber) {
    const FolderContents contents{{}, {"b.url", "a.url"}};
    // listingIndex is the entry's index in contents.items, so once sorted, a.url reports 1 and
    // b.url reports 0.
    const auto placed = placeEntries(contents, {});
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].listingIndex, 1);
    EXPECT_EQ(placed[1].listingIndex, 0);
}

}  // namespace
}  // namespace velvane
