// External tools and plug-ins: argument vectors from the parameters, plugin.ini, the tool list
// file, clicks with Ctrl and Shift, and the runs after a page download.
#include <gtest/gtest.h>

#include "IniTestFolder.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePageEngine.h"
#include "fake/FakePlatform.h"
#include "pagedata/PageScriptRunner.h"
#include "tools/CExternalTools.h"
#include "tools/PluginIni.h"
#include "tools/ShellWords.h"
#include "tools/ToolDialogModel.h"
#include "tools/ToolLaunch.h"
#include "tools/ToolListFile.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"

namespace velvane {
namespace {

using Words = std::vector<std::string>;

// Each case gives a parameter string, the page address and the expected argument vector, with
// nullopt where the string cannot be split. A bare or double-quoted $current_url word becomes the
// address as exactly one argument, whatever spaces, quotes, shell characters or newlines it holds,
// while x$current_url stays literal. Adjacent quoted pieces join ('it''s' gives its), and a
// backslash escapes a space, \" or \$. Text after # is dropped. An unclosed quote or a trailing
// backslash makes the whole string fail.
TEST(ToolArgumentsTest, ThePageAddressIsAlwaysOneArgument) {
    struct Case {
        const char* parameters;
        const char* address;
        std::optional<Words> expected;
    };
    const Case cases[] = {
        {"--url $current_url --flag", "http://h/a b", Words{"--url", "http://h/a b", "--flag"}},
        {"$current_url", "http://h/?q=\"x\";rm -rf ~", Words{"http://h/?q=\"x\";rm -rf ~"}},
        {"$current_url", "http://h/$(reboot)`id`", Words{"http://h/$(reboot)`id`"}},
        {"$current_url", "http://h/a\nb'c", Words{"http://h/a\nb'c"}},
        {"-o \"my file\" 'it''s' a\\ b", "", Words{"-o", "my file", "its", "a b"}},
        {"x$current_url \"$current_url\"", "U", Words{"x$current_url", "U"}},
        {"\"a \\\" \\$HOME\" # comment", "", Words{"a \" $HOME"}},
        {"", "U", Words{}},
        {"\"open", "U", std::nullopt},
        {"trailing\\", "U", std::nullopt},
    };
    // Streaming the parameters names the failing case in the test output.
    for (const Case& c : cases)
        EXPECT_EQ(toolArguments(c.parameters, c.address), c.expected) << c.parameters;
}

// A file address with an empty or localhost host becomes a decoded local path, so %20 turns into a
// space; a file address naming another host and every http address pass through undecoded.
TEST(ToolArgumentsTest, LocalPagesArePassedAsPaths) {
    EXPECT_EQ(toolPageAddress("file:///home/me/My%20Page.html"), "/home/me/My Page.html");
    EXPECT_EQ(toolPageAddress("file://localhost/tmp/a.htm"), "/tmp/a.htm");
    EXPECT_EQ(toolPageAddress("file://server/share/a.htm"), "file://server/share/a.htm");
    EXPECT_EQ(toolPageAddress("http://h/My%20Page"), "http://h/My%20Page");
}

// Section and key names match in any case, but values do not: lowercase button is refused while
// BUTTON and KorvePlugin_BUTTON are both taken. SCRIPT maps to Script and EXE to Program, DLL is
// refused, FileName is required and its backslashes become slashes. Absolute paths, paths climbing
// out with .., another section name and unreadable text are all refused.
TEST(PluginIniTest, OnlyTheTwoButtonTypesAndModulesAreAccepted) {
    struct Case {
        const char* text;
        bool valid;
        PluginInfo::Module module;
        const char* file;
    };
    const Case cases[] = {
        {"[General]\nType=BUTTON\nModuleType=SCRIPT\nFileName=run.js\n", true,
         PluginInfo::Module::Script, "run.js"},
        {"[general]\r\ntype=KorvePlugin_BUTTON\r\nmoduletype=EXE\r\nfilename=bin\\tool\r\n", true,
         PluginInfo::Module::Program, "bin/tool"},
        {"[General]\nType=button\nModuleType=SCRIPT\nFileName=a\n", false, {}, ""},
        {"[General]\nType=BUTTON\nModuleType=DLL\nFileName=a\n", false, {}, ""},
        {"[General]\nType=BUTTON\nModuleType=EXE\n", false, {}, ""},
        {"[General]\nType=BUTTON\nModuleType=EXE\nFileName=../../bin/sh\n", false, {}, ""},
        {"[General]\nType=BUTTON\nModuleType=EXE\nFileName=/bin/sh\n", false, {}, ""},
        {"[Other]\nType=BUTTON\nModuleType=EXE\nFileName=a\n", false, {}, ""},
        {"\x00\xFF\xFE garbage [[[ ==\n", false, {}, ""},
    };
    for (const Case& c : cases) {
        const auto info = parsePluginIni(c.text);
        // A mismatch in validity stops the test, since the fields below mean nothing for a refused
        // file.
        ASSERT_EQ(info.has_value(), c.valid) << c.text;
        if (!info) continue;
        EXPECT_EQ(info->module, c.module);
        EXPECT_EQ(info->fileName, c.file);
    }
    // Comments turns the two characters \n into a newline, and when both Icon and HotIcon are
    // given the icon field takes HotIcon.
    const auto full = parsePluginIni(
        "[General]\nType=BUTTON\nModuleType=SCRIPT\nFileName=s.txt\nName=Shot\n"
        "Comments=Line one\\nLine two\nIcon=i.png\nHotIcon=hot.png\n");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->name, "Shot");
    EXPECT_EQ(full->comments, "Line one\nLine two");
    EXPECT_EQ(full->icon, "hot.png");
    // Only the last path component is compared, in any case, so a folder named plugin.ini does not
    // count.
    EXPECT_TRUE(namesPluginFile("/x/Tools/PLUGIN.INI"));
    EXPECT_FALSE(namesPluginFile("/x/plugin.ini/tool"));
}

// Three rows written and read back must give an equal list, the separator row and all three flags
// included.
TEST(ToolListFileTest, TheListSurvivesItsFile) {
    IniTestFolder folder;
    const std::string file = folder.file("VelvaneBrowser.ini");
    ExternalToolList tools(3);
    tools[0] = {"Editor", "\"/usr/bin/editor\"", "--new $current_url", "/tmp/", true, false, true};
    // A row named -- with empty fields is the separator form, as isSeparator shows in the dialog
    // test.
    tools[1] = {"--", "", "", "", false, false, false};
    tools[2] = {"Plain", "\"tool\"", "", "", false, true, false};
    ASSERT_TRUE(ToolListFile::write(file, tools));
    EXPECT_EQ(ToolListFile::read(file), tools);
    // A file written by hand: cls missing follows sta; the list ends at the first empty name.
    IniTestFolder::put(file, "[ExUtils]\r\nname1=A\r\ncmds1=\"a\"\r\nsta1=1\r\nname3=C\r\n");
    const auto read = ToolListFile::read(file);
    // Trace: name1 is read, name2 is absent so reading stops there, and name3=C never appears.
    ASSERT_EQ(read.size(), 1u);
    // Only sta1 is given, yet autoClose comes back true.
    EXPECT_TRUE(read[0].autoClose);
    EXPECT_EQ(read[0].command, "\"a\"");
}

// Fixture whose hooks all return the one fake page. Members are initialised in declaration order,
// so folder_, platform_ and frame_ must stay declared before the services_, runner_ and paths_
// built from them.
class CExternalToolsTest : public ::testing::Test {
  protected:
    CExternalToolsTest()
        : services_(platform_.services(frame_)),
          runner_(platform_.dialogs, platform_.modifierKeys, runnerHooks()),
          paths_(AppPaths::forProgramFolder(folder_.path() + "/", "")) {
        // The user folder is created on disk up front, as the temporary folder starts empty.
        std::filesystem::create_directories(paths_.userFolder);
        // The fake shell resolves the bare name tool; the spawned argv still starts with tool
        // itself.
        platform_.shell.addProgram("tool", "/usr/bin/tool");
        // The query holds & and a space, so an address split apart would show up as extra
        // arguments.
        page_.setLocation("http://h/page?a=1&b=two words", "Page");
    }
    PageScriptRunner::Hooks runnerHooks() {
        PageScriptRunner::Hooks hooks;
        hooks.activePage = [this] { return &page_; };
        hooks.allPages = [this] { return std::vector<IPageEngine*>{&page_}; };
        return hooks;
    }
    // The list reaches CExternalTools only through the settings file, so it is written before the
    // object is built. Registering commands lets ExternalToolBase plus a row index reach each row.
    std::unique_ptr<CExternalTools> makeTools(const ExternalToolList& list) {
        ToolListFile::write(paths_.settingsFile, list);
        auto tools = std::make_unique<CExternalTools>(services_, settings_, paths_, runner_);
        tools->hooks.activePage = [this] { return &page_; };
        tools->registerCommands(commands_);
        return tools;
    }
    // A script plug-in in its own folder; the command naming its plugin.ini.
    std::string scriptPlugin(const std::string& script) {
        const std::string dir = folder_.path() + "/plug/";
        std::filesystem::create_directories(dir);
        IniTestFolder::put(dir + "plugin.ini",
                           "[General]\nType=BUTTON\nModuleType=SCRIPT\nFileName=s.txt\nName=P\n");
        IniTestFolder::put(dir + "s.txt", script);
        // The path comes back in double quotes, the same form the program rows use for their
        // command.
        return "\"" + dir + "plugin.ini\"";
    }

