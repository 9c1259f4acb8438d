/*
 * Checks the rules that turn dropped text into an address. TabDrop::address returns the text
 * trimmed and with line breaks removed, or nullopt to refuse it when it is empty or names a script
 * or mail scheme. An optional alias lookup swaps a name for its address, and that address then
 * goes through the same checks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "windows/TabDrop.h"

namespace velvane {
namespace {

TEST(TabBarDropTest, DroppedTextBecomesAnAddressUnlessItRunsScriptOrMail) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"http://example.org/a", "http://example.org/a"},
        {"  example.org \r\n", "example.org"},
        {"http://exa\nmple.org/", "http://example.org/"},  // broken over lines
        {"", std::nullopt},
        {" \r\n", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"vbscript:msgbox", std::nullopt},
        {"mailto:someone@example.org", std::nullopt},
        // The engine reads these as script addresses too.
        {"JavaScript:alert(1)", std::nullopt},
        {" \x01javascript:alert(1)", std::nullopt},
        {"java\tscript:alert(1)", std::nullopt},
        {"http://example.org/?q=javascript:", "http://example.org/?q=javascript:"},
    };
    // Streaming c.text names the failing case in the report.
    for (const Case& c : cases) EXPECT_EQ(TabDrop::address(c.text), c.expected) << c.text;
}

TEST(TabBarDropTest, AnAliasIsReplacedByItsAddressWhichIsCheckedToo) {
    const TabDrop::AliasLookup lookup = [](const std::string& text) -> std::optional<std::string> {
        if (text == "news") return "http://news.example.org/";
        if (text == "evil") return "javascript:alert(1)";
        return std::nullopt;
    };
    // The text is trimmed before the lookup, so " news " still matches the alias.
    EXPECT_EQ(TabDrop::address(" news ", lookup), "http://news.example.org/");
    EXPECT_EQ(TabDrop::address("other.org", lookup), "other.org");
    // The alias's address is checked after substitution, so an alias that runs script is refused.
    EXPECT_EQ(TabDrop::address("evil", lookup), std::nullopt);
}

}  // namespace
}  // namespace velvane
