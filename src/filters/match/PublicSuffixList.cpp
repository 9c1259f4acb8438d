/*
 * Builds and reads a public suffix table of 64-bit slots, each a name's hash with its low three
 * bits replaced by the rule kinds, placed by linear probing. site walks a host's domains from the
 * right, asks kindsOf for each, and keeps the label count of the longest suffix.
 */
#include "filters/match/PublicSuffixList.h"

#include <algorithm>
#include <unordered_map>

#include "filters/match/SiteHash.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

constexpr unsigned kNormal = 1;
constexpr unsigned kWildcard = 2;   // "*.name": every label below name
constexpr unsigned kException = 4;  // "!name": not a suffix after all
constexpr std::uint64_t kKindBits = 7;

bool isIpAddress(std::string_view host) {
    if (host.find(':') != std::string_view::npos || host.starts_with('[')) return true;
    return std::all_of(host.begin(), host.end(),
                       [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

}  // namespace

// Repeated rules for one name OR their kinds together before any slot is placed.
std::vector<std::uint64_t> PublicSuffixList::buildTable(std::string_view listText) {
    std::unordered_map<std::uint64_t, unsigned> kinds;
    std::size_t begin = 0;
    while (begin < listText.size()) {
        std::size_t end = listText.find('\n', begin);
        if (end == std::string_view::npos) end = listText.size();
        std::string_view line = trimmedView(listText.substr(begin, end - begin));
        begin = end + 1;
        // A rule ends at the first white space.
        line = line.substr(0, line.find_first_of(" \t"));
        if (line.empty() || line.starts_with("//")) continue;
        if (line.starts_with('!'))
            kinds[site_hash::of(line.substr(1)) & ~kKindBits] |= kException;
        else if (line.starts_with("*."))
            kinds[site_hash::of(line.substr(2)) & ~kKindBits] |= kWildcard;
        else
            kinds[site_hash::of(line) & ~kKindBits] |= kNormal;
    }
    // Doubles until the table is at most two-thirds full: 20 names go from 16 to 32 and stop
    // there, since 32 * 2 = 64 is not below 60.
    std::size_t capacity = 16;
    while (capacity * 2 < kinds.size() * 3) capacity *= 2;
    std::vector<std::uint64_t> table(capacity, 0);
    for (const auto& [key, bits] : kinds) {
        // Each stored slot is nonzero because bits is, so 0 can mark a free slot.
        std::size_t at = static_cast<std::size_t>(key >> 3) & (capacity - 1);
        while (table[at] != 0) at = (at + 1) & (capacity - 1);
        table[at] = key | bits;
    }
    return table;
}

// Stops at a free slot or after one visit to every slot; 0 means the hash is not listed.
unsigned PublicSuffixList::kindsOf(std::uint64_t hash) const {
    if (table_.empty()) return 0;
    const std::uint64_t key = hash & ~kKindBits;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(key >> 3) & mask, probes = 0;
         table_[at] != 0 && probes < table_.size(); at = (at + 1) & mask, ++probes)
        if ((table_[at] & ~kKindBits) == key) return static_cast<unsigned>(table_[at] & kKindBits);
    return 0;
}

std::string_view PublicSuffixList::site(std::string_view host) const {
    while (host.ends_with('.')) host.remove_suffix(1);
    if (host.empty() || isIpAddress(host)) return host;
    // Walk the domains from the right; the implicit "*" rule makes the last label a suffix.
    std::size_t labels = 0;
    // Labels in the public suffix; starting at 1 makes an unlisted last label a suffix.
    std::size_t suffixLabels = 1;
    std::size_t starts[128];
    unsigned parentKinds = 0;
    bool decided = false;
    site_hash::forEachDomain(host, [&](std::size_t start, std::uint64_t hash) {
        if (labels == std::size(starts)) return;
        starts[labels++] = start;
        if (decided) return;
        const unsigned kinds = kindsOf(hash);
        // An exception makes this domain's parent the suffix and ends the search; later domains
        // only record their starts.
        if (kinds & kException) {
            suffixLabels = labels - 1;
            decided = true;
            return;
        }
        // With "*.ck" listed, "b.ck" is a suffix because its parent carries the wildcard, so
        // "a.b.ck" is its own site.
        if ((kinds & kNormal) || (parentKinds & kWildcard))
            suffixLabels = std::max(suffixLabels, labels);
        parentKinds = kinds;
    });
    // With "uk" and "co.uk" listed, "a.example.co.uk" reaches here with 2, and starts[2] begins
    // "example.co.uk".
    if (suffixLabels >= labels) return host;
    return host.substr(starts[suffixLabels]);
}

}  // namespace velvane