    IniTestFolder folder_;
    FakePlatform platform_;
    FakeFrameView frame_;
    PlatformServices services_;
    FakePageEngine page_;
    PageScriptRunner runner_;
    AppSettings settings_;
    AppPaths paths_;
    CommandTable commands_;
};

// Trace: argv is tool, then --url, then the whole address with its space and &, then --flag.
TEST_F(CExternalToolsTest, AClickRunsTheProgramWithTheAddressAsOneArgument) {
    auto tools =
        makeTools({{"T", "\"tool\"", "--url $current_url --flag", "", false, false, false}});
    EXPECT_TRUE(commands_.execute(cmd::ExternalToolBase));
    ASSERT_EQ(platform_.shell.spawned().size(), 1u);
    EXPECT_EQ(platform_.shell.spawned()[0].argv,
              (Words{"tool", "--url", "http://h/page?a=1&b=two words", "--flag"}));
}

// With Ctrl alone (the first flag) a click on B marks it selected. With Shift alone B becomes the
// only selected row and A is cleared. In neither case is anything spawned.
TEST_F(CExternalToolsTest, CtrlAndShiftClicksChangeTheSelectionWithoutRunning) {
    auto tools = makeTools({{"A", "\"tool\"", "", "", false, false, true},
                            {"B", "\"tool\"", "", "", false, false, false}});
    platform_.modifierKeys.set(true, false, false);
    commands_.execute(cmd::ExternalToolBase + 1);
    EXPECT_TRUE(tools->tools()[1].selected);
    platform_.modifierKeys.set(false, true, false);
    commands_.execute(cmd::ExternalToolBase + 1);
    EXPECT_FALSE(tools->tools()[0].selected);
    EXPECT_TRUE(tools->tools()[1].selected);
    EXPECT_TRUE(platform_.shell.spawned().empty());
    // Both held: it runs.
    platform_.modifierKeys.set(true, true, false);
    commands_.execute(cmd::ExternalToolBase);
    EXPECT_EQ(platform_.shell.spawned().size(), 1u);
}

// runSelected with the page and true runs only rows that are both selected and script plug-ins.
// Prog is selected but is a program, and Off is a script but not selected, so only Script reaches
// the page.
TEST_F(CExternalToolsTest, AfterADownloadOnlySelectedScriptPluginsRun) {
    auto tools = makeTools(
        {{"Prog", "\"tool\"", "", "", false, false, true},
         {"Script", scriptPlugin("<script language=\"JavaScript\">document.title='ran'</script>"),
          "", "", false, false, true},
         {"Off", scriptPlugin("<script language=\"JavaScript\">x</script>"), "", "", false, false,
          false}});
    tools->runSelected(&page_, true);
    EXPECT_TRUE(platform_.shell.spawned().empty());
    EXPECT_EQ(page_.scripts().size(), 1u);
    // On command, the program starts too.
    commands_.execute(cmd::RunSelectedTools);
    // The command also starts Prog, giving one spawn.
    EXPECT_EQ(platform_.shell.spawned().size(), 1u);
}

// Both rows carry the auto-start flag, yet autoStart(false) starts nothing. With true, both start
// in list order and get pids 101 and 102 from the hook. autoClose then asks only 101, Started, the
// one row whose second flag is set.
TEST_F(CExternalToolsTest, AutoStartIsForTheFirstInstanceAndOnlyItsProcessesAreClosed) {
    auto tools = makeTools({{"Started", "\"tool\"", "$current_url", "", true, true, false},
                            {"Kept", "\"tool\"", "", "", true, false, false}});
    std::vector<Words> started;
    std::vector<int> asked;
    int nextPid = 100;
    tools->hooks.startTracked = [&](const Words& argv, const std::string&) {
        started.push_back(argv);
        return ++nextPid;
    };
    tools->hooks.askToClose = [&](int pid) { asked.push_back(pid); };
    tools->autoStart(false);
    // Starts are posted to the scheduler, so nothing is seen until the posted work runs.
    platform_.scheduler.runPosted();
    EXPECT_TRUE(started.empty());
    tools->autoStart(true);
    platform_.scheduler.runPosted();
    // Without parameters.
    EXPECT_EQ(started, (std::vector<Words>{{"tool"}, {"tool"}}));
    tools->autoClose();
    EXPECT_EQ(asked, std::vector<int>{101});
}

// Trace: an insert with every field empty is refused, and -- is taken as a separator. A row with
// an empty name takes its command text, quotes and all, as its name, giving [A, --, "/bin/b"].
// moveUp lifts that new row above the separator. After select(0), accept writes the edited fields
// into row 0 and returns [A, "/bin/b", --].
TEST(ToolDialogModelTest, RowsAreEditedOnACopyAndOkTakesTheFields) {
    ToolDialogModel model({{"A", "\"a\"", "", "", false, false, false}}, nullptr);
    model.fields = {"", "", "", "", false, false, false};
    EXPECT_FALSE(model.insert());
    model.fields.name = "--";
    EXPECT_TRUE(model.insert());
    model.fields = {"", "\"/bin/b\"", "-x", "", true, false, false};
    EXPECT_TRUE(model.insert());
    EXPECT_EQ(model.tools()[2].name, "\"/bin/b\"");
    model.moveUp();
    EXPECT_EQ(model.tools()[1].command, "\"/bin/b\"");
    model.select(0);
    model.fields.parameters = "$current_url";
    const ExternalToolList kept = model.accept();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].parameters, "$current_url");
    EXPECT_TRUE(kept[2].isSeparator());
}

}  // namespace
}  // namespace velvane
