#include "pagedata/PageScript.h"

#include <gtest/gtest.h>

namespace velvane {
namespace {

struct ParseCase {
    const char* text;
    const char* language;  // nullptr: refused
    const char* code;
};

TEST(PageScriptTest, ParsesTheTagAndTheCode) {
    const ParseCase cases[] = {
        {"<script language=\"JavaScript\">alert(1)</script>", "javascript", "alert(1)"},
        {"notes first\r\n<SCRIPT LANGUAGE=JSCRIPT>\r\nx=1;\r\n</SCRIPT>", "jscript",
         "\r\nx=1;\r\n"},
        {"<script language=\"VBScript\">MsgBox 1</script>", "vbscript", "MsgBox 1"},
        // "javascript" wins over the others wherever it stands in the tag.
        {"<script type=vbscript lang=javascript>a</script>", "javascript", "a"},
        // The code ends at the first closing tag in any letter case.
        {"<script language=javascript>a</ScRiPt>b</script>", "javascript", "a"},
        // The first ">" ends the tag even inside a quoted value.
        {"<script language=\"java>script\">a</script>", nullptr, nullptr},
        {"<script>a</script>", nullptr, nullptr},
        {"<script language=javascript>a", nullptr, nullptr},
        {"<script language=javascript></script>", nullptr, nullptr},
        {"> <script language=javascript>a</script>", nullptr, nullptr},
        {"script language=javascript>a</script>", nullptr, nullptr},
        {"<script language=javascript", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const ParseCase& c : cases) {
        const auto script = PageScript::parse(c.text);
        if (!c.language) {
            EXPECT_FALSE(script) << c.text;
            continue;
        }
        ASSERT_TRUE(script) << c.text;
        EXPECT_EQ(script->language, c.language) << c.text;
        EXPECT_EQ(script->code, c.code) << c.text;
    }
}

TEST(PageScriptTest, OnlyScriptLanguagesOfTheEngineRun) {
    EXPECT_TRUE(PageScript::runnable("javascript"));
    EXPECT_TRUE(PageScript::runnable("JScript"));
    EXPECT_FALSE(PageScript::runnable("vbscript"));
    EXPECT_FALSE(PageScript::runnable(""));
}

}  // namespace
}  // namespace velvane
