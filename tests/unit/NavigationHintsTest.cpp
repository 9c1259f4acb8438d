/*
 * Checks NavigationHints, a store of announced navigations that a later navigation claims with
 * take(url, nowMs). The tests cover which announced address matches which navigated one for each
 * hint kind, and that a hint is handed out once. They also check that a repeat announcement for
 * the same address replaces the earlier one, and that hints expire after kLifetimeMs or are
 * evicted oldest first beyond kCapacity.
 */
#include "engine/NavigationHints.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velvane {
namespace {

// Builds a hint that is not top level; timeMs defaults to 0 and target to empty, which the
// matching cases rely on since they call take at time 0.
NavigationHint hint(NavigationHint::Kind kind, const std::string& url, std::uint64_t timeMs = 0,
                    const std::string& target = {}) {
    return {.kind = kind, .url = url, .topLevel = false, .targetFrame = target, .timeMs = timeMs};
}

TEST(NavigationHintsTest, AHintAnnouncesTheNavigationItNames) {
    using Kind = NavigationHint::Kind;
    struct Case {
        const char* name;
        NavigationHint::Kind kind;
        std::string announced;
        std::string navigated;
        bool matches;
    };
    // A form's hint matches on the address without its query, since a GET submission replaces the
    // query with its fields, while a link's query must agree exactly.
    const Case cases[] = {
        {"same address", Kind::Link, "http://a.test/p", "http://a.test/p", true},
        {"the engine dropped an empty fragment", Kind::Link, "http://a.test/p#", "http://a.test/p",
         true},
        {"a link's query counts", Kind::Link, "http://a.test/p", "http://a.test/p?q=1", false},
        {"a GET form adds its fields", Kind::Form, "http://a.test/p?old=1", "http://a.test/p?q=1",
         true},
        {"a form elsewhere", Kind::Form, "http://a.test/p", "http://a.test/other?q=1", false},
        {"a frame", Kind::Frame, "http://a.test/f", "http://a.test/f", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store per case, so an earlier take cannot affect the next case.
        NavigationHints hints;
        hints.add(hint(c.kind, c.announced));
        EXPECT_EQ(hints.take(c.navigated, 0).has_value(), c.matches);
    }
}

TEST(NavigationHintsTest, EachHintIsTakenOnceAndTheNewestWordStands) {
    NavigationHints hints;
    hints.add(hint(NavigationHint::Kind::Link, "http://a.test/", 0, "old"));
    // Same address as the first hint, so it replaces that hint rather than adding a second entry.
    hints.add(hint(NavigationHint::Kind::Link, "http://a.test/", 10, "new"));
    EXPECT_EQ(hints.size(), 1u);
    std::optional<NavigationHint> taken = hints.take("http://a.test/", 20);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->targetFrame, "new");
    // The first take removed the hint, so a second navigation to the same address finds nothing.
    EXPECT_FALSE(hints.take("http://a.test/", 20).has_value());
}

TEST(NavigationHintsTest, HintsNeverFollowedAreForgotten) {
    NavigationHints hints;
    hints.add(hint(NavigationHint::Kind::Link, "http://old.test/", 0));
    hints.add(hint(NavigationHint::Kind::Link, "http://kept.test/", 1000));
    // Added at 0, this hint is one millisecond past its lifetime at kLifetimeMs + 1; the one added
    // at 1000 is still 999 ms short of it.
    EXPECT_FALSE(hints.take("http://old.test/", NavigationHints::kLifetimeMs + 1).has_value());
    EXPECT_TRUE(hints.take("http://kept.test/", NavigationHints::kLifetimeMs + 1).has_value());

    // kCapacity + 1 distinct addresses, all stamped 5000, so exactly one must be evicted and
    // expiry cannot be the reason.
    for (std::size_t i = 0; i <= NavigationHints::kCapacity; ++i)
        hints.add(hint(NavigationHint::Kind::Frame, "http://f.test/" + std::to_string(i), 5000));
    EXPECT_EQ(hints.size(), NavigationHints::kCapacity);
    EXPECT_FALSE(hints.take("http://f.test/0", 5000).has_value()) << "the oldest went first";
}

}  // namespace
}  // namespace velvane
