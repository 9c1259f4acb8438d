#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CVelvaneApp.h"
#include "app/IniFile.h"
#include "app/Language.h"
#include "app/StringIds.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePlatform.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;

const char* const HomeUrl = "http://home.test/";

class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/velvane-startup-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        program_ = root_ + "/program/";
        fs::create_directories(program_ + "Resource");
        fs::create_directories(program_ + "User");
        settingsFile_ = program_ + "User/VelvaneBrowser.ini";
        // Every test starts past the first-start language question.
        set("UseLngFile", 0);
        fake_.platformValues.setString("Software\\Microsoft\\Internet Explorer\\Main", "Start Page",
                                       HomeUrl);
    }
    void TearDown() override {
        apps_.clear();
        fs::remove_all(root_);
    }

    void set(const char* key, int value, const char* section = "Settings") {
        IniFile(settingsFile_).writeInt(section, key, value);
    }
    void set(const char* key, const char* value) {
        IniFile(settingsFile_).writeString("Settings", key, value);
    }
    int stored(const char* key, int fallback = -99) {
        return IniFile(settingsFile_).readInt("Settings", key, fallback);
    }
    static void writeFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CVelvaneApp& start(const CommandLine& line = {}) {
        apps_.push_back(std::make_unique<CVelvaneApp>(services_, CVelvaneApp::UiHooks{}));
        CVelvaneApp& app = *apps_.back();
        app.features.lastVisitPageCount = [this] {
            return readFile(program_ + "User/LastVisit.ini").empty() ? 0 : 1;
        };
        app.features.showPageManagerLastVisit = [this] { ++pageManagerShown_; };
        lastResult_ = app.start(line, program_, root_ + "/run");
        return app;
    }

    // Every address asked of every engine, in creation order.
    std::vector<std::string> navigations() const {
        std::vector<std::string> urls;
        for (const FakePageEngine* engine : fake_.engines.engines())
            for (const auto& request : engine->navigations()) urls.push_back(request.url);
        return urls;
    }

    FakePlatform fake_;
    FakeFrameView frame_;
    PlatformServices services_ = fake_.services(frame_);
    std::vector<std::unique_ptr<CVelvaneApp>> apps_;
    CVelvaneApp::StartResult lastResult_ = CVelvaneApp::StartResult::EndSuccess;
    std::string root_;
    std::string program_;
    std::string settingsFile_;
    int pageManagerShown_ = 0;
};

TEST_F(StartupTest, StartupActionTable) {
    struct Case {
        int startupMode;
        int keepOnePage;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, 0, {"about:blank"}},
        {1, 0, {HomeUrl}},
        {6, 0, {}},
        {1, 1, {"about:blank", HomeUrl}},  // the blank page first, then the home page
        {6, 1, {}},
        {0, 1, {"about:blank"}},  // mode 0 opens its blank page once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("StartupMode " + std::to_string(c.startupMode) + " KeepOnePage " +
                     std::to_string(c.keepOnePage));
        set("StartupMode", c.startupMode);
        set("KeepOnePage", c.keepOnePage);
        set("Running", 0);
        CVelvaneApp& app = start();
        ASSERT_EQ(lastResult_, CVelvaneApp::StartResult::Run);
        fake_.scheduler.runPosted();
        EXPECT_EQ(navigations(), c.expected);
        EXPECT_EQ(stored("Running"), 1);
        app.exitSequence(true);
        apps_.clear();
    }
}

TEST_F(StartupTest, FileArgumentReplacesTheStartupAction) {
    set("StartupMode", 1);
    const std::string shortcut = program_ + "page.URL";
    writeFile(shortcut, "[InternetShortcut]\r\nURL=http://127.0.0.1:9/x\r\n");
    CommandLine line;
    line.fileArgument = shortcut;
    start(line);
    fake_.scheduler.runPosted();
    EXPECT_EQ(navigations(), std::vector<std::string>{"http://127.0.0.1:9/x"});
}

TEST_F(StartupTest, CrashRecoveryOnlyInTheFirstInstance) {
    set("StartupMode", 6);
    set("Running", 1);
    writeFile(program_ + "User/Visiting.ini", "[Visiting]\r\nurl0=http://a.test/\r\n");
    writeFile(program_ + "User/LastVisit.ini", "[LastVisit]\r\nurl0=http://old.test/\r\n");

    {
        // A second instance (another one holds the marker) treats the marker as 0.
        InstanceChannel other(root_ + "/run");
        ASSERT_TRUE(other.acquire());
        start();
        EXPECT_EQ(pageManagerShown_, 0);
        EXPECT_NE(readFile(program_ + "User/LastVisit.ini").find("old.test"), std::string::npos);
        apps_.clear();
    }
    // The first instance recovers: the pages open at the crash become the last visit list.
    set("Running", 1);
    start();
    EXPECT_EQ(pageManagerShown_, 1);
    EXPECT_NE(readFile(program_ + "User/LastVisit.ini").find("a.test"), std::string::npos);
    EXPECT_FALSE(fs::exists(program_ + "User/Visiting.ini"));
}

