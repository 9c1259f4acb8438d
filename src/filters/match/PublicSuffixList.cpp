#include "filters/match/PublicSuffixList.h"

#include <algorithm>

#include "filters/match/AddressTokens.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

constexpr unsigned kNormal = 1;
constexpr unsigned kWildcard = 2;   // "*.name": every label below name
constexpr unsigned kException = 3;  // "!name": not a suffix after all

std::uint64_t keyOf(std::string_view name, unsigned kind) {
    return (address_tokens::hashText(name) & ~std::uint64_t{3}) | kind;
}

bool isIpAddress(std::string_view host) {
    if (host.find(':') != std::string_view::npos || host.starts_with('[')) return true;
    return !host.empty() && std::all_of(host.begin(), host.end(),
                                        [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

}  // namespace

std::vector<std::uint64_t> PublicSuffixList::buildTable(std::string_view listText) {
    std::vector<std::uint64_t> keys;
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
            keys.push_back(keyOf(line.substr(1), kException));
        else if (line.starts_with("*."))
            keys.push_back(keyOf(line.substr(2), kWildcard));
        else
            keys.push_back(keyOf(line, kNormal));
    }
    std::size_t capacity = 16;
    while (capacity < keys.size() * 2) capacity *= 2;
    std::vector<std::uint64_t> table(capacity, 0);
    for (std::uint64_t key : keys) {
        std::size_t at = static_cast<std::size_t>(key >> 2) & (capacity - 1);
        while (table[at] != 0 && table[at] != key) at = (at + 1) & (capacity - 1);
        table[at] = key;
    }
    return table;
}

bool PublicSuffixList::holds(std::string_view name, unsigned kind) const {
    if (table_.empty()) return false;
    const std::uint64_t key = keyOf(name, kind);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(key >> 2) & mask, probes = 0;
         table_[at] != 0 && probes < table_.size(); at = (at + 1) & mask, ++probes)
        if (table_[at] == key) return true;
    return false;
}

std::string_view PublicSuffixList::site(std::string_view host) const {
    while (host.ends_with('.')) host.remove_suffix(1);
    if (host.empty() || isIpAddress(host)) return host;
    // Label starts from the right: starts[0] is the last label's start.
    std::size_t starts[64];
    std::size_t labels = 0;
    for (std::size_t end = host.size(); labels < 64;) {
        const std::size_t dot = host.rfind('.', end - 1);
        const std::size_t start = dot == std::string_view::npos ? 0 : dot + 1;
        starts[labels++] = start;
        if (start == 0 || dot == 0) break;
        end = dot;
    }
    // The suffix length in labels: the implicit "*" rule gives one.
    std::size_t suffixLabels = 1;
    for (std::size_t i = 1; i <= labels; ++i) {
        const std::string_view name = host.substr(starts[i - 1]);
        if (holds(name, kException)) {
            suffixLabels = i - 1;
            break;
        }
        if (holds(name, kNormal)) suffixLabels = std::max(suffixLabels, i);
        if (i >= 2 && holds(host.substr(starts[i - 2]), kWildcard))
            suffixLabels = std::max(suffixLabels, i);
    }
    if (suffixLabels >= labels) return host;
    return host.substr(starts[suffixLabels]);
}

}  // namespace velvane
