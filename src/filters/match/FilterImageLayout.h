#pragma once
#include <cstdint>
#include <span>

#include "filters/match/FilterImage.h"

// The records of a compiled filter image, shared by the compiler and the readers.
namespace velvane::filter_layout {

enum RuleFlag : std::uint16_t {
    Exception = 1 << 0,
    Important = 1 << 1,
    MatchCase = 1 << 2,
    HostAnchor = 1 << 3,
    StartAnchor = 1 << 4,
    EndAnchor = 1 << 5,
    Regex = 1 << 6,
    CaretIsSeparator = 1 << 7,
    FirstPartyOnly = 1 << 8,
    ThirdPartyOnly = 1 << 9,
    NoParty = 1 << 10,
    ElementHidingOff = 1 << 11,
    GenericHidingOff = 1 << 12,
};

struct PackedRule {
    std::uint32_t patternOffset;  // in Strings; the selector for element hiding
    std::uint32_t patternLength;
    std::uint32_t sitesBegin;  // in SiteHashes: the sites, then the excluded sites
    std::uint16_t siteCount;
    std::uint16_t excludedSiteCount;
    std::uint16_t types;
    std::uint16_t flags;
};
static_assert(sizeof(PackedRule) == 20);

struct TokenSlot {
    std::uint64_t hash;
    std::uint32_t begin;  // in the table's filed ids
    std::uint32_t count;  // 0: free
};
static_assert(sizeof(TokenSlot) == 16);

// The token tables of an image.
enum class Table : std::uint32_t {
    Important = 0,       // blocking rules with $important
    Block = 1,           // the other blocking rules
    Exception = 2,       // exceptions that match requests
    HidingSwitch = 3,    // exceptions with $elemhide or $generichide, asked with the page address
    CosmeticBySite = 4,  // element-hiding rules and exceptions, filed under each of their sites
};
inline constexpr std::uint32_t kTableCount = 5;

enum class TablePart : std::uint32_t { Slots = 0, Bits = 1, Filed = 2, AlwaysTried = 3 };

inline FilterSection tableSection(Table table, TablePart part) {
    return static_cast<FilterSection>(static_cast<std::uint32_t>(FilterSection::TokenTables) +
                                      4 * static_cast<std::uint32_t>(table) +
                                      static_cast<std::uint32_t>(part));
}

// Counts kept with the image for the subscription page and measurements.
struct ImageStats {
    std::uint32_t networkRules;
    std::uint32_t cosmeticRules;
    std::uint32_t genericSelectors;
    std::uint32_t alwaysTried;
};

// A token table read in place.
struct TokenTableView {
    std::span<const TokenSlot> slots;
    std::span<const std::uint64_t> bits;
    std::span<const std::uint32_t> filed;
    std::span<const std::uint32_t> alwaysTried;

    bool mayHold(std::uint64_t hash) const {
        if (bits.empty()) return false;
        const std::size_t bit = static_cast<std::size_t>(hash >> 32) & (bits.size() * 64 - 1);
        return (bits[bit >> 6] >> (bit & 63)) & 1;
    }
    // The rule ids filed under hash (empty when none).
    std::span<const std::uint32_t> filedUnder(std::uint64_t hash) const {
        if (slots.empty() || !mayHold(hash)) return {};
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = static_cast<std::size_t>(hash) & mask, probes = 0;
             slots[at].count != 0 && probes < slots.size(); at = (at + 1) & mask, ++probes)
            if (slots[at].hash == hash) return filed.subspan(slots[at].begin, slots[at].count);
        return {};
    }
};

}  // namespace velvane::filter_layout
