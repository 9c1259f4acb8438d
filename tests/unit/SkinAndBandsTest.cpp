/*
 * Tests of the skin folder lookup and skin menu, image strip cutting, the band bar layout, menu
 * image places, system bar buttons and the monitor window. Most parts register commands on a
 * CommandTable, so the tests drive them through execute and read isChecked and isEnabled. Hooks
 * are replaced with counters to see when a change is applied.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "IniTestFolder.h"
#include "app/settings/AppSettings.h"
#include "app/settings/SettingsStore.h"
#include "fake/FakeFrameView.h"
#include "fake/FakeScreenMetrics.h"
#include "ui/BandLayout.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/MenuImageList.h"
#include "ui/MonitorWindow.h"
#include "ui/SkinChooser.h"
#include "ui/SkinFiles.h"
#include "ui/SystemBarButtons.h"

namespace velvane {
namespace {

// Builds a skin folder of four skins. default has Go.bmp and BackGround.bmp, Blue has only
// MainTool24.bmp, and a plain text file sits beside them.
class SkinFolderTest : public ::testing::Test {
  protected:
    SkinFolderTest() {
        for (const char* skin : {"default", "Blue", "aqua", "DEFAULT2"})
            std::filesystem::create_directories(folder_.path() + "/skin/" + skin);
        put("default/Go.bmp");
        put("default/BackGround.bmp");
        put("Blue/MainTool24.bmp");
        IniTestFolder::put(folder_.path() + "/skin/notes.txt", "not a skin");
    }
    void put(const std::string& file) { IniTestFolder::put(skins() + "/" + file, "BM"); }
    std::string skins() const { return folder_.path() + "/skin"; }

    IniTestFolder folder_;
};

TEST_F(SkinFolderTest, FilesComeFromTheSkinElseFromDefault) {
    const struct {
        const char* skin;
        const char* file;
        const char* foundIn;  // "" when neither has it
    } cases[] = {
        {"Blue", "MainTool24.bmp", "Blue"},
        {"Blue", "Go.bmp", "default"},  // the skin lacks it
        {"Blue", "SystemBar.bmp", ""},  // neither has it
        {"missing", "Go.bmp", "default"},
        {"../skin/Blue", "MainTool24.bmp", ""},  // a name never leads out of the folder
    };
    for (const auto& c : cases) {
        // An empty foundIn means find must return an empty path.
        const std::string expected = *c.foundIn ? skins() + "/" + c.foundIn + "/" + c.file : "";
        EXPECT_EQ(SkinFiles::find(skins(), c.skin, c.file), expected) << c.skin << " " << c.file;
    }
    // The background has no fall-back to the default skin.
    EXPECT_EQ(SkinFiles::findOwn(skins(), "Blue", "BackGround.bmp"), "");
    // findOwn still finds the file in the named skin itself.
    EXPECT_NE(SkinFiles::findOwn(skins(), "default", "BackGround.bmp"), "");
}

TEST_F(SkinFolderTest, TheSkinMenuListsTheSubFoldersButDefault) {
    // The list holds every subfolder but "default" in byte order, so capitals sort first. DEFAULT2
    // is kept, and the text file is skipped. A missing folder gives an empty list.
    EXPECT_EQ(SkinFiles::list(skins()), (std::vector<std::string>{"Blue", "DEFAULT2", "aqua"}));
    EXPECT_TRUE(SkinFiles::list(skins() + "/none").empty());

    AppSettings settings;
    settings.skinName = "blue";
    CommandTable commands;
    const std::string folder = skins();
    // "blue" matches the folder "Blue".
    SkinChooser chooser(settings, folder);
    chooser.registerCommands(commands);
    int applied = 0;
    chooser.hooks.applySkin = [&] { ++applied; };
    std::vector<MenuItem> menu;
    // Each skin becomes an item numbered from 1, with id SkinBase plus its index.
    chooser.fillMenu(menu);
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0].caption, "1. Blue");
    EXPECT_EQ(menu[2].id, cmd::SkinBase + 2);
    EXPECT_TRUE(commands.isChecked(cmd::SkinBase));  // compared without regard to case
    EXPECT_FALSE(commands.isChecked(cmd::UseDefaultSkin));

    // SkinBase + 2 is "aqua". Choosing it stores the name and calls applySkin once.
    commands.execute(cmd::SkinBase + 2);
    EXPECT_EQ(settings.skinName, "aqua");
    EXPECT_EQ(applied, 1);
    commands.execute(cmd::UseDefaultSkin);
    EXPECT_EQ(settings.skinName, "default");
    EXPECT_TRUE(commands.isChecked(cmd::UseDefaultSkin));
    // SkinBase + 3 lies beyond the three skins, so it is disabled.
    EXPECT_FALSE(commands.isEnabled(cmd::SkinBase + 3));
}

TEST(SkinFilesTest, StripsAreCutFromTheLeft) {
    const struct {
        int width, height, imageWidth;
        std::vector<int> lefts;
    } cases[] = {
        {48, 16, 16, {0, 16, 32}},
        {50, 16, 16, {0, 16, 32}},  // a narrow rest is left out
        {121, 16, 11, {0, 11, 22, 33, 44, 55, 66, 77, 88, 99, 110}},
        {36, 12, 0, {0, 12, 24}},  // square by the strip's height
        {10, 16, 16, {}},
        {0, 0, 0, {}},
    };
    // Cuts give the left edge of each whole image. Example: width 50 by 16 gives 3 cuts, and the 2
    // pixels left over are dropped. An image width of 0 uses the height, so 36 by 12 gives 3 cuts.
    for (const auto& c : cases)
        EXPECT_EQ(SkinFiles::cuts(c.width, c.height, c.imageWidth), c.lefts) << c.width;
    EXPECT_EQ(SkinFiles::imageWidthOf("StatusTool.bmp"), 12);
    EXPECT_EQ(SkinFiles::imageWidthOf("BackGround.bmp"), 0);
}

TEST(BandLayoutTest, StoredOrderAndHiddenBands) {
    IniTestFolder folder;
    const std::string file = folder.file("VelvaneBrowser.ini");
    // 12345 and the 0 entry add no band: seven bands come back, two from the stored ids and the
    // others after them.
    IniTestFolder::put(file,
                       "[BandBar]\nband0=33255\nsize0=300\nstyle0=0\nband1=33254\nstyle1=8\n"
                       "band2=12345\nband3=0\n");
    BandLayout layout(file);
    layout.load();
    std::vector<int> order;
    for (const BandBarEntry& band : layout.bands()) order.push_back(band.id);
    EXPECT_EQ(order,
              (std::vector<int>{cmd::AddressBar, cmd::MainToolbar, cmd::SearchBar, cmd::LinksBar,
                                cmd::FavoritesBar, cmd::ExternalToolbar, cmd::SystemBar}));
    EXPECT_FALSE(layout.visible(cmd::MainToolbar));
    CommandTable commands;
    layout.registerCommands(commands);
    int applied = 0;
    layout.hooks.apply = [&] { ++applied; };
    // Each band command toggles its band and calls apply. The stored width stays.
    commands.execute(cmd::MainToolbar);
    EXPECT_TRUE(commands.isChecked(cmd::MainToolbar));
    commands.execute(cmd::AddressBar);
    EXPECT_FALSE(layout.visible(cmd::AddressBar));
    EXPECT_EQ(layout.bands().front().size, 300);  // the width stays
    EXPECT_EQ(applied, 2);

    // The links and favorites bars are bands of their own; what is hidden comes back so.
    commands.execute(cmd::FavoritesBar);
    EXPECT_TRUE(layout.visible(cmd::LinksBar));
    EXPECT_FALSE(commands.isChecked(cmd::FavoritesBar));
    // Written back and loaded again, the bands compare equal, hidden ones included.
    ASSERT_TRUE(BarLayout::writeBandBar(SettingsStore(file), layout.bands()));
    BandLayout restored(file);
    restored.load();
    EXPECT_EQ(restored.bands(), layout.bands());
    EXPECT_FALSE(restored.visible(cmd::FavoritesBar));
    EXPECT_TRUE(restored.visible(cmd::LinksBar));
    EXPECT_FALSE(restored.visible(cmd::AddressBar));
}

TEST(MenuImageListTest, CommandsTakeTheirImageByPlace) {
    const struct {
        int command;
        int position;
    } cases[] = {
        {cmd::Back, 0},
        {cmd::Options, 30},
        {cmd::CleanAll, 38},  // a tool bar button, though the menu strip draws it too
        {cmd::CloseAll, 42},  // the system bar's third image
        {cmd::Close, 45},     // after the tool strip's 40 places
        {cmd::AddToFavorites, 46},
        {cmd::SetSearchEngine, 53},
        {cmd::MainToolbar, -1},  // no image
        {0, -1},
    };
    // positionOf gives a command's image index in the menu image list, or -1 when there is none.
    for (const auto& c : cases)
        EXPECT_EQ(MenuImageList::positionOf(c.command), c.position) << c.command;
}

TEST(SystemBarButtonsTest, MenuItemsSwitchTheButtonsAndWriteThem) {
    IniTestFolder folder;
    const std::string file = folder.file("VelvaneBrowser.ini");
    AppSettings settings;
    CommandTable commands;
    SystemBarButtons buttons(settings, file);
    buttons.registerCommands(commands);
    int rebuilt = 0;
    buttons.hooks.rebuild = [&] { ++rebuilt; };
    // The restore button starts shown. Toggling it hides it, writes 0 under WinButtons key "4" and
    // calls rebuild once.
    EXPECT_TRUE(commands.isChecked(cmd::SystemBarRestore));
    commands.execute(cmd::SystemBarRestore);
    EXPECT_FALSE(buttons.shown(4));
    EXPECT_EQ(settings.winButtonRestore, 0);
    EXPECT_EQ(SettingsStore(file).readInt("WinButtons", "4", 1), 0);
    EXPECT_EQ(rebuilt, 1);
    // Entry 5 of the button table is Close.
    EXPECT_EQ(SystemBarButtons::all()[5].command, cmd::Close);
}

// The screen is 1280 by 800 with a work area of 1280 by 760. The view hooks record what the
// monitor window shows, and its rect reports x 900.
class MonitorWindowTest : public ::testing::Test {
  protected:
    MonitorWindowTest() {
        screen_.set({0, 0, 1280, 800}, {0, 0, 1280, 760});
        monitor_.view.show = [this](const Rect& rect, double opacity) {
            shownAt_ = rect;
            opacity_ = opacity;
            visible_ = true;
        };
        monitor_.view.hide = [this] { visible_ = false; };
        monitor_.view.visible = [this] { return visible_; };
        monitor_.view.rect = [this] { return Rect{900, 20, 32, 32}; };
        monitor_.view.setOpacity = [this](double opacity) { opacity_ = opacity; };
        monitor_.registerCommands(commands_);
    }

    AppSettings settings_;
    FakeFrameView frame_;
    FakeScreenMetrics screen_;
    CommandTable commands_;
    MonitorWindow monitor_{settings_, frame_, screen_};
    Rect shownAt_;
    double opacity_ = 0;
    bool visible_ = false;
};

TEST_F(MonitorWindowTest, ShownOnScreenWithItsOpacityAndRememberedAtExit) {
    settings_.monitorLeft = 5000;  // left from a larger screen
    monitor_.showAtStart();
    // The stored left of 5000 is pulled back so the 32-wide window ends at the edge: 1280 - 32 =
    // 1248. The opacity is the stored 180 out of 255.
    EXPECT_EQ(shownAt_, (Rect{1248, 180, 32, 32}));
    EXPECT_DOUBLE_EQ(opacity_, 180 / 255.0);
    EXPECT_TRUE(commands_.isChecked(cmd::Monitor));

    // 3 is refused with false and the stored 180 is kept. 255 gives an opacity of 1.0.
    EXPECT_FALSE(monitor_.setOpacity(3));  // ignored: the old opacity stays
    EXPECT_EQ(settings_.monitorTrans, 180);
    EXPECT_TRUE(monitor_.setOpacity(255));
    EXPECT_DOUBLE_EQ(opacity_, 1.0);

    // Stores whether the window is shown and its left from the view's rect. Once the window is
    // hidden, the left stays at 900.
    monitor_.rememberState();
    EXPECT_EQ(settings_.showMonitor, 1);
    EXPECT_EQ(settings_.monitorLeft, 900);
    commands_.execute(cmd::Monitor);
    EXPECT_FALSE(visible_);
    monitor_.rememberState();
    EXPECT_EQ(settings_.showMonitor, 0);
    EXPECT_EQ(settings_.monitorLeft, 900);

    settings_.showMonitor = 0;
    // With showMonitor at 0 the window stays hidden at start.
    monitor_.showAtStart();
    EXPECT_FALSE(visible_);
}

}  // namespace
}  // namespace velvane
