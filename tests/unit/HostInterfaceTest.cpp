/*
 * Checks the host interface through the window-manager fixture. Download-control commands flip one
 * bit of a page's mask, save it, pass it to the engine, and reload unless Ctrl is held. When no
 * default property is stored, it is computed from platform values. The silent setting is mirrored
 * to "Disable Script Debugger" and turns script errors into a status text. The ActiveX download
 * and Flash switches are also covered, and page extension messages are routed to ExternalCall and
 * to the content-filter collector.
 */
#include "engine/HostInterface.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "WindowManagerFixture.h"
#include "engine/ExternalCall.h"
#include "fake/FakePageEngine.h"
#include "ui/CommandIds.h"
#include "windows/PageEventHooks.h"

namespace velvane {
namespace {

class HostInterfaceTest : public WindowManagerFixture {
  protected:
    FakePageEngine& engine(CChildFrame& window) {
        // dynamic_cast on a reference throws std::bad_cast if the page's engine is not the fake.
        return dynamic_cast<FakePageEngine&>(window.view().engine());
    }
    int refreshes(CChildFrame& window) {
        const auto& ops = engine(window).operations();
        // Each reload shows up in the engine's operation log as "refresh 0".
        return static_cast<int>(std::count(ops.begin(), ops.end(), "refresh 0"));
    }
    void message(CChildFrame& window, const std::string& name, const std::string& payload) {
        frame().pageHooks().extensionMessage(window.view(), name, payload);
        run();
    }
    std::optional<std::string> platformValue(const std::string& key, const std::string& name) {
        return fake_.platformValues.getString(key, name);
    }
};

TEST_F(HostInterfaceTest, DownloadControlCommandsToggleTheirBitAndReloadUnlessCtrlIsHeld) {
    struct Case {
        int id;
        std::uint32_t bit;
        bool checkedWhenSet;
    };
    // For the No* bits a set bit means the feature is off, so the menu check shows the bit
    // cleared.
    const Case cases[] = {
        {cmd::ShowImages, DownloadControl::Images, true},
        {cmd::PlaySounds, DownloadControl::BgSounds, true},
        {cmd::PlayVideos, DownloadControl::Videos, true},
        {cmd::EnableActiveX, DownloadControl::NoRunActiveX, false},
        {cmd::EnableJava, DownloadControl::NoJava, false},
        {cmd::EnableScripts, DownloadControl::NoScripts, false},
    };
    // No page: nothing to act on.
    for (const Case& c : cases) EXPECT_FALSE(frame().commands().isEnabled(c.id));

    CChildFrame* page = openPage("page", true);
    ASSERT_NE(page, nullptr);
    NavigationState& nav = page->view().nav;
    const std::uint32_t start = DownloadControl::Images | DownloadControl::Videos;
    for (const Case& c : cases) {
        for (bool control : {false, true}) {
            // The mask is reset each round so every toggle starts from Images|Videos. For
            // ShowImages, the Images bit is cleared, so the check goes off.
            nav.initDownloadControl(start);
            fake_.modifierKeys.setControl(control);
            const bool checkedBefore = frame().commands().isChecked(c.id);
            const int refreshesBefore = refreshes(*page);
            command(c.id);
            EXPECT_EQ(nav.downloadControl(), start ^ c.bit) << c.id;
            EXPECT_EQ(nav.savedDownloadControl(), nav.downloadControl()) << c.id;
            EXPECT_EQ(engine(*page).downloadControl(), nav.downloadControl()) << c.id;
            // Only a toggle without Ctrl adds one reload.
            EXPECT_EQ(refreshes(*page), refreshesBefore + (control ? 0 : 1)) << c.id;
            EXPECT_NE(frame().commands().isChecked(c.id), checkedBefore) << c.id;
            EXPECT_EQ(frame().commands().isChecked(c.id),
                      ((nav.downloadControl() & c.bit) != 0) == c.checkedWhenSet)
                << c.id;
        }
    }
}

TEST_F(HostInterfaceTest, DefaultPropertyComesFromThePlatformSwitchesWhenNotStored) {
    const std::string key = HostInterface::kMainKey;
    struct Case {
        std::optional<std::string> images, videos, sounds;
        int expected;
    };
    // Images gives 0x10, videos 0x20 and sounds 0x40, and a missing value counts as on. The
    // upper-case "YES" counts as off, which is why the fourth row is 0x20 rather than 0x60.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, 0x70},
        {"yes", "yes", "yes", 0x70},
        {"yes", "no", "no", 0x10},
        {"no", "yes", "YES", 0x20},
        {"no", "no", "no", 0},
    };
    for (const Case& c : cases) {
        FakePlatformValues values;
        if (c.images) values.setString(key, "Display Inline Images", *c.images);
        if (c.videos) values.setString(key, "Display Inline Videos", *c.videos);
        if (c.sounds) values.setString(key, "Play_Background_Sounds", *c.sounds);
        EXPECT_EQ(HostInterface::computedDefaultProperty(values), c.expected);
    }

