// Download-manager hand-off: monitored types, the values put into a manager's script, command
// managers started by argument vector, and the other browser that is never this one.
#include <gtest/gtest.h>

#include "IniTestFolder.h"
#include "app/settings/AppSettings.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePageEngine.h"
#include "fake/FakePlatform.h"
#include "navigation/ExternalHandOff.h"
#include "pagedata/PageScriptRunner.h"
#include "tools/DownloadManagerHandOff.h"
#include "tools/HandOffScript.h"
#include "tools/SelfHandlerCheck.h"

namespace velvane {
namespace {

// Address extensions match case-insensitively ("a.Zip" against ".ZIP"), but a lower-case entry in
// the type list such as ".zip" matches nothing. Spaces after a semicolon are allowed. Only the end
// of the path counts, so a query string, a host ending (".com", "h.zip") or a partial extension
// (".z") is no match.
TEST(HandOffScriptTest, MonitoredTypesMatchTheWholeExtension) {
    struct Case {
        const char* address;
        const char* types;
        bool monitored;
    };
    // Each row pairs an address with a type list and the expected result, and the failure message
    // names both.
    const Case cases[] = {
        {"http://h/a.zip", ".ZIP;.RAR;.EXE", true}, {"http://h/a.Zip", ".ZIP;.RAR;.EXE", true},
        {"http://h/setup.exe", ".EXE; .MSI", true}, {"http://h/setup.msi", ".EXE; .MSI", true},
        {"http://h/a.zip?x=1", ".ZIP", false},      {"http://www.h.com/page", ".ZIP;.COM", false},
        {"http://h.zip/dir/file", ".ZIP", false},   {"http://h/a.z", ".ZIP", false},
        {"http://h/a.zip", ".zip", false},          {"http://h/noextension", ".ZIP", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isMonitoredDownload(c.address, c.types), c.monitored)
            << c.address << " " << c.types;
}

// The loop checks that every quote, apostrophe, newline, "</" and backtick in the escaped text is
// directly preceded by a backslash. The two exact checks after it pin down how backslashes and
// line separators are written.
TEST(HandOffScriptTest, ValuesNeverLeaveTheirQuotes) {
    const std::string hostile = "http://h/a\"b'c\\d\ne</script><script>alert(1)</script>`x`";
    const std::string escaped = escapedForScriptString(hostile);
    for (const char* raw : {"\"", "'", "\n", "</", "`"}) {
        std::size_t at = 0;
        while ((at = escaped.find(raw, at)) != std::string::npos) {
            EXPECT_TRUE(at > 0 && escaped[at - 1] == '\\') << raw << " in " << escaped;
            ++at;
        }
    }
    // A backslash doubles and a quote gains one in front: the input a\" becomes a\\\".
    EXPECT_EQ(escapedForScriptString("a\\\"b"), "a\\\\\\\"b");
    EXPECT_EQ(escapedForScriptString("\xE2\x80\xA8"), "\\u2028");
    // Both placeholders, twice, and a value holding the other placeholder stays as it is.
    EXPECT_EQ(handOffScript("go(\"%download_url\",'%download_info');\\nagain('%download_url')",
                            "u%download_info", "t'x"),
              "go(\"u%download_info\",'t\\'x');\r\nagain('u%download_info')");
}

// Members are built in declaration order. platform_ and frame_ come before services_, services_
// and runner_ come before handOff_, and folder_ exists before handOff_ is given its file. page_ is
// built last and only gets its location in the constructor body.
class DownloadManagerTest : public ::testing::Test {
  protected:
    DownloadManagerTest()
        : services_(platform_.services(frame_)),
          runner_(platform_.dialogs, platform_.modifierKeys, {}),
          handOff_(services_, folder_.file("DownManager.ini"), runner_) {
        page_.setLocation("http://h/", "Page");
    }

    // The file is rewritten before handOff_.load() reads it again, so each call replaces the whole
    // configuration.
    void load(const std::string& text) {
        IniTestFolder::put(folder_.file("DownManager.ini"), text);
        handOff_.load();
    }

    IniTestFolder folder_;
    FakePlatform platform_;
    FakeFrameView frame_;
    PlatformServices services_;
    PageScriptRunner runner_;
    DownloadManagerHandOff handOff_;
    FakePageEngine page_;
};

TEST_F(DownloadManagerTest, AScriptManagerGetsTheAddressEscapedInThePage) {
    load(
        "[DownManager]\nN1=Grab\nS1=<script language=\"JavaScript\">grab(\"%download_url\", "
        "\"%download_info\")</script>\n"
        "ManagerIndex=1\nMonitorFileType=.ZIP\n");
    // Manager 1 is chosen and ".ZIP" is monitored, so a plain zip link is claimed.
    EXPECT_TRUE(handOff_.claims("http://h/x.zip"));
    // Holding Control stops the manager from claiming the link, which passes it to the browser
    // instead.
    platform_.modifierKeys.setControl(true);
    EXPECT_FALSE(handOff_.claims("http://h/x.zip"));
    // The third argument fills %download_info, and the quotes inside the address are escaped
    // before the script reaches the page.
    handOff_.handOff("http://h/\"x\".zip", &page_, "Link");
    ASSERT_EQ(page_.scripts().size(), 1u);
    EXPECT_NE(page_.scripts()[0].find("grab(\"http://h/\\\"x\\\".zip\", \"Link\")"),
              std::string::npos)
        << page_.scripts()[0];
}

// C1 is split into an argument vector, and %download_url becomes one argument of its own. Spaces,
// ";" and "$(...)" in the address are not split or expanded.
TEST_F(DownloadManagerTest, ACommandManagerGetsTheAddressAsItsOwnArgument) {
    load("[DownManager]\nN1=Get\nC1=getter --quiet -- %download_url\nManagerIndex=1\n");
    handOff_.handOff("http://h/a b;$(x).zip", nullptr);
    // This address begins with dashes. It produces no spawn, so exactly one process is recorded.
    handOff_.handOff("--output=/etc/x.zip", nullptr);
    ASSERT_EQ(platform_.shell.spawned().size(), 1u);
    EXPECT_EQ(platform_.shell.spawned()[0].argv,
              (std::vector<std::string>{"getter", "--quiet", "--", "http://h/a b;$(x).zip"}));
}

// N1 has neither an S1 nor a C1 entry, so chosen() reports 0 and no link is claimed.
TEST_F(DownloadManagerTest, AManagerWithNothingToRunCountsAsNone) {
    load("[DownManager]\nN1=Empty\nManagerIndex=1\nMonitorFileType=.ZIP\n");
    EXPECT_EQ(handOff_.chosen(), 0);
    EXPECT_FALSE(handOff_.claims("http://h/x.zip"));
    // The option page: types in upper case, written only when changed.
    load("[DownManager]\nN1=A\nS1=x\nMonitorFileType=.zip\n");
    EXPECT_FALSE(handOff_.claims("http://h/x.zip"));
    // apply chooses manager 1 and sets the types. The types are stored upper-case, which is why
    // "x.MSI" is claimed and the file holds ".EXE; .MSI".
    handOff_.apply(1, ".exe; .msi");
    EXPECT_TRUE(handOff_.claims("http://h/x.MSI"));
    const auto file = IniTestFolder::get(folder_.file("DownManager.ini"));
    EXPECT_NE(file->find("MonitorFileType=.EXE; .MSI"), std::string::npos);
    EXPECT_NE(file->find("ManagerIndex=1"), std::string::npos);
}

// "/proc/self/exe" names this process's own program, so no command is built for it. An ftp address
// taken after the dialog is confirmed still spawns nothing. A different path yields the argument
// vector {path, address}.
TEST(SelfHandlerCheckTest, TheOtherBrowserIsNeverThisOne) {
    FakeShell shell;
    FakeDialogs dialogs;
    AppSettings settings;
    settings.otherBrowser = "/proc/self/exe";
    ExternalHandOff handOff(settings, "/", shell, dialogs);
    EXPECT_TRUE(handOff.otherBrowserCommand("http://h/").empty());
    settings.ftpOpenType = 1;
    dialogs.answerMessageBox(MessageBox::IdOk, "Ftp");
    EXPECT_TRUE(handOff.take("ftp://h/file"));
    EXPECT_TRUE(shell.spawned().empty());
    settings.otherBrowser = "/usr/bin/other";
    EXPECT_EQ(handOff.otherBrowserCommand("http://h/"),
              (std::vector<std::string>{"/usr/bin/other", "http://h/"}));
}

// The first file only has Added Associations, so it is passed over. The second file's Default
// Applications entry is found despite the spaces around "=", and its first listed desktop file is
// returned. The third file is never reached, and an unlisted type gives "".
TEST(SelfHandlerCheckTest, TheDefaultHandlerIsTheFirstListedOfTheFirstFileNamingIt) {
    const std::vector<std::string> files = {
        "[Added Associations]\nx-scheme-handler/http=other.desktop;\n",
        "# user\n[Default Applications]\nx-scheme-handler/http = velvane.desktop;other.desktop;\n",
        "[Default Applications]\nx-scheme-handler/http=system.desktop\n"};
    EXPECT_EQ(SelfHandlerCheck::defaultHandler(files, "x-scheme-handler/http"), "velvane.desktop");
    EXPECT_EQ(SelfHandlerCheck::defaultHandler(files, "text/html"), "");
}

}  // namespace
}  // namespace velvane
