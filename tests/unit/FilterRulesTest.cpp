#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "filters/match/ContentFilterIndex.h"
#include "filters/match/ContentRule.h"
#include "filters/match/PopupRule.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

struct RuleCase {
    const char* entry;
    const char* address;
    bool matches;
};

TEST(PopupRuleTest, MatchesByTheRule) {
    const RuleCase cases[] = {
        {"*", "anything", false},  // a single star matches nothing
        {"*", "", false},
        {"**", "anything", true},  // only empty pieces: nothing to fail
        {"http://ads.example.com", "http://ads.example.com", false},  // no star: equality only
        {"*ads*", "http://host/ads/1.html", true},
        {"*ads*", "http://host/ad/1.html", false},
        {"ABC*", "abcdef", false},  // case-sensitive
        {"ABC*", "ABCdef", true},
        {"abc*", "ab", false},            // address shorter than the first piece
        {"abc*", "xabc", false},          // the first piece starts the address
        {"abc*def", "abcXdefYYY", true},  // the end is not anchored
        {"abc*def", "abcdef", true},
        {"a**b", "aXb", true},  // empty pieces between stars
        {"*b*a", "ab", false},  // pieces in order
        {"a*b*c", "acbc", true},
        {"ab*b", "ab", false},  // pieces do not overlap
        {"*.gif", "x.gifx", true},
    };
    for (const RuleCase& c : cases)
        EXPECT_EQ(matchesPopupRule(c.entry, c.address), c.matches) << c.entry << " / " << c.address;
}

TEST(ContentRuleTest, MatchesByTheRule) {
    const RuleCase cases[] = {
        {"*", "anything", false},
        {"**", "anything", true},
        {"abc", "abc", false},  // no star: the exact set's business
        {"*.gif", "http://host/a.gif", true},
        {"*.gif", "http://host/a.gifx", false},  // the last piece ends the address
        {"*.gif", ".gif", true},
        {"abc*", "abcdef", true},
        {"abc*", "xabc", false},
        {"abc*", "ab", false},
        {"*banner*", "http://host/x/banner/y", true},
        {"abc*def", "abcXdef", true},
        {"abc*def", "abcXdefY", false},
        {"abc*def", "abcdef", true},
        {"ab*b", "ab", false},  // the last piece may not reuse the first's bytes
        {"ab*b", "abb", true},
        {"*a*b", "ba", false},
        {"*a*b", "xaxb", true},
        {"a**b", "aXb", true},
        {"*ad*", "http://host/bad.gif", true},  // a piece inside a longer word
        {"*/ad*", "http://host/ads.gif", true},
        {"ad*.gif*", "ad.gif", true},
    };
    for (const RuleCase& c : cases)
        EXPECT_EQ(matchesContentRule(c.entry, c.address), c.matches)
            << c.entry << " / " << c.address;
}

// Both rules against a regular expression built from the entry: the pieces in order with
// anything between them, the first anchored at the start, the last (content rule only) at the end.
std::string regexFor(const std::string& entry, bool anchorEnd) {
    std::string pattern = "^";
    for (char c : entry) {
        if (c == '*') {
            pattern += ".*";
        } else {
            pattern += '[';
            pattern += c;
            pattern += ']';
        }
    }
    if (anchorEnd) pattern += '$';
    return pattern;
}

std::string randomText(std::mt19937& random, const std::string& alphabet, int maxLength) {
    std::uniform_int_distribution<int> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (int n = length(random); n > 0; --n) text += alphabet[pick(random)];
    return text;
}

TEST(StarRulesTest, AgreeWithRegularExpressionsOnGeneratedCases) {
    std::mt19937 random(20261215);
    for (int round = 0; round < 3000; ++round) {
        const std::string entry = randomText(random, "ab*.*A", 7);
        const std::string address = randomText(random, "ab.A", 9);
        if (entry.find('*') == std::string::npos || entry == "*") continue;
        const bool popup = std::regex_search(address, std::regex(regexFor(entry, false)));
        const bool content = std::regex_search(address, std::regex(regexFor(entry, true)));
        ASSERT_EQ(matchesPopupRule(entry, address), popup) << entry << " / " << address;
        ASSERT_EQ(matchesContentRule(entry, address), content) << entry << " / " << address;
    }
}

TEST(ContentEntryTest, TrimsAndLowercases) {
    EXPECT_EQ(normaliseContentEntry("  \tABC*Def \r\n"), "abc*def");
    EXPECT_EQ(normaliseContentEntry(" \t "), "");
    EXPECT_EQ(lowerAscii("HTTP://Ä.Example/"), "http://Ä.example/");
}

TEST(ContentEntryTest, DecodesOnlyUnreservedEscapes) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/%61ds/%41%2D%2e%5F%7e%30", "/ads/A-._~0"},
        {"/a%2Fb%20c%3F%25", "/a%2Fb%20c%3F%25"},  // reserved, space and "%" itself stay
        {"%2a%2A", "%2a%2A"},                      // never a new star
        {"%6", "%6"},                              // cut short at the end
        {"%%61", "%a"},
        {"%g1%", "%g1%"},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeUnreservedEscapes(c.in), c.out) << c.in;
    EXPECT_EQ(contentMatchForm("HTTP://H/%41Ds/"), "http://h/ads/");
    EXPECT_EQ(normaliseContentEntry(" */%61DS/* "), "*/ads/*");
}

