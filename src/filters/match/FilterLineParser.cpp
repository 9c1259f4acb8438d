/*
 * Turns one line of a filter list into an ignored line, a network rule, an element-hiding rule or
 * an Unsupported result that carries a reason. parseFilterLine drops comments and headers, then
 * looks for an element-hiding separator at each "#" in turn. The first hit goes to parseCosmetic,
 * and a line with none goes to parseNetwork. Network lines lose their "@@" first, then the options
 * after the last "$" not followed by "/", then the anchors and wildcards around the pattern. Site
 * lists in both forms go through readSites, and any refusal returns Unsupported instead of a
 * partly filled rule.
 */
#include "filters/match/FilterLineParser.h"

#include <array>

#include "text/TextFunctions.h"

namespace velvane {
namespace {

// Only kind and reason are set; the rule fields keep their defaults.
ParsedFilterLine unsupported(std::string reason) {
    ParsedFilterLine line;
    line.kind = ParsedFilterLine::Kind::Unsupported;
    line.reason = std::move(reason);
    return line;
}

// Splits "a.com|~b.com" (network options) or "a.com,~b.com" (element hiding) into sites and
// excluded sites, lowercased. An empty name makes the list unusable.
bool readSites(std::string_view text, char delimiter, std::vector<std::string>& sites,
               std::vector<std::string>& excluded) {
    std::size_t begin = 0;
    // The loop also runs when begin equals the size, so a trailing delimiter yields one more,
    // empty piece and fails. "a.com|" and an empty text both give false, while "a.com,~B.com"
    // gives sites {"a.com"} and excluded {"b.com"}.
    while (begin <= text.size()) {
        std::size_t end = text.find(delimiter, begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view site = trimmedView(text.substr(begin, end - begin));
        const bool negated = !site.empty() && site.front() == '~';
        if (negated) site.remove_prefix(1);
        // A lone "~" is empty once stripped and fails here too, and a space or "/" refuses the
        // piece. Pieces read before a failure stay in the vectors.
        if (site.empty() || site.find_first_of(" /") != std::string_view::npos) return false;
        (negated ? excluded : sites).push_back(lowerAscii(site));
        begin = end + 1;
    }
    return true;
}

// The element-hiding separators, tried in this order at each "#".
struct CosmeticMarker {
    std::string_view text;
    bool exception;
    bool applied;  // false: procedural, scriptlet or style-injecting forms, skipped
};
// Each marker differs from every other in its second or third character, so at most one of them
// can match at a given "#".
constexpr std::array<CosmeticMarker, 9> kCosmeticMarkers = {{
    {"#@?#", true, false},
    {"#@$#", true, false},
    {"#@%#", true, false},
    {"#@#", true, true},
    {"#?#", false, false},
    {"#$#", false, false},
    {"#%#", false, false},
    {"##", false, true},
    {"#+js", false, false},
}};

// Operators of procedural selectors, which no style sheet understands.
constexpr std::array<std::string_view, 14> kProceduralOperators = {
    ":-abp-",         ":has-text(",     ":contains(",        ":xpath(",
    ":upward(",       ":remove(",       ":style(",           ":matches-css",
    ":matches-attr(", ":matches-path(", ":min-text-length(", ":watch-attr(",
    ":others(",       ":if(",
};

// A selector is put into a style sheet as "selector { display: none !important }": it must not be
// able to close that rule, open a comment or leave a string or bracket open.
bool isSafeSelector(std::string_view selector) {
    if (selector.empty() || selector.find_first_of("{}\\") != std::string_view::npos ||
        selector.find("/*") != std::string_view::npos || selector.front() == '@')
        return false;
    char quote = 0;
    int brackets = 0;
    int parentheses = 0;
    for (char c : selector) {
        // Control bytes, newlines among them, are refused wherever they appear, even inside
        // quotes.
        if (static_cast<unsigned char>(c) < 0x20) return false;
        // Inside a string only the matching quote counts. "a[title=']']" balances because the "]"
        // within quotes is skipped, and the bracket count goes 1, then 0.
        if (quote != 0) {
            if (c == quote) quote = 0;
            continue;
        }
        switch (c) {
            case '"':
            case '\'':
                quote = c;
                break;
            case '[':
                ++brackets;
                break;
            case ']':
                // A closer before its opener fails at once, so "a][" is refused even though its
                // counts end at zero.
                if (--brackets < 0) return false;
                break;
            case '(':
                ++parentheses;
                break;
            case ')':
                if (--parentheses < 0) return false;
                break;
            default:
                break;
        }
    }
    return quote == 0 && brackets == 0 && parentheses == 0;
}

ParsedFilterLine parseCosmetic(std::string_view line, std::size_t at,
                               const CosmeticMarker& marker) {
    // The reason names the separator, e.g. "#$# rule", so the listed reason shows which form was
    // met.
    if (!marker.applied) return unsupported(std::string(marker.text) + " rule");
    ParsedFilterLine parsed;
    CosmeticRule& rule = parsed.cosmetic;
    rule.exception = marker.exception;
    // Everything before the separator is the site list; an empty one is allowed and leaves both
    // lists empty.
    const std::string_view sites = line.substr(0, at);
    const std::string_view selector = trimmedView(line.substr(at + marker.text.size()));
    if (!sites.empty() && !readSites(sites, ',', rule.domains, rule.notDomains))
        return unsupported("site list");
    // "##+js(...)" matches the plain "##" marker, so scriptlets written that way are caught here,
    // as are "^" markup rules.
    if (selector.starts_with("+js") || selector.starts_with("^"))
        return unsupported("scriptlet or markup rule");
    // The operators are searched anywhere in the text, so one inside a quoted attribute value also
    // refuses the rule.
    for (std::string_view op : kProceduralOperators)
        if (selector.find(op) != std::string_view::npos) return unsupported("procedural selector");
    // This also refuses an empty selector, as in "example.com##".
    if (!isSafeSelector(selector)) return unsupported("selector");
    rule.selector = std::string(selector);
    parsed.kind = ParsedFilterLine::Kind::Cosmetic;
    return parsed;
}

// The options of a network rule; false with the reason when one is not applied.
bool readOptions(std::string_view options, NetworkRule& rule, std::string& reason) {
    // Types named without "~" go into included and those with "~" go into excluded. Both party
    // flags start true, and each party option clears one of them. So "3p" leaves only third party,
    // "~3p" leaves only first party, and "3p,1p" clears both, which ends as
    // PartyRequirement::Never.
    RequestTypeMask included = 0;
    RequestTypeMask excluded = 0;
    bool firstParty = true;
    bool thirdParty = true;
    // Stays true while only the hiding switches, sites, "important" and "match-case" are seen; any
    // party, type or redirect option clears it.
    bool onlyHidingSwitches = true;
    std::size_t begin = 0;
    while (begin <= options.size()) {
        std::size_t end = options.find(',', begin);
        if (end == std::string_view::npos) end = options.size();
        std::string_view option = trimmedView(options.substr(begin, end - begin));
        // begin advances before the option is examined, so each branch below can simply continue.
        begin = end + 1;
        std::string_view value;
        // The value is what follows the first "=", e.g. "a.com|~b.com" for "domain=a.com|~b.com";
        // an option without "=" keeps an empty value.
        if (const std::size_t equals = option.find('='); equals != std::string_view::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        const bool negated = option.starts_with('~');
        if (negated) option.remove_prefix(1);
        const std::string name = lowerAscii(option);
        // "~domain" is refused here, and so is "domain" with no value, because readSites refuses
        // an empty list.
        if (name == "domain" || name == "from") {
            if (negated || !readSites(value, '|', rule.domains, rule.notDomains)) {
                reason = "domain";
                return false;
            }
            continue;
        }
        if (name == "third-party" || name == "3p") {
            (negated ? thirdParty : firstParty) = false;
            onlyHidingSwitches = false;
            continue;
        }
        if (name == "first-party" || name == "1p") {
            (negated ? firstParty : thirdParty) = false;
            onlyHidingSwitches = false;
            continue;
        }
        // These four switches are taken only bare, so "important=1" or "~important" falls through
        // to the reason below.
        if (!negated && value.empty()) {
            if (name == "important") {
                rule.important = true;
                continue;
            }
            if (name == "match-case") {
                rule.matchCase = true;
                continue;
            }
            if (name == "elemhide" || name == "ehide") {
                rule.elementHidingOff = true;
                continue;
            }
            if (name == "generichide" || name == "ghide") {
                rule.genericHidingOff = true;
                continue;
            }
        }
        // A redirect blocks too: a blocked request gets an empty answer of its own type, the
        // neutral resource such rules ask for.
        if (name == "redirect" && !negated && !value.empty()) {
            // The redirect target is not stored; the rule keeps its other options.
            onlyHidingSwitches = false;
            continue;
        }
        // A type name counts only without a value; "~image" adds the image bit to excluded.
        if (value.empty()) {
            if (const auto type = requestTypeNamed(name)) {
                (negated ? excluded : included) |= requestTypeBit(*type);
                onlyHidingSwitches = false;
                continue;
            }
        }
        // The reason is the lowercased name with its "~", e.g. "csp" for "csp=..." or
        // "~match-case".
        reason = std::string(negated ? "~" : "") + name;
        return false;
    }
    // The hiding switches are taken only on exceptions such as "@@||a.com^$elemhide". This relies
    // on parseNetwork setting rule.exception before it reads the options.
    if ((rule.elementHidingOff || rule.genericHidingOff) && !rule.exception) {
        reason = rule.elementHidingOff ? "elemhide" : "generichide";
        return false;
    }
    // A rule that asks only for the hiding switches gets no request type, so it applies to no
    // request.
    if ((rule.elementHidingOff || rule.genericHidingOff) && onlyHidingSwitches) {
        rule.types = 0;
    } else if (included != 0) {
        rule.types = included & ~excluded;
    } else {
        // With only exclusions, e.g. "~image", the rule covers every loaded type except images.
        rule.types = kAnyLoadedType & ~excluded;
    }
    if (firstParty && thirdParty)
        rule.party = PartyRequirement::Any;
    else if (firstParty)
        rule.party = PartyRequirement::FirstParty;
    else if (thirdParty)
        rule.party = PartyRequirement::ThirdParty;
    else
        rule.party = PartyRequirement::Never;
    return true;
}

// The "$" that starts the options: the last one not followed by "/" (a regular expression's end
// anchor is "$/").
std::size_t optionsStart(std::string_view body) {
    // For "/ads$/$script" the last "$" is followed by "s" and starts the options. For "/ads$/" the
    // only "$" is followed by "/", so there are no options. A "$" at the very end also counts and
    // leaves an empty option list.
    std::size_t at = body.rfind('$');
    while (at != std::string_view::npos) {
        if (at + 1 >= body.size() || body[at + 1] != '/') return at;
        // Stops before rfind would be asked for a position below zero.
        if (at == 0) break;
        at = body.rfind('$', at - 1);
    }
    return std::string_view::npos;
}

ParsedFilterLine parseNetwork(std::string_view line) {
    ParsedFilterLine parsed;
    NetworkRule& rule = parsed.network;
    std::string_view body = line;
    // The exception flag must be set before readOptions, which checks it for the hiding switches.
    if (body.starts_with("@@")) {
        rule.exception = true;
        body.remove_prefix(2);
    }
    // The options come off before the test for a regular expression, so "/ads/$script" still ends
    // in "/".
    if (const std::size_t dollar = optionsStart(body); dollar != std::string_view::npos) {
        std::string reason;
        if (!readOptions(body.substr(dollar + 1), rule, reason))
            return unsupported("option " + reason);
        body = body.substr(0, dollar);
    }
    // A lone "/" has size one and is not taken as an expression.
    if (body.size() >= 2 && body.front() == '/' && body.back() == '/') {
        rule.regex = true;
        // Kept as written: lowercasing would change escapes such as \D; the expression
        // ignores case unless the rule matches case.
        rule.pattern = std::string(body.substr(1, body.size() - 2));
        parsed.kind = ParsedFilterLine::Kind::Network;
        return parsed;
    }
    // "||" is tested before "|" because it also begins with "|".
    if (body.starts_with("||")) {
        rule.hostAnchor = true;
        body.remove_prefix(2);
    } else if (body.starts_with('|')) {
        rule.startAnchor = true;
        body.remove_prefix(1);
    }
    if (body.ends_with('|')) {
        rule.endAnchor = true;
        body.remove_suffix(1);
    }
    // A "*" at either end asks for nothing, and takes its anchor with it.
    while (body.starts_with('*')) {
        body.remove_prefix(1);
        rule.hostAnchor = rule.startAnchor = false;
    }
    while (body.ends_with('*')) {
        body.remove_suffix(1);
        rule.endAnchor = false;
    }
    // match-case was read with the options above, so the choice is known here. A lowercased
    // pattern pairs with the lowered address that the filter matches against.
    rule.pattern = rule.matchCase ? std::string(body) : lowerAscii(body);
    parsed.kind = ParsedFilterLine::Kind::Network;
    return parsed;
}

}  // namespace

ParsedFilterLine parseFilterLine(std::string_view raw) {
    const std::string_view line = trimmedView(raw);
    // "[" starts the list's header. "#" counts as a comment only alone or before a space, so
    // "##.ad" still reaches the loop below.
    if (line.empty() || line.front() == '!' || line.front() == '[' ||
        (line.front() == '#' && (line.size() == 1 || line[1] == ' ')))
        return {};
    // The first "#" that starts a separator splits sites from selector; a selector may hold
    // another one inside quotes.
    for (std::size_t at = line.find('#'); at != std::string_view::npos;
         at = line.find('#', at + 1)) {
        // In "||a.com/#top" the "#" starts no marker, so the line is read as a network rule.
        for (const CosmeticMarker& marker : kCosmeticMarkers)
            if (line.substr(at).starts_with(marker.text)) return parseCosmetic(line, at, marker);
    }
    return parseNetwork(line);
}

}  // namespace velvane
