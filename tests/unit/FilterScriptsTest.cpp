/*
 * Tests how the flying-ad script file is parsed and loaded, how the content-filter script is built
 * from settings, and how the filters run both scripts in a page. The plain tests call FlyingScript
 * and ContentScript directly. The fixture tests write KillFlying.htm into the resource folder and
 * call filters().load(). They then drive page hooks or commands and check the scripts recorded by
 * the fake page engine and the messages the fake dialogs were asked to show. Switches are changed
 * on settings_ before the rebuild or load that must see them.
 */
#include <gtest/gtest.h>

#include <string>

#include "AdFilterFixture.h"
#include "filters/ContentScript.h"
#include "filters/FlyingScript.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

// The cases expect the language to come out lowercased ("JScript" becomes "jscript") and to be
// read from either language= or type="text/...". Text before the tag and after the end tag is
// ignored. A missing end tag or a missing opening tag gives no value.
TEST(FlyingScriptTest, Parse) {
    const struct {
        const char* text;
        const char* language;  // nullptr: a content error
        const char* code;
    } cases[] = {
        {"<script language=\"JavaScript\">run();</script>", "javascript", "run();"},
        {"<SCRIPT LANGUAGE=JScript>a()</Script> trailing", "jscript", "a()"},
        {"<script type=\"text/vbscript\">x</SCRIPT>", "vbscript", "x"},
        {"<script>x</script>", "vbscript", "x"},  // a tag naming no language
        {"comment first <script language=javascript>b</script>", "javascript", "b"},
        {"<script language=javascript>no end", nullptr, ""},
        {"> before < the tag </script>", nullptr, ""},
        {"no tag at all", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = FlyingScript::parse(c.text);
        // An ASSERT inside the loop returns from the whole test, so one mismatch in presence ends
        // the remaining cases too.
        ASSERT_EQ(parsed.has_value(), c.language != nullptr);
        if (!parsed) continue;
        EXPECT_EQ(parsed->language, c.language);
        EXPECT_EQ(parsed->code, c.code);
    }
}

TEST(FlyingScriptTest, LoadNeedsMoreThan39Characters) {
    IniTestFolder folder;
    const std::string path = folder.file("KillFlying.htm");
    FlyingScript script;
    EXPECT_EQ(script.load(path), FlyingScript::Load::Missing);

    const std::string code = "var removeFloatingAds = 1;";
    std::string text = "<script language=javascript>" + code + "</script>";
    ASSERT_GT(text.size(), 39u);
    // The opening tag is 28 characters, so these 39 characters hold 11 characters of code and no
    // end tag. The expected result is still Missing rather than ContentError, which shows the
    // length is checked before the text is parsed.
    const std::string exactly39 = text.substr(0, 39);
    IniTestFolder::put(path, exactly39);
    EXPECT_EQ(script.load(path), FlyingScript::Load::Missing);
    // 39 characters plus the 9-character end tag makes 48, above the limit and complete, so the
    // file loads.
    IniTestFolder::put(path, exactly39 + "</script>");
    EXPECT_EQ(script.load(path), FlyingScript::Load::Loaded);

    IniTestFolder::put(path, text);
    ASSERT_EQ(script.load(path), FlyingScript::Load::Loaded);
    EXPECT_EQ(script.code(), code);
    EXPECT_EQ(script.language(), "javascript");

    // A content error after a good load must also drop the earlier script, which loaded() checks.
    IniTestFolder::put(path, "<script language=javascript> no closing tag here at all");
    EXPECT_EQ(script.load(path), FlyingScript::Load::ContentError);
    EXPECT_FALSE(script.loaded());
}

TEST(ContentScriptTest, StringLiteralKeepsTheTextData) {
    const struct {
        const char* text;
        const char* literal;
    } cases[] = {
        {"<AD>", R"("\x3cAD>")"},
        {R"(<img alt="x" title='y'>)", R"("\x3cimg alt=\"x\" title='y'>")"},
        {"a\\b", R"("a\\b")"},
        {"line\r\nnext\t", R"("line\r\nnext\t")"},
        {"</script><script>alert(1)</script>", R"("\x3c/script>\x3cscript>alert(1)\x3c/script>")"},
        {"\x01", R"("\x01")"},
        {"sep\xe2\x80\xa8", R"("sep\u2028")"},
        {"Grüße", "\"Grüße\""},
        {"", "\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(ContentScript::stringLiteral(c.text), c.literal);
}

// build should leave no "$AD" placeholder and should embed blankContent as a quoted literal. It
// should also call killTag for four tag names and refer to vbIsAdContent. With killBlank 0 the
// script is empty.
TEST(ContentScriptTest, BuildPutsBlankContentInAsALiteral) {
    AppSettings settings;
    settings.blankContent = "<b class=\"ad\">it's gone</b>";
    const std::string script = ContentScript::build(settings);
    EXPECT_EQ(script.find("$AD"), std::string::npos);
    EXPECT_NE(script.find(ContentScript::stringLiteral(settings.blankContent)), std::string::npos);
    for (const char* tag : {"'iframe'", "'img'", "'embed'", "'object'"})
        EXPECT_NE(script.find(std::string("killTag(") + tag + ")"), std::string::npos) << tag;
    EXPECT_NE(script.find("vbIsAdContent"), std::string::npos);

    settings.killBlank = 0;
    EXPECT_EQ(ContentScript::build(settings), "");
}

class FilterScriptsTest : public AdFilterFixture {
  protected:
    void writeFlyingScript(const std::string& text) {
        // The resource folder may not exist yet in a fresh fixture, and put needs it.
        std::filesystem::create_directories(paths_.resourceFolder);
        IniTestFolder::put(paths_.resourceFolder + "KillFlying.htm", text);
    }
};

TEST_F(FilterScriptsTest, MissingFlyingScriptSaysSoOnceAndSwitchesTheFilterOff) {
    // The answer is queued with the expected text before load, so the test sees the message naming
    // the missing file's full path.
    fake_.dialogs.answerMessageBox(MessageBox::IdOk,
                                   "Not find " + paths_.resourceFolder + "KillFlying.htm");
    filters().load();
    EXPECT_EQ(fake_.dialogs.messages().size(), 1u);
    // A missing file turns the flying filter off in the settings.
    EXPECT_EQ(settings_.useFlyingFilter, 0);
    EXPECT_FALSE(filters().flyingScript().loaded());
    // Off, it is not read again.
    filters().load();
    // The message count stays at one because the switched-off filter makes load skip the file.
    EXPECT_EQ(fake_.dialogs.messages().size(), 1u);
}

TEST_F(FilterScriptsTest, BrokenFlyingScriptSaysSoAndRunsNothing) {
    writeFlyingScript("<script language=javascript>a broken script without its end");
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "Script content error !");
    filters().load();
    EXPECT_FALSE(filters().flyingScript().loaded());
    // Unlike a missing file, a broken one leaves the switch on; only the script stays unloaded.
    EXPECT_EQ(settings_.useFlyingFilter, 1);
}

TEST_F(FilterScriptsTest, FinishedDownloadRunsTheContentAndFlyingScripts) {
    writeFlyingScript("<script language=\"JavaScript\">removeFlyingLayers();</script>");
    filters().load();
    CFixedHtmlView& view = openPage("page", true)->view();
    FakePageEngine& engine = engineOf(view);

    const struct {
        const char* name;
        int killBlank;
        int useUrlFilter;
        int useFlyingFilter;
        const char* requested;
        bool content;
        bool flying;
    } cases[] = {
        {"both", 1, 1, 1, "http://site.test/page", true, true},
        {"content filter off", 1, 0, 1, "http://site.test/page", false, true},
        {"no blank content", 0, 1, 1, "http://site.test/page", false, true},
        {"flying filter off", 1, 1, 0, "http://site.test/page", true, false},
        {"blank page", 1, 1, 1, "about:blank", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.killBlank = c.killBlank;
        settings_.useUrlFilter = c.useUrlFilter;
        settings_.useFlyingFilter = c.useFlyingFilter;
        // The content script is built from killBlank and useUrlFilter, so it is rebuilt here to
        // match this case's switches.
        filters().rebuildContentScript();
        // The about:blank case expects neither script to run even with every switch on.
        view.nav.adoptAddress(c.requested);
        // Clearing first keeps scripts from the previous case out of this case's check.
        engine.clearRecords();
        frame().pageHooks().downloadFinished(view);
        std::string all;
        // Joined into one string so the markers are found whatever the number or order of scripts.
        for (const std::string& script : engine.scripts()) all += script;
        EXPECT_EQ(all.find("vbIsAdContent") != std::string::npos, c.content);
        EXPECT_EQ(all.find("removeFlyingLayers();") != std::string::npos, c.flying);
    }
    // The program's scripts never report their errors.
    EXPECT_TRUE(frame().collectors().scriptRunner().errorReporting());
}

// The filter is off at load, so the script is only read when the command switches it on. The
// command is expected to run exactly one script, the flying one, in the open page and to check the
// menu item.
TEST_F(FilterScriptsTest, SwitchingTheFlyingFilterOnRunsItInTheActivePage) {
    writeFlyingScript("<script language=\"JavaScript\">removeFlyingLayers();</script>");
    settings_.useFlyingFilter = 0;
    filters().load();
    CFixedHtmlView& view = openPage("page", true)->view();
    engineOf(view).clearRecords();
    command(cmd::EnableFlyingFilter);
    EXPECT_EQ(settings_.useFlyingFilter, 1);
    ASSERT_EQ(engineOf(view).scripts().size(), 1u);
    EXPECT_NE(engineOf(view).scripts()[0].find("removeFlyingLayers();"), std::string::npos);
    EXPECT_TRUE(frame().commands().isChecked(cmd::EnableFlyingFilter));
}

}  // namespace
}  // namespace velvane
