#pragma once
#include <cstdint>
#include <span>
#include <string_view>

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
    // What the pattern holds, so that matching need not look: a "*", a "^" meaning a separator.
    HasStar = 1 << 13,
    HasSeparator = 1 << 14,
};

struct PackedRule {
    std::uint32_t patternOffset;  // in Strings; the selector for element hiding
    std::uint16_t patternLength;
    std::uint16_t types;
    std::uint16_t flags;
    std::uint16_t reserved;
    // 0 for a rule of every site; else 1 + the index in SiteHashes of its site list: a word of
    // (sites << 32 | excluded sites), then the sites' hashes, then the excluded sites' hashes.
    std::uint32_t sites;
};
static_assert(sizeof(PackedRule) == 16);

// The longest pattern or selector a record holds.
inline constexpr std::size_t kLongestPattern = 0xFFFF;

// A slot of a token table: the hash's upper half to check, and either one rule id (with
// kSingleRule set) or 1 + the index in the table's filed ids of a count followed by the ids.
struct TokenSlot {
    std::uint32_t check;
    std::uint32_t value;  // 0: free
};
static_assert(sizeof(TokenSlot) == 8);
inline constexpr std::uint32_t kSingleRule = 0x80000000u;

// The records of an image read in place: rules or element-hiding rules, with the strings and
// site lists they point into.
struct RuleRecords {
    std::span<const PackedRule> rules;
    std::string_view strings;
    std::span<const std::uint64_t> siteHashes;

    std::string_view pattern(const PackedRule& rule) const {
        return strings.substr(rule.patternOffset, rule.patternLength);
    }
    struct Sites {
        std::span<const std::uint64_t> included;
        std::span<const std::uint64_t> excluded;
    };
    Sites sites(const PackedRule& rule) const {
        if (rule.sites == 0) return {};
        const std::uint64_t counts = siteHashes[rule.sites - 1];
        const auto included = static_cast<std::size_t>(counts >> 32);
        const auto excluded = static_cast<std::size_t>(counts & 0xFFFFFFFFu);
        return {siteHashes.subspan(rule.sites, included),
                siteHashes.subspan(rule.sites + included, excluded)};
    }
    // Whether every record points inside the image.
    bool valid() const {
        for (const PackedRule& rule : rules) {
            if (rule.patternOffset > strings.size() ||
                rule.patternLength > strings.size() - rule.patternOffset)
                return false;
            if (rule.sites == 0) continue;
            if (rule.sites > siteHashes.size()) return false;
            const std::uint64_t counts = siteHashes[rule.sites - 1];
            if ((counts >> 32) + (counts & 0xFFFFFFFFu) > siteHashes.size() - rule.sites)
                return false;
        }
        return true;
    }
};

// The token tables of an image.
enum class Table : std::uint32_t {
    Important = 0,       // blocking rules with $important
    Block = 1,           // the other blocking rules
    Exception = 2,       // exceptions that match requests
    HidingSwitch = 3,    // exceptions with $elemhide or $generichide, asked with the page address
    CosmeticBySite = 4,  // element-hiding rules and exceptions, filed under each of their sites
    // Rules without a token but with "$domain=" sites, filed under those sites and asked with the
    // page's site names (so that they are not tried for every address).
    ImportantBySite = 5,
    BlockBySite = 6,
    ExceptionBySite = 7,
};
inline constexpr std::uint32_t kTableCount = 8;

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
    // Rules filed by site under an entity name ("example.*"): only then do the page's entity
    // names, which need the public suffix list, have to be looked up.
    std::uint32_t filedUnderEntities;
};

// A token table read in place.
struct TokenTableView {
    std::span<const TokenSlot> slots;
    std::span<const std::uint64_t> bits;
    std::span<const std::uint32_t> filed;
    std::span<const std::uint32_t> alwaysTried;

    bool mayHold(std::uint64_t hash) const {
        if (bits.empty()) return false;
        const std::size_t bit = static_cast<std::size_t>(hash >> 40) & (bits.size() * 64 - 1);
        return (bits[bit >> 6] >> (bit & 63)) & 1;
    }
    // Starts loading what asking about hash reads, so the loads of several hashes overlap
    // instead of waiting one after another.
    void prefetch(std::uint64_t hash) const {
        if (slots.empty()) return;
        const std::size_t bit = static_cast<std::size_t>(hash >> 40) & (bits.size() * 64 - 1);
        __builtin_prefetch(&bits[bit >> 6]);
        __builtin_prefetch(&slots[static_cast<std::size_t>(hash) & (slots.size() - 1)]);
    }
    // Calls found(id) for each rule id filed under hash until it returns true; says whether it
    // did.
    template <typename Found>
    bool anyFiledUnder(std::uint64_t hash, Found&& found) const {
        if (slots.empty() || !mayHold(hash)) return false;
        const std::size_t mask = slots.size() - 1;
        const auto check = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t at = static_cast<std::size_t>(hash) & mask, probes = 0;
             slots[at].value != 0 && probes < slots.size(); at = (at + 1) & mask, ++probes) {
            if (slots[at].check != check) continue;
            const std::uint32_t value = slots[at].value;
            if (value & kSingleRule) {
                if (found(value & ~kSingleRule)) return true;
                continue;
            }
            const std::size_t begin = value;  // 1 + the count's index
            const std::uint32_t count = filed[begin - 1];
            for (std::size_t k = 0; k < count; ++k)
                if (found(filed[begin + k])) return true;
        }
        return false;
    }
};

}  // namespace velvane::filter_layout
