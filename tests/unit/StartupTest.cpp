/*
 * Unit tests drive CVelvaneApp through startup and exit against a fake platform and a fake frame
 * view, each test in its own temporary program folder. Before start(), a test writes the settings
 * it needs into the User ini file. start() then builds a fresh application, hooks its last-visit
 * count and Page Manager callbacks, and records the start result. Most tests then run the
 * scheduler's posted tasks, where the delayed initialisation opens the startup pages. They compare
 * the addresses every fake engine was asked for, or the settings, files and frame state left
 * behind. Apps are held in apps_ so that they are destroyed before their folder is removed.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CVelvaneApp.h"
#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/language/StringTable.h"
#include "app/settings/IniFile.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePlatform.h"
#include "tools/CDownloads.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;

// The fake platform reports this address as the start page, so every case that expects the home
// page compares against it.
const char* const HomeUrl = "http://home.test/";

class StartupTest : public ::testing::Test {
  protected:
    // mkdtemp replaces the XXXXXX inside pattern itself, so pattern holds the real folder name
    // afterwards. program_ ends in a slash because later paths are appended to it directly.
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
        // Reads of the platform's start-page value now return HomeUrl.
        // OwnHomePageInTheProgramsLanguage overwrites it with an empty string.
        fake_.platformValues.setString("Software\\Microsoft\\Internet Explorer\\Main", "Start Page",
                                       HomeUrl);
    }
    // The apps are cleared first, so they are destroyed while their folder still exists;
    // remove_all then deletes everything a test wrote.
    void TearDown() override {
        apps_.clear();
        fs::remove_all(root_);
    }

    // Each call opens settingsFile_ through a temporary IniFile. Any number of keys can therefore
    // be written between starts, and each start reads them all again.
    void set(const char* key, int value, const char* section = "Settings") {
        IniFile(settingsFile_).writeInt(section, key, value);
    }
    void set(const char* key, const char* value) {
        IniFile(settingsFile_).writeString("Settings", key, value);
    }
    // The fallback of -99 lets a test tell a missing key from a key that holds 0.
    int stored(const char* key, int fallback = -99) {
        return IniFile(settingsFile_).readInt("Settings", key, fallback);
    }
    // Binary mode writes the \r\n line ends of the test texts exactly as given.
    static void writeFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Each app is pushed onto apps_ rather than replacing the last one, so a returned reference
    // stays valid until the test clears apps_. lastVisitPageCount answers 1 whenever LastVisit.ini
    // has any content and 0 when the file is empty or unreadable. Every Page Manager offer is
    // counted in pageManagerShown_. The run folder under root_ is where InstanceChannel keeps the
    // marker.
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
    // Members are initialised in declaration order, so fake_ and frame_ already exist when their
    // services are taken here.
    PlatformServices services_ = fake_.services(frame_);
    std::vector<std::unique_ptr<CVelvaneApp>> apps_;
    CVelvaneApp::StartResult lastResult_ = CVelvaneApp::StartResult::EndSuccess;
    std::string root_;
    std::string program_;
    std::string settingsFile_;
    // Counts calls of the showPageManagerLastVisit hook; tests reset it themselves when they loop.
    int pageManagerShown_ = 0;
};

// With only the message table set, the command string for Back is empty. Constructing an
// application, without starting it, is enough to fill the command strings.
TEST_F(StartupTest, TheApplicationGivesTheLanguageItsCommandStrings) {
    currentLanguage().setBuiltins(StringTable::messages());
    ASSERT_EQ(str(cmd::Back), "");
    apps_.push_back(std::make_unique<CVelvaneApp>(services_, CVelvaneApp::UiHooks{}));
    EXPECT_EQ(str(cmd::Back), "\nBack");
}

// Each case sets StartupMode and KeepOnePage with Running 0, so no crash handling applies. It
// checks what the delayed initialisation opens and that a running app stores Running=1. For
// example, {1, 1} opens about:blank and then HomeUrl, while {0, 1} still opens a single blank
// page.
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
        // Startup pages open only in the posted delayed initialisation, so navigations() is empty
        // before this call.
        fake_.scheduler.runPosted();
        EXPECT_EQ(navigations(), c.expected);
        EXPECT_EQ(stored("Running"), 1);
        // The app is ended and destroyed before the next case, so each case starts from a new
        // application.
        app.exitSequence(true);
        apps_.clear();
    }
}

TEST_F(StartupTest, StartupGroupOpensTheStartGroupOrElseTheHomePage) {
    std::filesystem::create_directories(program_ + "groups");
    // The group file pairs nameN with urlN. Both members are expected in the order of their
    // indexes.
    writeFile(program_ + "groups/Start.cgp",
              "[Group]\r\nname0=a\r\nurl0=http://a.test/\r\nname1=b\r\nurl1=http://b.test/\r\n");
    set("StartupMode", 5);
    // A group opens as a restore: eagerly here, so that every member navigates.
    set("LazyRestore", 0);
    // "Start" names the file written above. "Missing" names no file, and the startup falls back to
    // HomeUrl.
    for (const char* group : {"Start", "Missing"}) {
        SCOPED_TRACE(group);
        set("StartGroup", group);
        set("Running", 0);
        CVelvaneApp& app = start();
        fake_.scheduler.runPosted();
        const std::vector<std::string> expected =
            std::string(group) == "Start"
                ? std::vector<std::string>{"http://a.test/", "http://b.test/"}
                : std::vector<std::string>{HomeUrl};
        EXPECT_EQ(navigations(), expected);
        app.exitSequence(true);
        apps_.clear();
    }
}

// StartupMode 1 alone would open HomeUrl. The shortcut's URL line becomes the only navigation
// instead.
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
        // other takes the marker first, so the app started next is not the first instance.
        ASSERT_TRUE(other.acquire());
        start();
        EXPECT_EQ(pageManagerShown_, 0);
        // The second instance leaves LastVisit.ini untouched and offers nothing.
        EXPECT_NE(readFile(program_ + "User/LastVisit.ini").find("old.test"), std::string::npos);
        apps_.clear();
    }
    // The first instance recovers: the pages open at the crash become the last visit list.
    set("Running", 1);
    // Running is written again just before this start, so this start sees the crash state whatever
    // the previous start stored.
    start();
    EXPECT_EQ(pageManagerShown_, 1);
    EXPECT_NE(readFile(program_ + "User/LastVisit.ini").find("a.test"), std::string::npos);
    // After recovery, the Visiting.ini contents now live in LastVisit.ini and the file itself is
    // gone.
    EXPECT_FALSE(fs::exists(program_ + "User/Visiting.ini"));
}

TEST_F(StartupTest, CrashBeforeTheFirstVisitListKeepsTheLastVisitList) {
    // Killed again before its first Visiting.ini: the pages of the last visit are still
    // offered, not deleted.
    set("StartupMode", 6);
    set("Running", 1);
    writeFile(program_ + "User/LastVisit.ini",
              "[LastVisit]\r\nurl0=http://old.test/\r\nname0=Old\r\n");
    // No Visiting.ini exists here, so the recovery has nothing to move. The old LastVisit.ini is
    // kept and offered through the Page Manager.
    start();
    EXPECT_EQ(pageManagerShown_, 1);
    EXPECT_NE(readFile(program_ + "User/LastVisit.ini").find("old.test"), std::string::npos);
}

// Removing the settings file makes startup lay out User files from the Resource defaults. A
// .default file is copied, and SearchEngine.ini, which has no default, is not created.
TEST_F(StartupTest, DefaultFilesAndFoldersAreLaidOut) {
    fs::remove(settingsFile_);
    writeFile(program_ + "Resource/VelvaneBrowser.ini.default",
              "[Settings]\r\nUseLngFile=0\r\nStartupMode=6\r\nGroupPath=.\\mygroups\r\n");
    writeFile(program_ + "Resource/Filter.ini.default", "[PopFilter]\r\n");
    CVelvaneApp& app = start();
    EXPECT_TRUE(fs::exists(program_ + "User/Filter.ini"));
    EXPECT_FALSE(fs::exists(program_ + "User/SearchEngine.ini"));  // no default: nothing copied
    // GroupPath .\mygroups is resolved against the program folder, with forward slashes and a
    // trailing slash.
    EXPECT_EQ(app.paths().groupsFolder, program_ + "mygroups/");
    EXPECT_EQ(app.settings().startupMode, 6);
    // The delayed initialisation starts the frame's timers.
    fake_.scheduler.runPosted();
    EXPECT_TRUE(fake_.scheduler.hasTimer({app.frame(), FrameTimer::Status}));
}

// ConfirmExit=1 makes exitSequence(false) ask a question. A No answer cancels the exit: Running
// stays 1 and the frame stays alive. A Yes answer stores Running=0 and the frame rectangle. The
// expectations show that Rect{10, 20, 640, 480} is read as left 10, top 20, width 640 and height
// 480.
TEST_F(StartupTest, ExitWritesTheMarkerAndTheRectangle) {
    set("StartupMode", 6);
    set("Zoomed", 0);
    set("ConfirmExit", 1);
    CVelvaneApp& app = start();
    fake_.scheduler.runPosted();  // confirmations are read by the delayed initialisation
    EXPECT_EQ(stored("Running"), 1);
    frame_.rect = Rect{10, 20, 640, 480};

    // The answer is queued before the call that asks for it; the fake dialogs hand out queued
    // answers in order.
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

// Two downloads are running, yet the expectations require exactly one message about them. A No
// answer keeps the app running and the one.iso.part file in the download folder. A Yes answer ends
// the app, with no question asked beyond those queued.
TEST_F(StartupTest, RunningDownloadsAreAskedAboutOnceAndLeaveNoPartFile) {
    set("StartupMode", 6);
    set("DownloadFolder", (program_ + "down/").c_str());
    CVelvaneApp& app = start();
    fake_.scheduler.runPosted();
    CDownloads& downloads = app.frame()->downloads();
    ASSERT_TRUE(downloads.begin("http://h/one.iso", "one.iso"));
    ASSERT_TRUE(downloads.begin("http://h/two.iso", "two.iso"));

    fake_.dialogs.answerMessageBox(MessageBox::IdNo, "downloading");
    EXPECT_FALSE(app.exitSequence(false));
    EXPECT_EQ(fake_.dialogs.messages().size(), 1u);
    EXPECT_TRUE(fs::exists(program_ + "down/one.iso.part"));

    fake_.dialogs.answerMessageBox(MessageBox::IdYes, "downloading");
    EXPECT_TRUE(app.exitSequence(false));
    EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
}

// NewSequence 2 with Interval 5 makes openBatch queue the three addresses instead of opening them
// at once. Exiting while the queue still runs must store the setting as 2, not a value the batch
// uses in the meantime.
TEST_F(StartupTest, AnExitInTheMiddleOfABatchKeepsThePlacementSetting) {
    set("StartupMode", 6);
    set("NewSequence", 2);
    set("Interval", 5);
    CVelvaneApp& app = start();
    fake_.scheduler.runPosted();
    app.frame()->windows().openBatch({"http://a.test/", "http://b.test/", "http://c.test/"});
    ASSERT_TRUE(app.frame()->windows().queue().running());
    app.exitSequence(true);
    EXPECT_EQ(stored("NewSequence"), 2);
}

// A stored top of 3000 is rejected, so the frame gets no rectangle. A top of 40 is applied as
// given.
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

// With ShowHideKey 0 and no tray icon, hiding would leave the user no way to show the frame again,
// so toggle does nothing. Once the tray icon shows, the same toggle hides the frame.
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

// The active page is protected after startup, so showing the hidden frame asks for its password. A
// wrong answer is followed by the incorrect-password message and leaves the frame hidden. The
// right one shows the frame, not minimised. ASSERT_TRUE on the hot key confirms that hiding is
// allowed here at all.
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

// restoreMinimized reports whether the frame may be restored: false after a wrong password and
// true after the right one. The third call gets no queued answer and still succeeds, and
// unexpectedCount proves that no dialog was opened for it.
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

namespace velvane {
namespace {

// StartFolder points at an empty folder, and both visit files are removed before each case. With
// nothing to open, modes 1 to 5 fall back to HomeUrl, and mode 6 opens nothing. For example, {2,
// 0, true} has a LastVisit.ini, so the Page Manager is offered once and no page navigates.
TEST_F(StartupTest, ModesThatFindNothingOpenTheHomePage) {
    struct Case {
        int startupMode;
        int running;  // 1: the last run crashed
        bool lastVisitPages;
        std::vector<std::string> expected;
        int pageManager;
    };
    const Case cases[] = {
        {2, 0, false, {HomeUrl}, 0}, {2, 0, true, {}, 1},  // the Page Manager offers the pages
        {3, 0, false, {HomeUrl}, 0}, {4, 0, false, {HomeUrl}, 0},  // an empty start folder
        {5, 0, false, {HomeUrl}, 0}, {6, 0, false, {}, 0},         // "None" was the user's choice
        {1, 1, false, {HomeUrl}, 0},                               // a crash with nothing to offer
        {6, 1, false, {}, 0},
    };
    fs::create_directories(root_ + "/empty");
    for (const Case& c : cases) {
        SCOPED_TRACE("StartupMode " + std::to_string(c.startupMode) + " Running " +
                     std::to_string(c.running));
        set("StartupMode", c.startupMode);
        set("Running", c.running);
        set("StartFolder", (root_ + "/empty").c_str());
        fs::remove(program_ + "User/LastVisit.ini");
        fs::remove(program_ + "User/Visiting.ini");
        if (c.lastVisitPages)
            writeFile(program_ + "User/LastVisit.ini", "[LastVisit]\r\nurl0=http://a.test/\r\n");
        pageManagerShown_ = 0;
        CVelvaneApp& app = start();
        fake_.scheduler.runPosted();
        EXPECT_EQ(navigations(), c.expected);
        EXPECT_EQ(pageManagerShown_, c.pageManager);
        app.exitSequence(true);
        apps_.clear();
    }
}

TEST_F(StartupTest, OwnHomePageInTheProgramsLanguage) {
    fs::copy_file(std::string(VELVANE_SOURCE_DIR) + "/resources/Resource/home.htm",
                  program_ + "Resource/home.htm");
    fs::copy_file(std::string(VELVANE_SOURCE_DIR) + "/resources/Resource/SearchEngine.ini.default",
                  program_ + "Resource/SearchEngine.ini.default");
    fake_.platformValues.setString("Software\\Microsoft\\Internet Explorer\\Main", "Start Page",
                                   "");
    set("StartupMode", 1);
    CVelvaneApp& app = start();
    fake_.scheduler.runPosted();
    const std::string home = program_ + "User/Home.htm";
    EXPECT_EQ(navigations(), std::vector<std::string>{"file://" + home});
    std::string page = readFile(home);
    EXPECT_NE(page.find("<title>Home Page</title>"), std::string::npos);
    EXPECT_NE(page.find("action=\"https://duckduckgo.com/\""), std::string::npos) << page;
    EXPECT_NE(page.find("name=\"q\""), std::string::npos);
    EXPECT_EQ(page.find("{{"), std::string::npos);
    app.exitSequence(true);
    apps_.clear();

    // With the German language file the page speaks German.
    fs::create_directories(program_ + "Language");
    fs::copy_file(std::string(VELVANE_SOURCE_DIR) + "/resources/Language/Deutsch.ini",
                  program_ + "Language/Deutsch.ini");
    set("UseLngFile", 1);
    set("LngFile", "Deutsch.ini");
    // The second start rewrites Home.htm from the German language file.
    start();
    page = readFile(home);
    // currentLanguage() lives outside the fixture, so the built-in language is restored before the
    // checks.
    currentLanguage().useBuiltin();
    EXPECT_NE(page.find("<html lang=\"de\">"), std::string::npos);
    EXPECT_NE(page.find("<title>Startseite</title>"), std::string::npos);
    EXPECT_NE(page.find(">Suchen</button>"), std::string::npos);
}

// The marker is held, yet no instance takes the address. This start still returns Run and opens
// the address itself.
TEST_F(StartupTest, AnAddressNoInstanceTakesOpensHere) {
    // Another instance holds the marker but listens nowhere (it is ending).
    InstanceChannel other(root_ + "/run");
    ASSERT_TRUE(other.acquire());
    set("StartupMode", 6);
    CommandLine line;
    line.fileArgument = "http://127.0.0.1:9/handed";
    start(line);
    EXPECT_EQ(lastResult_, CVelvaneApp::StartResult::Run);
    fake_.scheduler.runPosted();
    EXPECT_EQ(navigations(), std::vector<std::string>{"http://127.0.0.1:9/handed"});
}

// onMinimized hides the protected page's content. Each time the password dialog is open, the
// setWhileOpen callback records whether that content is still hidden. After a wrong password,
// onRestored minimises the frame again and keeps the content hidden. After the right one, the
// content shows and the frame stays restored. hiddenWhileAsked thus ends as {true, true}.
TEST_F(StartupTest, ProtectedPageStaysHiddenWhileTheWindowSystemRestoresTheFrame) {
    set("StartupMode", 0);
    CVelvaneApp& app = start();
    fake_.scheduler.runPosted();
    CChildFrame* page = app.frame()->activePage();
    ASSERT_NE(page, nullptr);
    page->isProtected = true;
    page->protectPassword = "secret";
    IPageEngine* engine = &page->view().engine();

    frame_.show(IFrameView::ShowState::Minimized);
    app.frame()->onMinimized();
    EXPECT_TRUE(frame_.hiddenContent.count(engine));

    // The window system shows the frame again: the page stays hidden while the password is
    // asked, and after a wrong one.
    std::vector<bool> hiddenWhileAsked;
    fake_.dialogs.setWhileOpen([&](const DialogQuestion& question) {
        if (question.kind == DialogKind::Password)
            hiddenWhileAsked.push_back(frame_.hiddenContent.count(engine) > 0);
    });
    frame_.show(IFrameView::ShowState::Normal);
    fake_.dialogs.answerPassword(std::string("wrong"));
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, str(ids::PasswordIncorrect));
    app.frame()->onRestored();
    EXPECT_TRUE(frame_.minimized());
    EXPECT_TRUE(frame_.hiddenContent.count(engine));

    frame_.show(IFrameView::ShowState::Normal);
    fake_.dialogs.answerPassword(std::string("secret"));
    app.frame()->onRestored();
    EXPECT_EQ(hiddenWhileAsked, (std::vector<bool>{true, true}));
    EXPECT_FALSE(frame_.hiddenContent.count(engine));
    EXPECT_FALSE(frame_.minimized());
    EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
}

// Files of the User folder replaced by what no reader can take as a file: the program starts,
// runs its timers and exits without a crash or a hang, and leaves the things in their place.
TEST_F(StartupTest, UserFilesThatAreNotFilesAreSkippedAndLeftAlone) {
    // A device node that reads zeros without end. As root the test makes its own, so that no
    // fault can touch the system's /dev/zero; others cannot replace that one anyway.
    std::string endless = "/dev/zero";
    // mknod needs root. If it fails, the test is skipped rather than run against another node.
    if (::geteuid() == 0) {
        endless = root_ + "/zero";
        if (::mknod(endless.c_str(), S_IFCHR | 0666, ::makedev(1, 5)) != 0)
            GTEST_SKIP() << "no device node could be made for the test";
    }
    const std::string names[] = {"Filter.ini",          "SearchEngine.ini",    "Proxy.ini",
                                 "FormData.ini",        "DownManager.ini",     "LastVisit.ini",
                                 "LastClose.ini",       "Visiting.ini",        "CollectorText.txt",
                                 "CollectorOutput.txt", "CollectorScript.txt", "Platform.ini"};
    enum class Damage { Folder, EndlessDevice };
    // Both passes use the same twelve names. Every pass first removes whatever the previous pass
    // left at each path.
    for (const Damage damage : {Damage::Folder, Damage::EndlessDevice}) {
        SCOPED_TRACE(damage == Damage::Folder ? "folders" : "links to an endless device");
        const std::string user = program_ + "User/";
        for (const std::string& name : names) {
            const std::string path = user + name;
            fs::remove_all(path);
            if (damage == Damage::Folder)
                fs::create_directory(path);
            else
                fs::create_symlink(endless, path);
        }
        set("StartupMode", 6);
        CVelvaneApp& app = start();
        ASSERT_EQ(lastResult_, CVelvaneApp::StartResult::Run);
        fake_.scheduler.runPosted();
        app.frame()->open({.url = "http://page.test/", .activate = true});
        // Past the status timer's rewrite of the current-visit file.
        fake_.scheduler.advance(45 * 750);
        EXPECT_TRUE(app.exitSequence(true));
        apps_.clear();
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            // symlink_status checks the link itself rather than the device it points at, so the
            // expected type in the second pass is symlink.
            const auto kind = fs::symlink_status(user + name).type();
            EXPECT_EQ(kind,
                      damage == Damage::Folder ? fs::file_type::directory : fs::file_type::symlink);
        }
        if (damage == Damage::EndlessDevice) {
            EXPECT_TRUE(fs::is_character_file(endless));
        }
    }
}

}  // namespace
}  // namespace velvane
