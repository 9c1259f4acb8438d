// Subscription rules in the common ad-block syntax: parsing, the network decision per rule form
// and option, element hiding per site, and the compiled image refusing damage.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "CompiledRules.h"
#include "filters/match/ElementHiding.h"
#include "filters/match/FilterCompiler.h"
#include "filters/match/FilterImage.h"
#include "filters/match/FilterLineParser.h"
#include "filters/match/NetworkFilter.h"
#include "filters/match/RequestTypeGuess.h"

namespace velvane {
namespace {

// The public-suffix data used by the third-party cases, including the ck wildcard and its www
// exception described below.
constexpr std::string_view kSuffixes = kTestSuffixes;

// Keeps the image alive next to the two readers opened from it; either reader may be null if open
// refuses the image, so tests assert before use.
struct Compiled {
    std::shared_ptr<const FilterImage> image;
    std::unique_ptr<NetworkFilter> network;
    std::unique_ptr<ElementHiding> hiding;
};

// Builds the image with the shared compileRules helper and opens both readers over that one image.
Compiled compile(std::initializer_list<std::string_view> lines) {
    Compiled compiled;
    compiled.image = compileRules(lines);
    compiled.network = NetworkFilter::open(compiled.image);
    compiled.hiding = ElementHiding::open(compiled.image);
    return compiled;
}

using Decision = NetworkFilter::Decision;

// All rules of a case are compiled into one filter; page is the address of the page making the
// request, and an empty page means there is none.
struct RequestCase {
    std::vector<std::string_view> rules;
    std::string_view address;
    std::string_view page;
    RequestType type;
    Decision expected;
};

class NetworkRuleCases : public ::testing::TestWithParam<RequestCase> {};

// Parses each line itself instead of calling compileRules, so a line that does not come out as a
// network rule fails here with the parser's reason.
TEST_P(NetworkRuleCases, DecidesAsTheRulesSay) {
    const RequestCase& c = GetParam();
    FilterCompiler compiler(kSuffixes);
    for (std::string_view line : c.rules) {
        ParsedFilterLine parsed = parseFilterLine(line);
        ASSERT_EQ(parsed.kind, ParsedFilterLine::Kind::Network) << line << ": " << parsed.reason;
        compiler.add(parsed.network);
    }
    // compile() yields the image as 64-bit words; fromWords checks them and open builds the
    // matcher over the result.
    auto filter = NetworkFilter::open(FilterImage::fromWords(compiler.compile()));
    ASSERT_TRUE(filter);
    const auto verdict = filter->decide(filter->request(c.address, c.page, c.type));
    // Only the first rule is printed, which names the case in the failure message.
    EXPECT_EQ(verdict.decision, c.expected) << c.rules.front() << " on " << c.address;
}

// The page's host is news.example.com, so its registrable site is example.com; a request to
// img.example.com from it is first-party and $third-party does not apply.
constexpr std::string_view kPage = "https://news.example.com/today.html";

// Notes on the cases: || anchors at the start of the host, so ads.net in a query string does not
// match; | anchors at the very start of the address, scheme included; - and . are not separators,
// so /ad^ misses ad-1 and ad.png; x.b.co.uk and y.b.co.uk share the site b.co.uk because co.uk is
// a suffix; without a page $third-party matches nothing; an $image exception does not cover a
// script request, and a $generichide exception leaves network blocking alone.
INSTANTIATE_TEST_SUITE_P(
    FormsAndOptions, NetworkRuleCases,
    ::testing::Values(
        // Host anchors: the host or any domain below it, never a longer name.
        RequestCase{
            {"||ads.net^"}, "https://ads.net/x.js", kPage, RequestType::Script, Decision::Blocked},
        RequestCase{{"||ads.net^"},
                    "https://cdn.ads.net/x.js",
                    kPage,
                    RequestType::Script,
                    Decision::Blocked},
        RequestCase{{"||ads.net^"},
                    "https://badads.net/x.js",
                    kPage,
                    RequestType::Script,
                    Decision::NoMatch},
        RequestCase{{"||ads.net^"},
                    "https://ads.network/x.js",
                    kPage,
                    RequestType::Script,
                    Decision::NoMatch},
        RequestCase{
            {"||ads.net^"}, "https://ads.net", kPage, RequestType::Script, Decision::Blocked},
        RequestCase{{"||ads.net/banner"},
                    "https://x.com/?u=ads.net/banner",
                    kPage,
                    RequestType::Image,
                    Decision::NoMatch},
        // Separators: anything but letters, digits and _-.% ; or the end.
        RequestCase{
            {"/ad^"}, "https://x.com/ad?id=1", kPage, RequestType::Image, Decision::Blocked},
        RequestCase{{"/ad^"}, "https://x.com/ad", kPage, RequestType::Image, Decision::Blocked},
        RequestCase{{"/ad^"}, "https://x.com/ad-1", kPage, RequestType::Image, Decision::NoMatch},
        RequestCase{{"/ad^"}, "https://x.com/ad.png", kPage, RequestType::Image, Decision::NoMatch},
        // Start and end anchors, wildcards and plain substrings.
        RequestCase{{"|https://x.com/a"},
                    "https://x.com/abc",
                    kPage,
                    RequestType::Image,
                    Decision::Blocked},
        RequestCase{
            {"|x.com/a"}, "https://x.com/abc", kPage, RequestType::Image, Decision::NoMatch},
        RequestCase{
            {".swf|"}, "https://x.com/movie.swf", kPage, RequestType::Object, Decision::Blocked},
        RequestCase{
            {".swf|"}, "https://x.com/movie.swf?x", kPage, RequestType::Object, Decision::NoMatch},
        RequestCase{{"/banner/*/img^"},
                    "https://x.com/banner/12/img?x",
                    kPage,
                    RequestType::Image,
                    Decision::Blocked},
        RequestCase{{"/banner/*/img^"},
                    "https://x.com/banner/img",
                    kPage,
                    RequestType::Image,
                    Decision::NoMatch},
        RequestCase{{"-advert-"},
                    "https://x.com/big-ADVERT-top.gif",
                    kPage,
                    RequestType::Image,
                    Decision::Blocked},
        RequestCase{{"/Advert/$match-case"},
                    "https://x.com/advert/1.gif",
                    kPage,
                    RequestType::Image,
                    Decision::NoMatch},
        RequestCase{{"/Advert/$match-case"},
                    "https://x.com/Advert/1.gif",
                    kPage,
                    RequestType::Image,
                    Decision::Blocked},
        // Regular expressions, case-insensitive unless the rule matches case.
        RequestCase{{"/banner\\d+\\.gif/"},
                    "https://x.com/BANNER42.gif",
                    kPage,
                    RequestType::Image,
                    Decision::Blocked},
        RequestCase{{"/banner\\D+\\.gif/"},
                    "https://x.com/banner42.gif",
                    kPage,
                    RequestType::Image,
                    Decision::NoMatch},
        // Types: listed, excluded, and document only when named.
        RequestCase{{"||t.net^$script"},
                    "https://t.net/a.gif",
                    kPage,
                    RequestType::Image,
                    Decision::NoMatch},
        RequestCase{{"||t.net^$script,image"},
                    "https://t.net/a.gif",
                    kPage,
                    RequestType::Image,
                    Decision::Blocked},
        RequestCase{{"||t.net^$~image"},
                    "https://t.net/a.gif",
                    kPage,
                    RequestType::Image,
                    Decision::NoMatch},
        RequestCase{{"||t.net^$~image"},
                    "https://t.net/a.js",
                    kPage,
                    RequestType::Script,
                    Decision::Blocked},
        RequestCase{
            {"||t.net^$popup"}, "https://t.net/", kPage, RequestType::Script, Decision::NoMatch},
        RequestCase{
            {"||t.net^$popup"}, "https://t.net/", kPage, RequestType::Popup, Decision::Blocked},
        RequestCase{{"||t.net^"}, "https://t.net/", kPage, RequestType::Popup, Decision::NoMatch},
        // Third party by registrable site, with the public suffix list.
        RequestCase{{"||t.net^$third-party"},
                    "https://t.net/a.js",
                    "https://t.net/",
                    RequestType::Script,
                    Decision::NoMatch},
        RequestCase{{"||t.net^$third-party"},
                    "https://t.net/a.js",
                    kPage,
                    RequestType::Script,
                    Decision::Blocked},
        RequestCase{{"/a.js$third-party"},
                    "https://img.example.com/a.js",
                    kPage,
                    RequestType::Script,
                    Decision::NoMatch},
        RequestCase{{"/a.js$third-party"},
                    "https://b.co.uk/a.js",
                    "https://a.co.uk/",
                    RequestType::Script,
                    Decision::Blocked},
        RequestCase{{"/a.js$third-party"},
                    "https://x.b.co.uk/a.js",
                    "https://y.b.co.uk/",
                    RequestType::Script,
                    Decision::NoMatch},
        // "*.ck" makes every name below "ck" a suffix, "!www.ck" takes one back.
        RequestCase{{"/a.js$third-party"},
                    "https://a.b.ck/a.js",
                    "https://c.b.ck/",
                    RequestType::Script,
                    Decision::Blocked},
        RequestCase{{"/a.js$third-party"},
                    "https://a.www.ck/a.js",
                    "https://b.www.ck/",
                    RequestType::Script,
                    Decision::NoMatch},
        RequestCase{{"/a.js$~third-party"},
                    "https://b.co.uk/a.js",
                    "https://a.co.uk/",
                    RequestType::Script,
                    Decision::NoMatch},
        RequestCase{{"/a.js$third-party"},
                    "https://t.net/a.js",
                    "",
                    RequestType::Script,
                    Decision::NoMatch},
        // Sites of the page, with exclusions and entity names.
        RequestCase{{"/ad.js$domain=example.com|~news.example.com"},
                    "https://t.net/ad.js",
                    "https://www.example.com/",
                    RequestType::Script,
                    Decision::Blocked},
        RequestCase{{"/ad.js$domain=example.com|~news.example.com"},
                    "https://t.net/ad.js",
                    kPage,
                    RequestType::Script,
                    Decision::NoMatch},
        RequestCase{{"/ad.js$domain=other.org"},
                    "https://t.net/ad.js",
                    kPage,
                    RequestType::Script,
                    Decision::NoMatch},
        RequestCase{{"/ad.js$domain=~other.org"},
                    "https://t.net/ad.js",
                    kPage,
                    RequestType::Script,
                    Decision::Blocked},
        RequestCase{{"/ad.js$domain=example.*"},
                    "https://t.net/ad.js",
                    "https://www.example.co.uk/",
                    RequestType::Script,
                    Decision::Blocked},
        // Exceptions beat blocks; important blocks beat exceptions.
        RequestCase{{"||t.net^", "@@||t.net/ok/"},
                    "https://t.net/ok/a.js",
                    kPage,
                    RequestType::Script,
                    Decision::Excepted},
        RequestCase{{"||t.net^", "@@||t.net/ok/"},
                    "https://t.net/no/a.js",
                    kPage,
                    RequestType::Script,
                    Decision::Blocked},
        RequestCase{{"||t.net^$important", "@@||t.net/ok/"},
                    "https://t.net/ok/a.js",
                    kPage,
                    RequestType::Script,
                    Decision::Blocked},
        RequestCase{{"||t.net^", "@@||t.net^$image"},
                    "https://t.net/a.js",
                    kPage,
                    RequestType::Script,
                    Decision::Blocked},
        RequestCase{{"||t.net^", "@@||t.net^$generichide"},
                    "https://t.net/a.js",
                    kPage,
                    RequestType::Script,
                    Decision::Blocked}));

// Comments, headers and blank lines are Ignored; options and selector forms the program does not
// apply are Unsupported, including selectors with an open quote, an unclosed comment or braces
// that would add another rule; a # inside a network address or inside a quoted attribute value
// does not make the line cosmetic.
TEST(FilterLineParserTest, SkipsWhatItDoesNotApplyAndSaysWhy) {
    struct Case {
        std::string_view line;
        ParsedFilterLine::Kind kind;
    };
    using Kind = ParsedFilterLine::Kind;
    for (const Case& c : std::vector<Case>{
             {"! Title: a list", Kind::Ignored},
             {"[Adblock Plus 2.0]", Kind::Ignored},
             {"", Kind::Ignored},
             {"||a.com^$redirect=noop.js", Kind::Network},  // blocks with an empty answer
             {"||a.com^$redirect-rule=noop.js", Kind::Unsupported},
             {"||a.com^$csp=script-src 'none'", Kind::Unsupported},
             {"||a.com^$removeparam=utm", Kind::Unsupported},
             {"||a.com^$elemhide", Kind::Unsupported},  // only exceptions switch hiding off
             {"example.com#?#div:-abp-has(.ad)", Kind::Unsupported},
             {"example.com##+js(nobab)", Kind::Unsupported},
             {"##div:has-text(Sponsored)", Kind::Unsupported},
             {"##a{}body{display:none}", Kind::Unsupported},
             {"##div[title=\"x]", Kind::Unsupported},
             {"##.ad /* x", Kind::Unsupported},
             {"##.banner", Kind::Cosmetic},
             {"example.com,~shop.example.com##.sidebar-ad", Kind::Cosmetic},
             {"example.com#@#.banner", Kind::Cosmetic},
             {"##a[href*=\"#ad\"]", Kind::Cosmetic},
             {"||a.com/#!/ad", Kind::Network},
             {"@@||a.com^$elemhide", Kind::Network},
         }) {
        // Only the kind is checked here; the reason text is not compared.
        EXPECT_EQ(parseFilterLine(c.line).kind, c.kind) << c.line;
    }
}

// A generic selector with an exception on one site leaves the generic sheet and is added to site
// sheets instead, as .sponsor is; a generic exception with no site (#@#) removes the selector
// everywhere.
TEST(ElementHidingTest, GenericSheetAndSiteRulesWithExceptions) {
    const Compiled compiled = compile({
        "##.banner",
        "##.sponsor",
        "shop.example.com#@#.sponsor",  // generic, excepted on one site
        "example.com##.sidebar-ad",
        "example.com,~shop.example.com##.top-ad",
        "~example.com##.wide-ad",
        "news.example.com#@#.sidebar-ad",
        "#@#.everywhere-excepted",
        "##.everywhere-excepted",
    });
    ASSERT_TRUE(compiled.hiding);
    // The result is a view into the hiding reader, valid while compiled lives.
    const std::string_view generic = compiled.hiding->genericStyleSheet();
    EXPECT_NE(generic.find(".banner{display:none!important}"), std::string::npos);
    EXPECT_EQ(generic.find(".sponsor"), std::string::npos);
    EXPECT_EQ(generic.find(".everywhere-excepted"), std::string::npos);

    struct Case {
        std::string_view host;
        std::vector<std::string_view> hidden;
        std::vector<std::string_view> shown;
    };
    // Site lists cover subdomains: ~shop.example.com removes .top-ad there, ~example.com removes
    // .wide-ad from every example.com host, and other.org gets .wide-ad plus .sponsor moved out of
    // the generic sheet.
    for (const Case& c : std::vector<Case>{
             {"www.example.com", {".sponsor{", ".sidebar-ad{", ".top-ad{"}, {".wide-ad"}},
             {"shop.example.com", {".sidebar-ad{"}, {".sponsor", ".top-ad", ".wide-ad"}},
             {"news.example.com", {".sponsor{", ".top-ad{"}, {".sidebar-ad", ".wide-ad"}},
             {"other.org", {".sponsor{", ".wide-ad{"}, {".sidebar-ad", ".top-ad"}},
         }) {
        const std::string sheet = compiled.hiding->siteStyleSheet(c.host, true);
        for (std::string_view selector : c.hidden)
            EXPECT_NE(sheet.find(selector), std::string::npos) << c.host << " " << selector;
        for (std::string_view selector : c.shown)
            EXPECT_EQ(sheet.find(selector), std::string::npos) << c.host << " " << selector;
    }
    // With false the same host gets no .sponsor, so the second argument decides whether generic
    // selectors moved out of the shared sheet are added.
    EXPECT_EQ(compiled.hiding->siteStyleSheet("other.org", false).find(".sponsor"),
              std::string::npos);
}

TEST(ElementHidingTest, PageExceptionsSwitchHidingOff) {
    const Compiled compiled =
        compile({"##.banner", "@@||forum.org^$generichide", "@@||bank.org^$elemhide"});
    ASSERT_TRUE(compiled.network);
    using Hiding = NetworkFilter::Hiding;
    EXPECT_EQ(compiled.network->hidingOn("https://www.forum.org/t/1"), Hiding::GenericOff);
    EXPECT_EQ(compiled.network->hidingOn("https://bank.org/"), Hiding::Off);
    EXPECT_EQ(compiled.network->hidingOn("https://news.org/"), Hiding::On);
}

// The image is checked on load, so damage or truncation gives null instead of a matcher, and a
// file copy answers as the in-memory words do.
TEST(FilterImageTest, RefusesDamageAndKeepsAnswersThroughAFile) {
    FilterCompiler compiler(kSuffixes);
    compiler.add(parseFilterLine("||ads.net^$third-party").network);
    const std::vector<std::uint64_t> words = compiler.compile();
    ASSERT_TRUE(FilterImage::fromWords(words));

    // Any flipped byte, a cut end or another version is refused.
    for (std::size_t at :
         {std::size_t{3}, std::size_t{12}, words.size() * 4, words.size() * 8 - 1}) {
        // The image is words.size() * 8 bytes long, so the offsets are two early bytes, the middle
        // byte and the last byte.
        std::vector<std::uint64_t> damaged = words;
        // XOR with 0x20 flips a single bit of that byte.
        reinterpret_cast<unsigned char*>(damaged.data())[at] ^= 0x20;
        EXPECT_FALSE(FilterImage::fromWords(damaged)) << "byte " << at;
    }
    // Drops the last word, as a cut-off file would.
    std::vector<std::uint64_t> cut(words.begin(), words.end() - 1);
    EXPECT_FALSE(FilterImage::fromWords(cut));
    EXPECT_FALSE(FilterImage::fromWords({}));

    const std::string path = ::testing::TempDir() + "velvane-filter-image.bin";
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(file);
        // Writes the words raw, eight bytes each in memory order, so the file has the layout
        // fromWords saw.
        std::fwrite(words.data(), 8, words.size(), file);
        std::fclose(file);
    }
    // x.ads.net is below ads.net and its site differs from a.org's, so the $third-party rule
    // blocks.
    auto filter = NetworkFilter::open(FilterImage::fromFile(path));
    ASSERT_TRUE(filter);
    EXPECT_EQ(
        filter->decide(filter->request("https://x.ads.net/a", "https://a.org/", RequestType::Image))
            .decision,
        Decision::Blocked);
    std::remove(path.c_str());
    // Once the file is gone fromFile gives nothing to open.
    EXPECT_FALSE(FilterImage::fromFile(path));
}

TEST(RequestTypeGuessTest, InfersWhatTheEngineDoesNotSay) {
    struct Case {
        RequestTraits traits;
        RequestType expected;
    };
    constexpr std::string_view kAny = "*/*";
    for (const Case& c : std::vector<Case>{
             {{"https://a.example/", "text/html,application/xhtml+xml", true},
              RequestType::Document},
             {{"https://b.example/frame", "text/html,application/xhtml+xml"},
              RequestType::Subdocument},
             {{"https://b.example/x", "image/webp,image/png,image/*;q=0.8"}, RequestType::Image},
             {{"https://b.example/s", "text/css,*/*;q=0.1"}, RequestType::Stylesheet},
             {{"https://b.example/app.min.js?v=3", kAny}, RequestType::Script},
             {{"https://b.example/f.woff2", kAny}, RequestType::Font},
             {{"https://b.example/v/clip.mp4", kAny}, RequestType::Media},
             {{"https://b.example/api/items?page=2", kAny}, RequestType::XmlHttpRequest},
             {{"https://b.example/data.json", kAny}, RequestType::XmlHttpRequest},
             {{"https://b.example/beacon", kAny, false, true}, RequestType::Ping},
             {{"wss://b.example/socket", ""}, RequestType::WebSocket},
             {{"https://b.example/dir.v2/file", kAny}, RequestType::Other},
         }) {
        EXPECT_EQ(guessRequestType(c.traits), c.expected) << c.traits.lowerAddress;
    }
}

}  // namespace
}  // namespace velvane
