/*
 * Compiles the collected network and element-hiding rules into one filter image. Each network rule
 * becomes a packed record that points into a shared string block and a shared site-hash list. Its
 * bounded tokens are counted across all rules, and the rule is filed under the token held by the
 * fewest rules. Without a token it is filed under its sites, and without those it goes on an
 * always-tried list. Element-hiding selectors that no exception touches are merged into one
 * generic style sheet, and the rest become records. writeTable turns each table's (hash, id) pairs
 * into slots and presence bits, then FilterImage::Writer assembles every section.
 */
#include "filters/match/FilterCompiler.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "filters/match/AddressTokens.h"
#include "filters/match/FilterImage.h"
#include "filters/match/FilterImageLayout.h"
#include "filters/match/PublicSuffixList.h"
#include "filters/match/SiteHash.h"

namespace velvane {
namespace {

using namespace filter_layout;
using address_tokens::hashText;
using address_tokens::isTokenByte;

// The set of hashes is built once, on the first call, from the well-known address tokens. compile
// uses it so that a rule prefers a rarer token over one that many addresses hold.
bool isCommonToken(std::uint64_t hash) {
    static const std::unordered_set<std::uint64_t> common = [] {
        std::unordered_set<std::uint64_t> hashes;
        for (std::string_view token : address_tokens::kCommonAddressTokens)
            hashes.insert(hashText(token));
        return hashes;
    }();
    return common.count(hash) != 0;
}

// One piece of a regular expression at its top level: a literal byte, an anchor, or anything
// else (a class, a group, a quantified piece), which bounds no token.
struct RegexPiece {
    // byte is read only for Literal pieces.
    enum class Kind { Literal, Anchor, Other } kind;
    char byte = 0;
};

// Skips a bracket class or a group starting at i; returns the index after it, or npos.
std::size_t skipNested(std::string_view text, std::size_t i) {
    // i must point at '[' or '('. The result is npos when the closing byte never comes.
    const char open = text[i];
    const char close = open == '[' ? ']' : ')';
    int depth = 0;
    for (; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        // Inside a group, a bracket class is skipped whole, so that a ')' inside the class does
        // not close the group. The --i offsets the loop's ++i.
        if (open == '(' && text[i] == '[') {
            i = skipNested(text, i);
            if (i == std::string_view::npos) return i;
            --i;
            continue;
        }
        // For a class, only the opening '[' counts, so a '[' inside it needs no second ']'. Groups
        // nest, so "((a))" ends after the second ')'.
        if (text[i] == open && (open == '(' || depth == 0))
            ++depth;
        else if (text[i] == close && --depth == 0)
            return i + 1;
    }
    return std::string_view::npos;
}

// The top-level pieces of an expression; empty when it has a top-level alternative (then no
// token is certain) or does not read well.
std::vector<RegexPiece> regexPieces(std::string_view text) {
    using Kind = RegexPiece::Kind;
    std::vector<RegexPiece> pieces;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // A backslash as the last byte leaves the expression unreadable.
        if (c == '\\') {
            if (i + 1 >= text.size()) return {};
            const char escaped = text[i + 1];
            // An escaped token byte or '_', as in \d or \w, is taken as a class. Any other escaped
            // byte, such as \., stands for itself.
            const bool isClass = isTokenByte(escaped) || escaped == '_';
            pieces.push_back({isClass ? Kind::Other : Kind::Literal, escaped});
            i += 2;
        } else if (c == '[' || c == '(') {
            i = skipNested(text, i);
            if (i == std::string_view::npos) return {};
            pieces.push_back({Kind::Other});
        } else if (c == '|') {
            return {};
        } else if (c == '?' || c == '*' || c == '+' || c == '{') {
            // The piece before may occur other than once.
            if (!pieces.empty()) pieces.back().kind = Kind::Other;
            // For {m,n} the scan jumps to the closing brace. A missing '}' makes the whole
            // expression unreadable.
            if (c == '{') {
                i = text.find('}', i);
                if (i == std::string_view::npos) return {};
            }
            ++i;
        } else if ((c == '^' && i == 0) || (c == '$' && i + 1 == text.size())) {
            pieces.push_back({Kind::Anchor});
            ++i;
        } else if (c == '.' || c == '^' || c == '$') {
            pieces.push_back({Kind::Other});
            ++i;
        } else {
            pieces.push_back({Kind::Literal, c});
            ++i;
        }
    }
    return pieces;
}

// The tokens an expression's matches always hold whole: runs of literal token bytes between
// literal non-token bytes or anchors.
std::vector<std::uint64_t> regexTokens(std::string_view text) {
    using Kind = RegexPiece::Kind;
    const std::vector<RegexPiece> pieces = regexPieces(text);
    // A piece bounds a run when it is an anchor or a literal byte that is not a token byte.
    const auto bounds = [&](std::size_t at) {
        return pieces[at].kind == Kind::Anchor ||
               (pieces[at].kind == Kind::Literal && !isTokenByte(pieces[at].byte));
    };
    std::vector<std::uint64_t> tokens;
    for (std::size_t i = 0; i < pieces.size();) {
        if (pieces[i].kind != Kind::Literal || !isTokenByte(pieces[i].byte)) {
            ++i;
            continue;
        }
        std::size_t j = i;
        std::string run;
        while (j < pieces.size() && pieces[j].kind == Kind::Literal && isTokenByte(pieces[j].byte))
            run += pieces[j++].byte;
        // A run needs a bounding piece on each side. A run at the very start or end of the pieces
        // is dropped. In "/a+bc/" the '+' turns 'a' into Other, so "bc" has no left bound and is
        // dropped.
        if (i > 0 && j < pieces.size() && bounds(i - 1) && bounds(j))
            tokens.push_back(hashText(run));
        i = j;
    }
    return tokens;
}

// The tokens of a pattern that every matching address holds as whole tokens: runs of token
// bytes with a non-token byte of the pattern (not "*") or an anchor on both sides.
std::vector<std::uint64_t> boundedTokens(const NetworkRule& rule) {
    std::vector<std::uint64_t> tokens;
    // Regex rules take their tokens from the parsed pieces and never use the anchor flags below.
    if (rule.regex) {
        tokens = regexTokens(rule.pattern);
        std::sort(tokens.begin(), tokens.end());
        tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
        return tokens;
    }
    const std::string_view text = rule.pattern;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isTokenByte(text[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && isTokenByte(text[j])) ++j;
        // Only a run at the pattern's edge looks at the rule's anchors. Inside the pattern, any
        // neighbouring byte other than '*' bounds it. For an unanchored "ads*track", "ads" starts
        // the pattern and "track" follows a '*', so neither is kept.
        const bool leftBounded =
            i == 0 ? (rule.hostAnchor || rule.startAnchor) : text[i - 1] != '*';
        const bool rightBounded = j == text.size() ? rule.endAnchor : text[j] != '*';
        if (leftBounded && rightBounded) tokens.push_back(hashText(text.substr(i, j - i)));
        i = j;
    }
    // Sorting and removing duplicates makes a token repeated in one pattern count once for that
    // rule in compile.
    std::sort(tokens.begin(), tokens.end());
    tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
    return tokens;
}

// Packs the rule's options into RuleFlag bits, 16 bits wide, the width of the flags field.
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
    // HasStar and HasSeparator are never set for regex rules. HasSeparator is set only when '^' is
    // read as a separator.
    if (!rule.regex && rule.pattern.find('*') != std::string::npos) flags |= HasStar;
    if (!rule.regex && rule.caretIsSeparator && rule.pattern.find('^') != std::string::npos)
        flags |= HasSeparator;
    return flags;
}