TEST_F(StartupTest, DefaultFilesAndFoldersAreLaidOut) {
    fs::remove(settingsFile_);
    writeFile(program_ + "Resource/VelvaneBrowser.ini.default",
              "[Settings]\r\nUseLngFile=0\r\nStartupMode=6\r\nGroupPath=.\\mygroups\r\n");
    writeFile(program_ + "Resource/Filter.ini.default", "[PopFilter]\r\n");
    CVelvaneApp& app = start();
    EXPECT_TRUE(fs::exists(program_ + "User/Filter.ini"));
    EXPECT_FALSE(fs::exists(program_ + "User/SearchEngine.ini"));  // no default: nothing copied
    EXPECT_EQ(app.paths().groupsFolder, program_ + "mygroups/");
    EXPECT_EQ(app.settings().startupMode, 6);
    // The delayed initialisation starts the frame's timers.
    fake_.scheduler.runPosted();
    EXPECT_TRUE(fake_.scheduler.hasTimer({app.frame(), FrameTimer::Status}));
}

TEST_F(StartupTest, ExitWritesTheMarkerAndTheRectangle) {
    set("StartupMode", 6);
    set("Zoomed", 0);
    set("ConfirmExit", 1);
    CVelvaneApp& app = start();
    fake_.scheduler.runPosted();  // confirmations are read by the delayed initialisation
    EXPECT_EQ(stored("Running"), 1);
    frame_.rect = Rect{10, 20, 640, 480};

    fake_.dialogs.answerMessageBox(MessageBox::IdNo);
    EXPECT_FALSE(app.exitSequence(false));
    EXPECT_EQ(stored("Running"), 1);
    EXPECT_FALSE(frame_.destroyed);

    fake_.dialogs.answerMessageBox(MessageBox::IdYes);
    EXPECT_TRUE(app.exitSequence(false));
    EXPECT_EQ(stored("Running"), 0);
    EXPECT_EQ(stored("top"), 20);
    EXPECT_EQ(stored("left"), 10);
    EXPECT_EQ(stored("width"), 640);
    EXPECT_EQ(stored("height"), 480);
    EXPECT_EQ(stored("Zoomed"), 0);
    EXPECT_TRUE(frame_.destroyed);
}

TEST_F(StartupTest, StoredRectangleOnlyWhenPlausible) {
    set("StartupMode", 6);
    set("top", 3000);
    start();
    EXPECT_FALSE(frame_.rectSet);
    apps_.clear();
    set("top", 40);
    start();
    EXPECT_TRUE(frame_.rectSet);
    EXPECT_EQ(frame_.rect.top, 40);
}

TEST_F(StartupTest, HidingNeedsAWayBack) {
    set("StartupMode", 6);
    set("ShowHideKey", 0);
    CVelvaneApp& app = start();
    frame_.show(IFrameView::ShowState::Normal);
    app.hideShow().toggle();
    EXPECT_TRUE(frame_.visible());  // no hot key, no tray icon, no monitor: nothing happens

    fake_.trayIcon.show("tip");
    app.hideShow().toggle();
    EXPECT_FALSE(frame_.visible());
}

TEST_F(StartupTest, ProtectedPageKeepsTheFrameHiddenAfterAWrongPassword) {
    set("StartupMode", 0);
    CVelvaneApp& app = start();
    fake_.scheduler.runPosted();
    ASSERT_NE(app.frame()->activePage(), nullptr);
    app.frame()->activePage()->isProtected = true;
    app.frame()->activePage()->protectPassword = "secret";
    ASSERT_TRUE(fake_.hotKey.registered());

    app.hideShow().toggle();
    ASSERT_FALSE(frame_.visible());

    fake_.dialogs.answerPassword(std::string("wrong"));
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, str(ids::PasswordIncorrect));
    app.hideShow().toggle();
    EXPECT_FALSE(frame_.visible());

    fake_.dialogs.answerPassword(std::string("secret"));
    app.hideShow().toggle();
    EXPECT_TRUE(frame_.visible());
    EXPECT_FALSE(frame_.minimized());
    EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
}

}  // namespace
}  // namespace velvane

namespace velvane {
namespace {

TEST_F(StartupTest, RestoringAMinimizedFrameAsksTheProtectPassword) {
    set("StartupMode", 0);
    CVelvaneApp& app = start();
    fake_.scheduler.runPosted();
    ASSERT_NE(app.frame()->activePage(), nullptr);
    app.frame()->activePage()->isProtected = true;
    app.frame()->activePage()->protectPassword = "secret";
    frame_.show(IFrameView::ShowState::Minimized);

    fake_.dialogs.answerPassword(std::string("wrong"));
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, str(ids::PasswordIncorrect));
    EXPECT_FALSE(app.hideShow().restoreMinimized());

    fake_.dialogs.answerPassword(std::string("secret"));
    EXPECT_TRUE(app.hideShow().restoreMinimized());
    // The window system's restore event after our own show is not asked again.
    EXPECT_TRUE(app.hideShow().restoreMinimized());
    EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
}

}  // namespace
}  // namespace velvane