    fake_.platformValues.setString(key, "Display Inline Images", "no");
    // With nothing stored, the frame computes its default: images "no" leaves videos and sounds,
    // 0x60.
    EXPECT_EQ(frame().settings().defaultProperty, 0x60);
}

TEST_F(HostInterfaceTest, StoredDefaultPropertyIsKept) {
    settings_.defaultProperty = 0x90;
    EXPECT_EQ(frame().settings().defaultProperty, 0x90);
}

TEST_F(HostInterfaceTest, SilentIsMirroredAndTurnsScriptErrorsIntoAStatusText) {
    const std::string key = HostInterface::kMainKey;
    // Opening a page writes the silent setting to this value, so "no" is replaced by "yes".
    fake_.platformValues.setString(key, "Disable Script Debugger", "no");
    CChildFrame* page = openPage("page", true);
    EXPECT_EQ(platformValue(key, "Disable Script Debugger"), "yes");

    message(*page, HostInterface::kScriptErrorMessage, "ReferenceError: x is not defined");
    EXPECT_EQ(view_.statusText, "Script Error!");

    settings_.silent = 0;
    // silentChanged writes the value again and stops the status text for later script errors.
    frame().host().silentChanged();
    EXPECT_EQ(platformValue(key, "Disable Script Debugger"), "no");
    view_.statusText.clear();
    message(*page, HostInterface::kScriptErrorMessage, "ReferenceError: x is not defined");
    EXPECT_EQ(view_.statusText, "");
}

TEST_F(HostInterfaceTest, ActiveXDownloadAndFlashSwitches) {
    settings_.disDownActivex = 1;
    EXPECT_TRUE(frame().commands().isChecked(cmd::DisableDownloadActiveX));
    command(cmd::DisableDownloadActiveX);
    EXPECT_EQ(settings_.disDownActivex, 0);
    EXPECT_FALSE(frame().commands().isChecked(cmd::DisableDownloadActiveX));

    const std::string key = HostInterface::kFlashKey;
    EXPECT_FALSE(frame().commands().isChecked(cmd::DisableFlash));
    command(cmd::DisableFlash);
    // Disabling Flash writes 1024 to the compatibility flags, and enabling it writes 0.
    EXPECT_EQ(platformValue(key, "Compatibility Flags"), "1024");
    EXPECT_TRUE(frame().commands().isChecked(cmd::DisableFlash));
    command(cmd::DisableFlash);
    EXPECT_EQ(platformValue(key, "Compatibility Flags"), "0");

    // A store that cannot be written keeps showing the old value.
    fake_.platformValues.setReadOnly(true);
    command(cmd::DisableFlash);
    // The write fails, so the check still reflects the stored 0.
    EXPECT_FALSE(frame().commands().isChecked(cmd::DisableFlash));
}

TEST_F(HostInterfaceTest, PageMessagesReachTheExternalObjectAndTheCollector) {
    CChildFrame* page = openPage("page", true);
    // vbExec from a page of the web does nothing; the posted command would have run by now.
    const int tabs = wm().windowCount();
    // The payload is the calling address, the method name and its argument, one per line.
    message(*page, ExternalCall::kMessageName,
            "http://site.test/page\nvbExec\n" + std::to_string(cmd::BlankPage));
    EXPECT_EQ(wm().windowCount(), tabs);
    // Nor does a web page whose process claims to be a page of the program folder.
    IniTestFolder::put(paths_.programFolder + "own.htm", "<p>own</p>");
    const std::string own = "file://" + paths_.programFolder + "own.htm";
    // What matters is the engine's own location, not the address written in the payload.
    message(*page, ExternalCall::kMessageName, own + "\nvbExec\n" + std::to_string(cmd::BlankPage));
    EXPECT_EQ(wm().windowCount(), tabs);
    // The same call from a page of the program folder opens the blank page.
    dynamic_cast<FakePageEngine&>(page->view().engine()).setLocation(own, "own");
    message(*page, ExternalCall::kMessageName, own + "\nvbExec\n" + std::to_string(cmd::BlankPage));
    EXPECT_EQ(wm().windowCount(), tabs + 1);

    // With outputSaveTime at 0, each filtered address is written as one line without a time.
    settings_.outputSaveUrlFilter = 1;
    settings_.outputSaveTime = 0;
    message(*page, RequestFilterSync::kContentFilteredMessage, "http://ads.test/b.gif");
    EXPECT_EQ(IniTestFolder::get(paths_.userFolder + "CollectorOutput.txt"),
              "Content Filter => http://ads.test/b.gif\r\n");
}

}  // namespace
}  // namespace velvane