// Builds the Strings and SiteHashes sections shared by network and element-hiding records.
class ImageParts {
  public:
    // Appends text with no terminator and returns its offset. The record's length field marks
    // where it ends.
    std::uint32_t addString(std::string_view text) {
        const auto offset = static_cast<std::uint32_t>(strings.size());
        strings += text;
        return offset;
    }
    // The record's site list: 0 for none.
    std::uint32_t addSites(const std::vector<std::string>& sites,
                           const std::vector<std::string>& excluded) {
        // 0 means "every site", so a rule with neither list gets no entry.
        if (sites.empty() && excluded.empty()) return 0;
        // The header word comes first, so the returned index (1 + the header's index) is never 0.
        // For a first call with two sites and one excluded site, the header lands at 0 and the
        // call returns 1. The site hashes land at 1 and 2, and the excluded hash at 3.
        siteHashes.push_back((std::uint64_t{sites.size()} << 32) | excluded.size());
        const auto list = static_cast<std::uint32_t>(siteHashes.size());
        for (const std::string& site : sites) siteHashes.push_back(site_hash::of(site));
        for (const std::string& site : excluded) siteHashes.push_back(site_hash::of(site));
        return list;
    }

    std::string strings;
    std::vector<std::uint64_t> siteHashes;
};

// Files ids under hashes: the open-addressed slots, the presence bits and the runs of ids.
void writeTable(FilterImage::Writer& writer, Table table,
                std::vector<std::pair<std::uint64_t, std::uint32_t>> hashAndId,
                const std::vector<std::uint32_t>& alwaysTried) {
    // Sorting by hash, then id, puts equal hashes next to each other with their ids in ascending
    // order. This lets the loop below group them and drop repeated ids.
    std::sort(hashAndId.begin(), hashAndId.end());
    // The table is sized by distinct hashes, not by pairs.
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < hashAndId.size(); ++i)
        if (i == 0 || hashAndId[i].first != hashAndId[i - 1].first) ++distinct;
    std::vector<TokenSlot> slots;
    std::vector<std::uint64_t> bits;
    std::vector<std::uint32_t> filed;
    if (distinct != 0) {
        // Filled to at most four fifths: the presence bits answer most misses before a probe.
        std::size_t capacity = 16;
        while (capacity * 4 < distinct * 5) capacity *= 2;
        // Capacity is a power of two, at least 16, with distinct at most 4/5 of it. For 20
        // distinct hashes, 16 gives 64 < 100, so the loop doubles to 32, which stops at 128 ≥ 100.
        // A free slot therefore always ends a probe.
        slots.assign(capacity, TokenSlot{0, 0});
        // The bit count is a power of two of at least 1024 bits and at least 8 bits per hash. For
        // 200 hashes, 1600 bits rounds up to 2048, which is 32 words.
        std::size_t bitCount = 1024;
        while (bitCount < distinct * 8) bitCount *= 2;
        bits.assign(bitCount / 64, 0);
        std::vector<std::uint32_t> ids;
        for (std::size_t i = 0; i < hashAndId.size();) {
            const std::uint64_t hash = hashAndId[i].first;
            ids.clear();
            for (; i < hashAndId.size() && hashAndId[i].first == hash; ++i)
                if (ids.empty() || ids.back() != hashAndId[i].second)
                    ids.push_back(hashAndId[i].second);
            // A lone id is stored with kSingleRule set, so it must stay below 2^31 to keep apart
            // from the flag.
            std::uint32_t value = kSingleRule | ids.front();
            if (ids.size() > 1) {
                // Several ids are stored in filed as a count followed by the ids. The slot holds 1
                // + the count's index, which is never 0. The first group of three ids gives filed
                // = [3, a, b, c] and a value of 1.
                filed.push_back(static_cast<std::uint32_t>(ids.size()));
                value = static_cast<std::uint32_t>(filed.size());
                filed.insert(filed.end(), ids.begin(), ids.end());
            }
            // Linear probing starts from the hash's low bits, with the mask working because
            // capacity is a power of two. The slot keeps the upper 32 bits as a check. The
            // presence bit comes from bits 40 and up, so it draws on different hash bits than the
            // slot index.
            std::size_t at = static_cast<std::size_t>(hash) & (capacity - 1);
            while (slots[at].value != 0) at = (at + 1) & (capacity - 1);
            slots[at] = {static_cast<std::uint32_t>(hash >> 32), value};
            const std::size_t bit = static_cast<std::size_t>(hash >> 40) & (bitCount - 1);
            bits[bit >> 6] |= std::uint64_t{1} << (bit & 63);
        }
    }
    // All four parts are written even when empty, so every table has its sections in the image.
    writer.add(tableSection(table, TablePart::Slots), slots);
    writer.add(tableSection(table, TablePart::Bits), bits);
    writer.add(tableSection(table, TablePart::Filed), filed);
    writer.add(tableSection(table, TablePart::AlwaysTried), alwaysTried);
}

