#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/CVelvaneApp.h"
#include "app/settings/IniFile.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePlatform.h"
#include "ui/CommandIds.h"
#include "ui/ScreenModes.h"
#include "windows/CMainFrame.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;

// The whole program on the fake platform, so that F11 and F12 run through the main frame's
// command table and the modes meet the start-up and exit sequences.
class ScreenModesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/velvane-modes-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        program_ = root_ + "/program/";
        fs::create_directories(program_ + "User");
        set("UseLngFile", 0);
        set("StartupMode", 6);
    }
    void TearDown() override {
        app_.reset();
        fs::remove_all(root_);
    }
    void set(const char* key, int value) {
        IniFile(program_ + "User/VelvaneBrowser.ini").writeInt("Settings", key, value);
    }
    int stored(const char* key) {
        return IniFile(program_ + "User/VelvaneBrowser.ini").readInt("Settings", key, -99);
    }
    CMainFrame& start() {
        app_ = std::make_unique<CVelvaneApp>(services_, CVelvaneApp::UiHooks{});
        EXPECT_EQ(app_->start({}, program_, root_ + "/run"), CVelvaneApp::StartResult::Run);
        return *app_->frame();
    }

    FakePlatform fake_;
    FakeFrameView view_;
    PlatformServices services_ = fake_.services(view_);
    std::unique_ptr<CVelvaneApp> app_;
    std::string root_;
    std::string program_;
};

TEST_F(ScreenModesTest, FullScreenKeepsTheStoredBarsAndTogglesBack) {
    // Address bar and status bar stay; tab bar and menu bar give way.
    set("FullScreenShow", static_cast<int>(FrameBar::Address | FrameBar::Status));
    CMainFrame& frame = start();
    EXPECT_FALSE(view_.fullScreen);
    EXPECT_FALSE(frame.commands().isChecked(cmd::FullScreen));

    frame.onCommand(cmd::FullScreen);
    EXPECT_TRUE(view_.fullScreen);
    EXPECT_EQ(view_.hiddenBars, FrameBar::Toolbar | FrameBar::ExternalToolbar | FrameBar::Search |
                                    FrameBar::Favorites | FrameBar::Links | FrameBar::Tabs |
                                    FrameBar::System | FrameBar::Menu);
    EXPECT_TRUE(frame.commands().isChecked(cmd::FullScreen));
    EXPECT_FALSE(view_.watchingTopEdge);

    frame.onCommand(cmd::FullScreen);
    EXPECT_FALSE(view_.fullScreen);
    EXPECT_EQ(view_.hiddenBars, 0u);
    EXPECT_FALSE(frame.commands().isChecked(cmd::FullScreen));
}

TEST_F(ScreenModesTest, AutoHideBringsTheBarsBackAtTheTopEdge) {
    set("AutoHideShow", static_cast<int>(FrameBar::Status));
    constexpr unsigned kAutoHidden = FrameBar::Present & ~FrameBar::Status;
    CMainFrame& frame = start();
    ScreenModes& modes = frame.screenModes();
    // The pointer at the top edge means nothing outside auto hide.
    modes.onPointerAtTopEdge();
    EXPECT_FALSE(modes.barsRevealed());

    frame.onCommand(cmd::AutoHide);
    EXPECT_TRUE(view_.watchingTopEdge);
    EXPECT_FALSE(view_.fullScreen);
    EXPECT_EQ(view_.hiddenBars, kAutoHidden);
    EXPECT_TRUE(frame.commands().isChecked(cmd::AutoHide));

    modes.onPointerAtTopEdge();
    EXPECT_EQ(view_.hiddenBars, 0u);
    modes.onPointerLeftBars();
    EXPECT_EQ(view_.hiddenBars, kAutoHidden);

    // Both modes: a bar stays only when both sets keep it; the top edge still reveals them all.
    frame.onCommand(cmd::FullScreen);
    EXPECT_EQ(view_.hiddenBars, kAutoHidden);
    modes.onPointerAtTopEdge();
    EXPECT_EQ(view_.hiddenBars, 0u);
    modes.onPointerLeftBars();

    frame.onCommand(cmd::AutoHide);
    EXPECT_FALSE(view_.watchingTopEdge);
    // The default full-screen set (588) keeps the address, search, tab and status bars.
    EXPECT_EQ(view_.hiddenBars, FrameBar::Toolbar | FrameBar::ExternalToolbar |
                                    FrameBar::Favorites | FrameBar::Links | FrameBar::System |
                                    FrameBar::Menu);
}

TEST_F(ScreenModesTest, StoredModesAreEnteredAtStartAndWrittenAtExit) {
    set("FullScreen", 1);
    set("AutoHide", 0);
    CMainFrame& frame = start();
    EXPECT_TRUE(view_.fullScreen);
    EXPECT_FALSE(view_.watchingTopEdge);

    frame.onCommand(cmd::FullScreen);
    frame.onCommand(cmd::AutoHide);
    ASSERT_TRUE(app_->exitSequence(true));
    EXPECT_EQ(stored("FullScreen"), 0);
    EXPECT_EQ(stored("AutoHide"), 1);
    // The status bar's own switch is not the mode's business.
    EXPECT_EQ(IniFile(program_ + "User/VelvaneBrowser.ini").readInt("Bands", "Status", -99), 1);
}

}  // namespace
}  // namespace velvane
