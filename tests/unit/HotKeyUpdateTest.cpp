// The option page's "Update" of the hide/show hot key, and start-up over a damaged settings file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/CVelvaneApp.h"
#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/IniFile.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePlatform.h"
#include "platform/HotKey.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;

// Fixture that gives each test a fresh temporary tree: a program folder with a User subfolder that
// holds the settings file, and a run folder path that start passes to the app.
class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX of pattern in place, so pattern then names the
        // created folder; ASSERT_NE ends SetUp if it could not be made.
        char pattern[] = "/tmp/velvane-hotkey-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        program_ = root_ + "/program/";
        fs::create_directories(program_ + "User");
        settings_ = program_ + "User/VelvaneBrowser.ini";
    }
    void TearDown() override {
        // The app is destroyed before its folders are removed, so it is gone before its files
        // disappear.
        app_.reset();
        fs::remove_all(root_);
    }
    CVelvaneApp& start() {
        app_ = std::make_unique<CVelvaneApp>(services_, CVelvaneApp::UiHooks{});
        // No command-line arguments; every test expects a normal start that goes on to run.
        EXPECT_EQ(app_->start({}, program_, root_ + "/run"), CVelvaneApp::StartResult::Run);
        return *app_;
    }
    // -99 is the fallback, so it tells a key that was never stored apart from one stored as 0.
    int stored(const char* key) { return IniFile(settings_).readInt("Settings", key, -99); }

    FakePlatform fake_;
    FakeFrameView frame_;
    // Members are built in declaration order, so fake_ and frame_ exist before services_ is taken
    // from them.
    PlatformServices services_ = fake_.services(frame_);
    std::unique_ptr<CVelvaneApp> app_;
    std::string root_, program_, settings_;
};

TEST_F(AppFixture, HotKeyUpdate) {
    // Written before start so the app reads it as it starts.
    IniFile(settings_).writeInt("Settings", "UseLngFile", 0);
    CVelvaneApp& app = start();
    const int ctrl = HotKeyModifier::Control;
    ASSERT_TRUE(fake_.hotKey.registered());  // Ctrl+` by default

    // A combination someone else holds: the message, and the old one comes back.
    fake_.hotKey.holdElsewhere(HotKeyModifier::Alt, 'H');
    // Queues the answer for the message box that shows the HotKeyTaken text.
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, str(ids::HotKeyTaken));
    app.updateHotKey(HotKeyModifier::Alt, 'H');
    EXPECT_EQ(fake_.hotKey.modifiers(), ctrl);
    // 192 is the key of the default Ctrl+` combination, so the previous registration is back in
    // place.
    EXPECT_EQ(fake_.hotKey.virtualKey(), 192);
    // The refused combination left nothing in the settings file.
    EXPECT_EQ(stored("ShowHideKey"), -99);

    fake_.dialogs.answerMessageBox(MessageBox::IdOk, str(ids::HotKeyRegistered));
    app.updateHotKey(ctrl | HotKeyModifier::Shift, 'B');
    // A successful update stores both the modifier bits and the key.
    EXPECT_EQ(stored("ShowHideModifiers"), ctrl | HotKeyModifier::Shift);
    EXPECT_EQ(stored("ShowHideKey"), 'B');

    // An empty key asks first; No keeps everything.
    fake_.dialogs.answerMessageBox(MessageBox::IdNo, str(ids::AskClearHotKey));
    app.updateHotKey(0, 0);
    // Answering No leaves the current registration in place.
    EXPECT_TRUE(fake_.hotKey.registered());
    fake_.dialogs.answerMessageBox(MessageBox::IdYes, str(ids::AskClearHotKey));
    app.updateHotKey(0, 0);
    EXPECT_FALSE(fake_.hotKey.registered());
    // Clearing stores zeros rather than removing the keys, so stored returns 0 and not -99.
    EXPECT_EQ(stored("ShowHideKey"), 0);
    EXPECT_EQ(stored("ShowHideModifiers"), 0);
    // No message box appeared beyond the ones answered above.
    EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
}

TEST_F(AppFixture, DamagedSettingsFileStartsWithDefaults) {
    // A fixed seed makes the same garbage on every run.
    std::mt19937 random(7);
    std::string garbage(64 * 1024, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    // A readable section follows 64 KiB of random bytes, and StartupMode in it holds text instead
    // of a number.
    garbage += "\r\n[Settings]\r\nUseLngFile=0\r\nStartupMode=zz\r\n";
    // Binary mode writes the zero bytes and the CR LF pairs unchanged.
    std::ofstream(settings_, std::ios::binary) << garbage;

    CVelvaneApp& app = start();
    EXPECT_EQ(app.settings().startupMode, 0);  // a value that is not a number reads as 0
    // Runs the tasks queued during start-up before the exit sequence.
    fake_.scheduler.runPosted();
    EXPECT_TRUE(app.exitSequence(true));
    // The user's file is still there, with what was written at exit.
    EXPECT_EQ(stored("Running"), 0);
    std::ifstream in(settings_, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), {});
    // The file is still larger than the 64 KiB of garbage allows for, so the damaged content was
    // kept and not replaced by a fresh file.
    EXPECT_GT(after.size(), 60'000u);
}

}  // namespace
}  // namespace velvane
