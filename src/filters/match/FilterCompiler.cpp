#include "filters/match/FilterCompiler.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "filters/match/AddressTokens.h"
#include "filters/match/FilterImage.h"
#include "filters/match/FilterImageLayout.h"
#include "filters/match/PublicSuffixList.h"

namespace velvane {
namespace {

using namespace filter_layout;
using address_tokens::hashText;
using address_tokens::isTokenByte;

// Tokens in a large share of all addresses: a rule filed under one of them would be tried for
// most addresses, so any other token of the rule is a better choice.
constexpr std::string_view kCommonAddressTokens[] = {
    "http",   "https", "www",     "com",    "net",    "org",     "de",      "co",    "uk",  "io",
    "html",   "htm",   "php",     "asp",    "aspx",   "js",      "css",     "json",  "xml", "jpg",
    "jpeg",   "png",   "gif",     "webp",   "svg",    "ico",     "woff",    "woff2", "mp4", "cdn",
    "static", "img",   "image",   "images", "assets", "media",   "content", "api",   "v1",  "v2",
    "min",    "wp",    "uploads", "files",  "index",  "default", "m",       "s",     "a",   "1",
};

bool isCommonToken(std::uint64_t hash) {
    static const std::unordered_set<std::uint64_t> common = [] {
        std::unordered_set<std::uint64_t> hashes;
        for (std::string_view token : kCommonAddressTokens) hashes.insert(hashText(token));
        return hashes;
    }();
    return common.count(hash) != 0;
}

// The tokens of a pattern that every matching address holds as whole tokens: runs of token
// bytes with a non-token byte of the pattern (not "*") or an anchor on both sides.
std::vector<std::uint64_t> boundedTokens(const NetworkRule& rule) {
    std::vector<std::uint64_t> tokens;
    if (rule.regex) return tokens;
    const std::string_view text = rule.pattern;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isTokenByte(text[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && isTokenByte(text[j])) ++j;
        const bool leftBounded =
            i == 0 ? (rule.hostAnchor || rule.startAnchor) : text[i - 1] != '*';
        const bool rightBounded = j == text.size() ? rule.endAnchor : text[j] != '*';
        if (leftBounded && rightBounded) tokens.push_back(hashText(text.substr(i, j - i)));
        i = j;
    }
    std::sort(tokens.begin(), tokens.end());
    tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
    return tokens;
}

std::uint16_t flagsOf(const NetworkRule& rule) {
    std::uint16_t flags = 0;
    if (rule.exception) flags |= Exception;
    if (rule.important) flags |= Important;
    if (rule.matchCase) flags |= MatchCase;
    if (rule.hostAnchor) flags |= HostAnchor;
    if (rule.startAnchor) flags |= StartAnchor;
    if (rule.endAnchor) flags |= EndAnchor;
    if (rule.regex) flags |= Regex;
    if (rule.caretIsSeparator) flags |= CaretIsSeparator;
    if (rule.party == PartyRequirement::FirstParty) flags |= FirstPartyOnly;
    if (rule.party == PartyRequirement::ThirdParty) flags |= ThirdPartyOnly;
    if (rule.party == PartyRequirement::Never) flags |= NoParty;
    if (rule.elementHidingOff) flags |= ElementHidingOff;
    if (rule.genericHidingOff) flags |= GenericHidingOff;
    return flags;
}

class ImageParts {
  public:
    std::uint32_t addString(std::string_view text) {
        const auto offset = static_cast<std::uint32_t>(strings.size());
        strings += text;
        return offset;
    }
    std::uint32_t addSites(const std::vector<std::string>& sites,
                           const std::vector<std::string>& excluded) {
        const auto begin = static_cast<std::uint32_t>(siteHashes.size());
        for (const std::string& site : sites) siteHashes.push_back(hashText(site));
        for (const std::string& site : excluded) siteHashes.push_back(hashText(site));
        return begin;
    }