// Maps a request table to the table its site-filed rules go into. HidingSwitch also reaches the
// default, but compile never calls this for it.
Table bySiteTable(Table table) {
    switch (table) {
        case Table::Important:
            return Table::ImportantBySite;
        case Table::Exception:
            return Table::ExceptionBySite;
        default:
            return Table::BlockBySite;
    }
}

// An exception goes to the Exception table even when it is also important.
Table tableOf(const NetworkRule& rule) {
    if (rule.exception) return Table::Exception;
    return rule.important ? Table::Important : Table::Block;
}

}  // namespace

FilterCompiler::FilterCompiler(std::string_view publicSuffixList)
    : publicSuffixList_(publicSuffixList) {}

bool FilterCompiler::add(NetworkRule rule) {
    // The limit keeps the length within the record's 16-bit patternLength, so 65535 bytes is still
    // accepted.
    if (rule.pattern.size() > kLongestPattern) return false;
    network_.push_back(std::move(rule));
    return true;
}

bool FilterCompiler::add(CosmeticRule rule) {
    if (rule.selector.size() > kLongestPattern) return false;
    cosmetic_.push_back(std::move(rule));
    return true;
}

// Rule ids are indexes into network_. rules, tokensOf and network_ stay parallel because all three
// are filled in the same loop.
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
        rules.push_back({offset, static_cast<std::uint16_t>(rule.pattern.size()), rule.types,
                         flagsOf(rule), 0, sites});
        tokensOf.push_back(boundedTokens(rule));
        // Each rule adds at most 1 to each of its tokens, since boundedTokens removes duplicates.
        for (std::uint64_t token : tokensOf.back()) ++rulesWithToken[token];
    }
    std::array<std::vector<std::pair<std::uint64_t, std::uint32_t>>, kTableCount> filed;
    std::array<std::vector<std::uint32_t>, kTableCount> alwaysTried;
    // This is a second pass because the choice needs the counts from every rule.
    for (std::uint32_t id = 0; id < network_.size(); ++id) {
        std::uint64_t best = 0;
        std::uint64_t bestCount = 0;
        for (std::uint64_t token : tokensOf[id]) {
            std::uint64_t count = rulesWithToken[token];
            // Adding the rule count makes any token outside the common set win. With 1000 rules, a
            // common token held by 3 rules counts 1003, so a token held by 50 rules is chosen
            // instead.
            if (isCommonToken(token)) count += network_.size();
            // Every counted token has a count of at least 1, so bestCount == 0 means no token was
            // seen. On a tie, the earlier and smaller hash is kept.
            if (bestCount == 0 || count < bestCount) {
                best = token;
                bestCount = count;
            }
        }
        std::vector<Table> tables;
        const NetworkRule& rule = network_[id];
        // A rule with no request types goes into no request table.
        if (rule.types != 0) tables.push_back(tableOf(rule));
        // Important rules are blocking rules too: a request no blocking rule matches needs no
        // look at the important ones.
        if (rule.types != 0 && rule.important && !rule.exception) tables.push_back(Table::Block);
        if (rule.exception && (rule.elementHidingOff || rule.genericHidingOff))
            tables.push_back(Table::HidingSwitch);
        for (Table table : tables) {
            const auto index = static_cast<std::size_t>(table);
            if (bestCount != 0) {
                filed[index].emplace_back(best, id);
            } else if (!rule.domains.empty() && table != Table::HidingSwitch) {
                auto& bySite = filed[static_cast<std::size_t>(bySiteTable(table))];
                for (const std::string& site : rule.domains) {
                    bySite.emplace_back(site_hash::of(site), id);
                    // This counts each ".*" entity site once for every table the rule goes into.
                    stats.filedUnderEntities += site.ends_with(".*");
                }
            } else {
                // These ids are tried for every lookup of the table. The stat counts one for each
                // table.
                alwaysTried[index].push_back(id);
                ++stats.alwaysTried;
            }
        }
    }
    stats.networkRules = static_cast<std::uint32_t>(rules.size());

    // Element hiding: generic selectors nobody excepts go straight into the shared style sheet;
    // the others are kept as records, filed under their sites or asked on every page.
    std::unordered_set<std::string> excepted;  // excepted somewhere
    // Holds exceptions with no sites and no excluded sites.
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
        // A selector excepted everywhere is dropped completely, along with its site-specific rules
        // and its exceptions.
        if (exceptedEverywhere.count(rule.selector) != 0) continue;
        const bool generic = rule.domains.empty();
        // Only a generic blocking selector with no excluded sites and no exception anywhere goes
        // into the sheet. Any other case needs a per-page decision.
        if (generic && !rule.exception && rule.notDomains.empty() &&
            excepted.count(rule.selector) == 0) {
            // The same selector is written to the sheet only once.
            if (inSheet.insert(rule.selector).second) {
                genericSheet += rule.selector;
                genericSheet += "{display:none!important}\n";
                ++stats.genericSelectors;
            }
            continue;
        }
        if (generic && rule.exception) continue;  // applied through exceptedEverywhere
        // Ids index the records in cosmetic, which holds fewer entries than cosmetic_.
        const auto id = static_cast<std::uint32_t>(cosmetic.size());
        // An element-hiding record has types 0, and its only flag is Exception.
        cosmetic.push_back({parts.addString(rule.selector),
                            static_cast<std::uint16_t>(rule.selector.size()), 0,
                            static_cast<std::uint16_t>(rule.exception ? Exception : 0), 0,
                            parts.addSites(rule.domains, rule.notDomains)});
        // Generic records that cannot go into the sheet are listed for every page. Site records
        // are filed under each of their sites.
        if (generic) {
            conditional.push_back(id);
        } else {
            for (const std::string& site : rule.domains)
                filed[static_cast<std::size_t>(Table::CosmeticBySite)].emplace_back(
                    site_hash::of(site), id);
        }
    }
    // This counts every collected element-hiding rule, including ones merged into the sheet or
    // dropped.
    stats.cosmeticRules = static_cast<std::uint32_t>(cosmetic_.size());

    // Each table's pairs are moved into writeTable, which sorts its own copy.
    for (std::uint32_t table = 0; table < kTableCount; ++table)
        writeTable(writer, static_cast<Table>(table), std::move(filed[table]), alwaysTried[table]);
    writer.add(FilterSection::NetworkRules, rules);
    writer.add(FilterSection::CosmeticRules, cosmetic);
    writer.add(FilterSection::ConditionalGeneric, conditional);
    writer.addBytes(FilterSection::GenericStyleSheet, genericSheet);
    writer.add(FilterSection::SiteHashes, parts.siteHashes);
    writer.addBytes(FilterSection::Strings, parts.strings);
    writer.add(FilterSection::PublicSuffixes, PublicSuffixList::buildTable(publicSuffixList_));
    // The stats are written as a single-record section.
    writer.add(FilterSection::Stats, std::vector<ImageStats>{stats});
    return writer.finish();
}

}  // namespace velvane