struct IndexCase {
    std::vector<std::string> filter;
    std::vector<std::string> unfilter;
    const char* address;
    bool isAd;
};

TEST(ContentFilterIndexTest, AnswersLikeTheLists) {
    const IndexCase cases[] = {
        {{"  ABC*  "}, {}, "abcdef", true},  // entries trimmed and lowercased
        {{"  HTTP://Ads.Example.com/x.gif "}, {}, "http://ads.example.com/x.gif", true},
        {{"*"}, {}, "http://host/", false},
        {{"*ads*"}, {"*ads*"}, "http://host/ads/1", false},  // the unfilter list wins
        {{"http://host/a"}, {"http://host/a"}, "http://host/a", false},
        {{"*/ads/*"}, {"http://good.example/*"}, "http://good.example/ads/1", false},
        {{"*/ads/*"}, {"http://good.example/*"}, "http://bad.example/ads/1", true},
        // Tokens touching a star are not whole tokens of the address.
        {{"*ad*"}, {}, "http://host/bad.gif", true},
        {{"*/ad*"}, {}, "http://host/adserver/x", true},
        {{"*ad/*"}, {}, "http://host/load/x", true},
        {{"ad*"}, {}, "adserver", true},
        {{"*ad"}, {}, "http://host/load", true},
        {{"*.ad.*"}, {}, "http://x.ad.com/", true},
        {{"*.ad.*"}, {}, "http://x.bad.com/", false},
        {{"*.gif"}, {}, "http://host/a.gif?x", false},
        {{"**"}, {}, "http://host/", true},
        {{"x*", "*y", "*/z/*", "w"}, {}, "q", false},
        {{}, {"*"}, "http://host/", false},
    };
    for (const IndexCase& c : cases) {
        ContentFilterIndex index;
        index.build(c.filter, c.unfilter);
        EXPECT_EQ(index.isAdContent(c.address), c.isAd)
            << (c.filter.empty() ? "" : c.filter.front()) << " / " << c.address;
    }
}

// The literal reading of the lists: every entry trimmed, lowercased and tried in turn.
bool literallyListed(const std::vector<std::string>& entries, const std::string& address) {
    for (const std::string& raw : entries) {
        const std::string entry = normaliseContentEntry(raw);
        if (entry.find('*') == std::string::npos ? entry == address
                                                 : matchesContentRule(entry, address))
            return true;
    }
    return false;
}

std::string generatedEntry(std::mt19937& random) {
    // Few letters, so that entries and addresses share pieces often; blanks and capitals that
    // the build must remove or lower; stars anywhere, doubled at times.
    static const std::vector<std::string> pieces = {"a", "b",  "ab", "ba", ".", "/", "*",
                                                    "*", "**", "A",  "B",  "%", "-", "ad"};
    std::uniform_int_distribution<int> count(0, 6);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> coin(0, 3);
    std::string entry;
    if (coin(random) == 0) entry += "  ";
    for (int n = count(random); n > 0; --n) entry += pieces[pick(random)];
    if (coin(random) == 0) entry += " \t";
    return entry;
}

std::string generatedAddress(std::mt19937& random) {
    static const std::vector<std::string> pieces = {"a", "b", "ab", "ba", ".", "/", "%", "-", "ad"};
    std::uniform_int_distribution<int> count(0, 8);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string address;
    for (int n = count(random); n > 0; --n) address += pieces[pick(random)];
    return address;
}

TEST(ContentFilterIndexTest, AgreesWithALiteralScanOnGeneratedLists) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> filterSize(0, 40);
        std::uniform_int_distribution<int> unfilterSize(0, 6);
        int adAddresses = 0;
        for (int list = 0; list < 100; ++list) {
            std::vector<std::string> filter, unfilter;
            for (int n = filterSize(random); n > 0; --n) filter.push_back(generatedEntry(random));
            for (int n = unfilterSize(random); n > 0; --n)
                unfilter.push_back(generatedEntry(random));
            ContentFilterIndex index;
            index.build(filter, unfilter);
            for (int k = 0; k < 60; ++k) {
                const std::string address = generatedAddress(random);
                const bool expected =
                    literallyListed(filter, address) && !literallyListed(unfilter, address);
                adAddresses += expected;
                ASSERT_EQ(index.isAdContent(address), expected)
                    << "seed " << seed << " list " << list << " address " << address;
            }
        }
        // The generator must make matches common, or the comparison proves little.
        EXPECT_GT(adAddresses, 1000) << "seed " << seed;
    }
}

TEST(ContentFilterIndexTest, RebuildReplacesTheLists) {
    ContentFilterIndex index;
    index.build({"*/ads/*"}, {});
    ASSERT_TRUE(index.isAdContent("http://host/ads/1"));
    index.build({"*.gif"}, {});
    EXPECT_FALSE(index.isAdContent("http://host/ads/1"));
    EXPECT_TRUE(index.isAdContent("http://host/x.gif"));
    ContentFilterIndex moved = std::move(index);
    EXPECT_TRUE(moved.isAdContent("http://host/x.gif"));
}

}  // namespace
}  // namespace velvane