    std::string strings;
    std::vector<std::uint64_t> siteHashes;
};

// Files ids under hashes: the open-addressed slots, the presence bits and the runs of ids.
void writeTable(FilterImage::Writer& writer, Table table,
                std::vector<std::pair<std::uint64_t, std::uint32_t>> hashAndId,
                const std::vector<std::uint32_t>& alwaysTried) {
    std::sort(hashAndId.begin(), hashAndId.end());
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < hashAndId.size(); ++i)
        if (i == 0 || hashAndId[i].first != hashAndId[i - 1].first) ++distinct;
    std::vector<TokenSlot> slots;
    std::vector<std::uint64_t> bits;
    std::vector<std::uint32_t> filed;
    if (distinct != 0) {
        std::size_t capacity = 16;
        while (capacity < distinct * 2) capacity *= 2;
        slots.assign(capacity, TokenSlot{0, 0, 0});
        std::size_t bitCount = 1024;
        while (bitCount < distinct * 8) bitCount *= 2;
        bits.assign(bitCount / 64, 0);
        filed.reserve(hashAndId.size());
        for (std::size_t i = 0; i < hashAndId.size();) {
            const std::uint64_t hash = hashAndId[i].first;
            const auto begin = static_cast<std::uint32_t>(filed.size());
            for (; i < hashAndId.size() && hashAndId[i].first == hash; ++i)
                if (filed.size() == begin || filed.back() != hashAndId[i].second)
                    filed.push_back(hashAndId[i].second);
            std::size_t at = static_cast<std::size_t>(hash) & (capacity - 1);
            while (slots[at].count != 0) at = (at + 1) & (capacity - 1);
            slots[at] = {hash, begin, static_cast<std::uint32_t>(filed.size()) - begin};
            const std::size_t bit = static_cast<std::size_t>(hash >> 32) & (bitCount - 1);
            bits[bit >> 6] |= std::uint64_t{1} << (bit & 63);
        }
    }
    writer.add(tableSection(table, TablePart::Slots), slots);
    writer.add(tableSection(table, TablePart::Bits), bits);
    writer.add(tableSection(table, TablePart::Filed), filed);
    writer.add(tableSection(table, TablePart::AlwaysTried), alwaysTried);
}

Table tableOf(const NetworkRule& rule) {
    if (rule.exception) return Table::Exception;
    return rule.important ? Table::Important : Table::Block;
}

}  // namespace

FilterCompiler::FilterCompiler(std::string_view publicSuffixList)
    : publicSuffixList_(publicSuffixList) {}

void FilterCompiler::add(NetworkRule rule) {
    network_.push_back(std::move(rule));
}

void FilterCompiler::add(CosmeticRule rule) {
    cosmetic_.push_back(std::move(rule));
}

