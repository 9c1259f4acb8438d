/*
 * Decides whether requests are blocked, using a compiled FilterImage whose sections are read in
 * place: packed rules, strings, site hashes, public suffixes and per-table token indexes. open
 * builds the filter and refuses it unless every rule id in the checked token tables lies within
 * the rule records. decide tokenizes the request's lowered address once and finds a candidate
 * block rule. It then looks for an important block, and only after that for an exception. Each
 * search tries a token table, then the table keyed by the page's sites. Compiled expressions are
 * cached per rule id, and hidingOn answers the element-hiding switches for a page.
 */
#include "filters/match/NetworkFilter.h"

#include <re2/re2.h>

#include <algorithm>
#include <vector>

#include "filters/match/AddressTokens.h"
#include "filters/match/RulePattern.h"
#include "filters/match/SiteHash.h"

namespace velvane {

using namespace filter_layout;

TokenTableView tokenTable(const FilterImage& image, Table table) {
    return {image.section<TokenSlot>(tableSection(table, TablePart::Slots)),
            image.section<std::uint64_t>(tableSection(table, TablePart::Bits)),
            image.section<std::uint32_t>(tableSection(table, TablePart::Filed)),
            image.section<std::uint32_t>(tableSection(table, TablePart::AlwaysTried))};
}

namespace {

// 0 passes as well, since 0 & (0 - 1) is 0; 8 & 7 is 0, while 6 & 5 is 4.
bool isPowerOfTwoOrZero(std::size_t size) {
    return (size & (size - 1)) == 0;
}

}  // namespace

bool tokenTableValid(const TokenTableView& table, std::size_t recordCount) {
    if (!isPowerOfTwoOrZero(table.slots.size()) || !isPowerOfTwoOrZero(table.bits.size()))
        return false;
    // Slots with no bits are refused.
    if (!table.slots.empty() && table.bits.empty()) return false;
    for (const TokenSlot& slot : table.slots) {
        // 0 marks an empty slot.
        if (slot.value == 0) continue;
        // With kSingleRule set, the rest of the value is one rule id.
        if (slot.value & kSingleRule) {
            if ((slot.value & ~kSingleRule) >= recordCount) return false;
            continue;
        }
        // Otherwise the value is a 1-based position in filed: filed[value - 1] is the run's
        // length, and the ids follow it. For value 3 and filed[2] = 2, the run is filed[3] and
        // filed[4], and the check asks whether 2 <= size - 3. Testing value > size first keeps
        // filed[value - 1] in range and keeps the subtraction from going below zero.
        if (slot.value > table.filed.size() ||
            table.filed[slot.value - 1] > table.filed.size() - slot.value)
            return false;
        const auto run = table.filed.subspan(slot.value, table.filed[slot.value - 1]);
        if (std::any_of(run.begin(), run.end(),
                        [&](std::uint32_t id) { return id >= recordCount; }))
            return false;
    }
    for (std::uint32_t id : table.alwaysTried)
        if (id >= recordCount) return false;
    return true;
}

NetworkFilter::NetworkFilter(std::shared_ptr<const FilterImage> image)
    : image_(std::move(image)),
      records_{image_->section<PackedRule>(FilterSection::NetworkRules),
               image_->bytes(FilterSection::Strings),
               image_->section<std::uint64_t>(FilterSection::SiteHashes)},
      suffixes_(image_->section<std::uint64_t>(FilterSection::PublicSuffixes)) {
    for (std::uint32_t table = 0; table < kTableCount; ++table)
        tables_[table] = tokenTable(*image_, static_cast<Table>(table));
    const auto stats = image_->section<ImageStats>(FilterSection::Stats);
    // An image without a stats section keeps the default stats.
    if (!stats.empty()) stats_ = stats.front();
}

NetworkFilter::~NetworkFilter() = default;

std::unique_ptr<NetworkFilter> NetworkFilter::open(std::shared_ptr<const FilterImage> image) {
    if (!image) return nullptr;
    std::unique_ptr<NetworkFilter> filter(new NetworkFilter(std::move(image)));
    // A filter whose tables point past its rules is never handed out.
    if (!filter->valid()) return nullptr;
    return filter;
}

bool NetworkFilter::valid() const {
    if (!isPowerOfTwoOrZero(image_->section<std::uint64_t>(FilterSection::PublicSuffixes).size()))
        return false;
    if (!records_.valid()) return false;
    // CosmeticBySite is left out of this check against the network rule count.
    for (std::uint32_t table = 0; table < kTableCount; ++table)
        if (table != static_cast<std::uint32_t>(Table::CosmeticBySite) &&
            !tokenTableValid(tables_[table], records_.rules.size()))
            return false;
    return true;
}

bool NetworkFilter::sitesAllow(const PackedRule& rule, const PageSites& sites) const {
    const RuleRecords::Sites listed = records_.sites(rule);
    // Exclusions are tested first and win: "domain=a.com|~b.a.com" refuses a page on b.a.com,
    // although a.com also matches it.
    for (std::uint64_t site : listed.excluded)
        if (sites.contains(site)) return false;
    // An empty included list means any page that is not excluded.
    if (listed.included.empty()) return true;
    for (std::uint64_t site : listed.included)
        if (sites.contains(site)) return true;
    return false;
}

bool NetworkFilter::regexMatches(std::uint32_t id, std::string_view pattern, bool matchCase,
                                 std::string_view address) const {
    // An expression is compiled once per rule id, even when compiling fails; ok() then stays
    // false, and the rule never matches.
    auto found = regexes_.find(id);
    if (found == regexes_.end()) {
        RE2::Options options;
        options.set_log_errors(false);
        options.set_case_sensitive(matchCase);
        // A hostile expression must not take the process's memory.
        options.set_max_mem(1 << 20);
        found = regexes_
                    .emplace(id, std::make_unique<RE2>(
                                     re2::StringPiece(pattern.data(), pattern.size()), options))
                    .first;
    }
    const RE2& expression = *found->second;
    // PartialMatch finds the expression anywhere in the original-case address; the case rule comes
    // from the options above.
    return expression.ok() &&
           RE2::PartialMatch(re2::StringPiece(address.data(), address.size()), expression);
}

bool NetworkFilter::ruleMatches(std::uint32_t id, const FilterRequest& request) const {
    const PackedRule& rule = records_.rules[id];
    // The cheapest checks come first: the request type's bit and the NoParty flag.
    if ((rule.types & requestTypeBit(request.type())) == 0 || (rule.flags & NoParty)) return false;
    // Plain patterns first: most candidates fail there, before the sites of the request and of
    // its page are worked out. Expressions cost more than the sites, so they come last.
    const std::string_view pattern = records_.pattern(rule);
    const bool matchCase = (rule.flags & MatchCase) != 0;
    if (!(rule.flags & Regex) &&
        !matchesRulePattern(pattern, rule.flags,
                            matchCase ? request.address() : request.lowerAddress(), request.host()))
        return false;
    // Party is checked only after the pattern passes, because it may need the public suffix list.
    if ((rule.flags & ThirdPartyOnly) && !request.thirdParty()) return false;
    if ((rule.flags & FirstPartyOnly) && request.thirdParty()) return false;
    if (rule.sites != 0 && !sitesAllow(rule, request.pageSites())) return false;
    return !(rule.flags & Regex) || regexMatches(id, pattern, matchCase, request.address());
}

std::optional<std::uint32_t> NetworkFilter::firstMatch(const TokenTableView& table,
                                                       std::span<const std::uint64_t> tokens,
                                                       const FilterRequest& request) const {
    std::uint32_t matched = 0;
    // matched holds the last rule tried, which the return below reads as the matching one.
    const auto tryRule = [&](std::uint32_t id) {
        matched = id;
        return ruleMatches(id, request);
    };
    for (std::uint64_t token : tokens)
        if (table.anyFiledUnder(token, tryRule)) return matched;
    // Rules with no token to be filed under are tried for every request, after the token
    // candidates.
    for (std::uint32_t id : table.alwaysTried)
        if (ruleMatches(id, request)) return id;
    return std::nullopt;
}

std::optional<std::uint32_t> NetworkFilter::firstMatchBySite(const TokenTableView& table,
                                                             const FilterRequest& request) const {
    if (table.slots.empty()) return std::nullopt;
    std::uint32_t matched = 0;
    const auto tryRule = [&](std::uint32_t id) {
        matched = id;
        return ruleMatches(id, request);
    };
    // The page's domains need no public suffix list; its entity names only when rules use them.
    bool found = false;
    // forEachDomain cannot be stopped, so found short-circuits: once a rule has matched, later
    // domains test nothing, and matched keeps its id.
    site_hash::forEachDomain(request.pageHost(), [&](std::size_t, std::uint64_t site) {
        found = found || table.anyFiledUnder(site, tryRule);
    });
    if (found) return matched;
    // When the image files no rule under an entity name, the page's site hashes, and the suffix
    // lookup they need, are never worked out.
    if (stats_.filedUnderEntities == 0) return std::nullopt;
    for (std::uint64_t site : request.pageSites().hashes())
        if (table.anyFiledUnder(site, tryRule)) return matched;
    return std::nullopt;
}

std::optional<std::uint32_t> NetworkFilter::firstMatch(Table tokens, Table bySite,
                                                       std::span<const std::uint64_t> addressTokens,
                                                       const FilterRequest& request) const {
    if (auto found = firstMatch(tables_[static_cast<std::size_t>(tokens)], addressTokens, request))
        return found;
    return firstMatchBySite(tables_[static_cast<std::size_t>(bySite)], request);
}

NetworkFilter::Verdict NetworkFilter::decide(const FilterRequest& request) const {
    // The address's tokens once for all tables; a few hundred cover any real address.
    std::uint64_t onStack[256];
    // Addresses with more than 256 tokens spill into more.
    std::vector<std::uint64_t> more;
    std::size_t count = 0;
    address_tokens::forEachToken(request.lowerAddress(), [&](std::uint64_t hash) {
        if (count < std::size(onStack))
            onStack[count++] = hash;
        else
            more.push_back(hash);
    });
    // The stack tokens go in front, so more keeps the address's order of tokens.
    if (!more.empty()) more.insert(more.begin(), onStack, onStack + count);
    // A token the address holds twice tries its rules twice: rarer than sorting them is dear.
    const std::span<const std::uint64_t> tokens =
        more.empty() ? std::span<const std::uint64_t>(onStack, count) : more;

    for (const std::uint64_t token : tokens)
        tables_[static_cast<std::size_t>(Table::Block)].prefetch(token);
    const auto block = firstMatch(Table::Block, Table::BlockBySite, tokens, request);
    // Without a block candidate, the default verdict is returned and nothing else is searched.
    if (!block) return {};
    // An important candidate is final, and no exception can lift it.
    if (records_.rules[*block].flags & Important) return {Decision::Blocked, *block};
    // The first candidate was not important, but another matching block rule may be, and it beats
    // exceptions. With "||ads.com^$important" and "@@||ads.com^", a request to ads.com stays
    // blocked.
    if (const auto important =
            firstMatch(Table::Important, Table::ImportantBySite, tokens, request))
        return {Decision::Blocked, *important};
    // With "||ads.com^" and "@@||ads.com^" alone, the verdict is Excepted, with the exception's
    // id.
    if (const auto exception =
            firstMatch(Table::Exception, Table::ExceptionBySite, tokens, request))
        return {Decision::Excepted, *exception};
    return {Decision::Blocked, *block};
}

NetworkFilter::Hiding NetworkFilter::hidingOn(std::string_view pageAddress) const {
    // The page is asked about as its own Document request, so its own host supplies the page
    // sites.
    FilterRequest page = request(pageAddress, pageAddress, RequestType::Document);
    const TokenTableView& table = tables_[static_cast<std::size_t>(Table::HidingSwitch)];
    Hiding hiding = Hiding::On;
    // Unlike ruleMatches, check looks at neither type nor party, so hiding-switch rules with no
    // request type still apply here.
    const auto check = [&](std::uint32_t id) {
        const PackedRule& rule = records_.rules[id];
        if (rule.sites != 0 && !sitesAllow(rule, page.pageSites())) return;
        const std::string_view pattern = records_.pattern(rule);
        const bool matchCase = (rule.flags & MatchCase) != 0;
        const std::string_view address = matchCase ? page.address() : page.lowerAddress();
        const bool matches = (rule.flags & Regex)
                                 ? regexMatches(id, pattern, matchCase, page.address())
                                 : matchesRulePattern(pattern, rule.flags, address, page.host());
        if (!matches) return;
        // elemhide turns hiding fully off and wins over generichide in either order; hiding never
        // goes back to On.
        if (rule.flags & ElementHidingOff)
            hiding = Hiding::Off;
        else if (hiding == Hiding::On)
            hiding = Hiding::GenericOff;
    };
    address_tokens::forEachToken(page.lowerAddress(), [&](std::uint64_t hash) {
        // Returning false keeps the search going, so every rule filed under every token is
        // checked; a repeated token checks its rules again, which changes nothing.
        table.anyFiledUnder(hash, [&](std::uint32_t id) {
            check(id);
            return false;
        });
    });
    for (std::uint32_t id : table.alwaysTried) check(id);
    return hiding;
}

}  // namespace velvane