std::vector<std::uint64_t> FilterCompiler::compile() const {
    ImageParts parts;
    FilterImage::Writer writer;
    ImageStats stats{};

    // Network rules: one record each, then per table the rarest bounded token of each rule.
    std::vector<PackedRule> rules;
    std::vector<std::vector<std::uint64_t>> tokensOf;
    std::unordered_map<std::uint64_t, std::uint32_t> rulesWithToken;
    for (const NetworkRule& rule : network_) {
        const std::uint32_t offset = parts.addString(rule.pattern);
        const std::uint32_t sites = parts.addSites(rule.domains, rule.notDomains);
        rules.push_back({offset, static_cast<std::uint32_t>(rule.pattern.size()), sites,
                         static_cast<std::uint16_t>(rule.domains.size()),
                         static_cast<std::uint16_t>(rule.notDomains.size()), rule.types,
                         flagsOf(rule)});
        tokensOf.push_back(boundedTokens(rule));
        for (std::uint64_t token : tokensOf.back()) ++rulesWithToken[token];
    }
    std::array<std::vector<std::pair<std::uint64_t, std::uint32_t>>, kTableCount> filed;
    std::array<std::vector<std::uint32_t>, kTableCount> alwaysTried;
    for (std::uint32_t id = 0; id < network_.size(); ++id) {
        std::uint64_t best = 0;
        std::uint64_t bestCount = 0;
        for (std::uint64_t token : tokensOf[id]) {
            std::uint64_t count = rulesWithToken[token];
            if (isCommonToken(token)) count += network_.size();
            if (bestCount == 0 || count < bestCount) {
                best = token;
                bestCount = count;
            }
        }
        std::vector<Table> tables;
        const NetworkRule& rule = network_[id];
        if (rule.types != 0) tables.push_back(tableOf(rule));
        if (rule.exception && (rule.elementHidingOff || rule.genericHidingOff))
            tables.push_back(Table::HidingSwitch);
        for (Table table : tables) {
            const auto index = static_cast<std::size_t>(table);
            if (bestCount != 0) {
                filed[index].emplace_back(best, id);
            } else {
                alwaysTried[index].push_back(id);
                ++stats.alwaysTried;
            }
        }
    }
    stats.networkRules = static_cast<std::uint32_t>(rules.size());

    // Element hiding: generic selectors nobody excepts go straight into the shared style sheet;
    // the others are kept as records, filed under their sites or asked on every page.
    std::unordered_set<std::string> excepted;  // excepted somewhere
    std::unordered_set<std::string> exceptedEverywhere;
    for (const CosmeticRule& rule : cosmetic_) {
        if (!rule.exception) continue;
        (rule.domains.empty() && rule.notDomains.empty() ? exceptedEverywhere : excepted)
            .insert(rule.selector);
    }
    std::vector<PackedRule> cosmetic;
    std::vector<std::uint32_t> conditional;
    std::string genericSheet;
    std::unordered_set<std::string> inSheet;
    for (const CosmeticRule& rule : cosmetic_) {
        if (exceptedEverywhere.count(rule.selector) != 0) continue;
        const bool generic = rule.domains.empty();
        if (generic && !rule.exception && rule.notDomains.empty() &&
            excepted.count(rule.selector) == 0) {
            if (inSheet.insert(rule.selector).second) {
                genericSheet += rule.selector;
                genericSheet += "{display:none!important}\n";
                ++stats.genericSelectors;
            }
            continue;
        }
        if (generic && rule.exception) continue;  // applied through exceptedEverywhere
        const auto id = static_cast<std::uint32_t>(cosmetic.size());
        cosmetic.push_back({parts.addString(rule.selector),
                            static_cast<std::uint32_t>(rule.selector.size()),
                            parts.addSites(rule.domains, rule.notDomains),
                            static_cast<std::uint16_t>(rule.domains.size()),
                            static_cast<std::uint16_t>(rule.notDomains.size()), 0,
                            static_cast<std::uint16_t>(rule.exception ? Exception : 0)});
        if (generic) {
            conditional.push_back(id);
        } else {
            for (const std::string& site : rule.domains)
                filed[static_cast<std::size_t>(Table::CosmeticBySite)].emplace_back(hashText(site),
                                                                                    id);
        }
    }
    stats.cosmeticRules = static_cast<std::uint32_t>(cosmetic_.size());

    for (std::uint32_t table = 0; table < kTableCount; ++table)
        writeTable(writer, static_cast<Table>(table), std::move(filed[table]), alwaysTried[table]);
    writer.add(FilterSection::NetworkRules, rules);
    writer.add(FilterSection::CosmeticRules, cosmetic);
    writer.add(FilterSection::ConditionalGeneric, conditional);
    writer.addBytes(FilterSection::GenericStyleSheet, genericSheet);
    writer.add(FilterSection::SiteHashes, parts.siteHashes);
    writer.addBytes(FilterSection::Strings, parts.strings);
    writer.add(FilterSection::PublicSuffixes, PublicSuffixList::buildTable(publicSuffixList_));
    writer.add(FilterSection::Stats, std::vector<ImageStats>{stats});
    return writer.finish();
}

}  // namespace velvane
