// The tab bar of the running program under real pointer events: a drag reorders the tabs and a
// middle click closes one.
#include <gtest/gtest.h>

#include <glibmm/spawn.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "gtk/GtkProgram.h"
#include "gtk/SkinImages.h"
#include "gtk/TabBarWidget.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CTabBar.h"
#include "windows/CWindowManager.h"

namespace velvane::gui {
namespace {

class TabBarGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_.setSetting("AllowMC", 1);      // middle click: "Close Window"
        folder_.setSetting("NewSequence", 0);  // new tabs at the end of the row
        GtkProgram::Options options = folder_.programOptions();
        program_ = std::make_unique<GtkProgram>(options);
        ASSERT_EQ(program_->start(CommandLine{}), CVelvaneApp::StartResult::Run);
    }
    void TearDown() override {
        if (program_) program_->app().exitSequence(true);
    }

    CWindowManager& windows() { return program_->app().frame()->windows(); }
    CTabBar& tabs() { return windows().tabs(); }
    TabBarWidget& widget() { return program_->window().tabBar(); }

    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (int i = 0; i < tabs().count(); ++i) out.push_back(tabs().item(i).text);
        return out;
    }
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (int i = 0; i < tabs().count(); ++i) out.push_back(tabs().window(i)->title);
        return out;
    }

    // The screen position of the middle of tab index, once the bar shows it.
    bool tabOnScreen(int index, int& x, int& y) {
        int insideX = 0;
        int insideY = 0;
        if (!waitUntil([&] { return widget().tabCentre(index, insideX, insideY); })) return false;
        int originX = 0;
        int originY = 0;
        widget().get_window()->get_origin(originX, originY);
        x = originX + insideX;
        y = originY + insideY;
        return true;
    }

    // Runs xdotool with the arguments and lets the program take the events it sent.
    static void pointer(const std::string& arguments) {
        int status = 0;
        Glib::spawn_command_line_sync("xdotool " + arguments, nullptr, nullptr, &status);
        ASSERT_EQ(status, 0) << "xdotool " << arguments;
        runMainLoopFor(150ms);
    }

    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
};

TEST_F(TabBarGuiTest, DragReordersTabsAndMiddleClickClosesOne) {
    const std::vector<std::string> names{"Alpha", "Beta", "Gamma", "Delta"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        server_.serveHtml("/" + names[i], names[i], "<p>" + names[i] + "</p>");
        // One at a time: a tab is added when its page starts to load.
        windows().openUrl(server_.url("/" + names[i]), false);
        ASSERT_TRUE(waitUntil([&] { return titles().size() == i + 1 && titles()[i] == names[i]; }))
            << testing::PrintToString(titles());
    }
    ASSERT_TRUE(waitUntil([&] { return titles() == names; })) << testing::PrintToString(titles());
    ASSERT_TRUE(waitUntil([&] { return program_->window().visible(); }));
    ASSERT_EQ(texts(), (std::vector<std::string>{"1-Alpha", "2-Beta", "3-Gamma", "4-Delta"}));

    // Drag the first tab onto the third: it lands after it.
    int fromX = 0, fromY = 0, toX = 0, toY = 0;
    ASSERT_TRUE(tabOnScreen(0, fromX, fromY));
    ASSERT_TRUE(tabOnScreen(2, toX, toY));
    pointer("mousemove " + std::to_string(fromX) + " " + std::to_string(fromY));
    pointer("mousedown 1");
    pointer("mousemove " + std::to_string((fromX + toX) / 2) + " " + std::to_string(toY));
    pointer("mousemove " + std::to_string(toX) + " " + std::to_string(toY));
    pointer("mouseup 1");
    ASSERT_TRUE(waitUntil([&] { return titles()[2] == "Alpha"; }, 5s))
        << testing::PrintToString(titles());
    EXPECT_EQ(titles(), (std::vector<std::string>{"Beta", "Gamma", "Alpha", "Delta"}));
    EXPECT_EQ(texts(), (std::vector<std::string>{"1-Beta", "2-Gamma", "3-Alpha", "4-Delta"}));

    // Middle click on "2-Gamma" closes its page; the tabs after it are numbered again.
    int x = 0, y = 0;
    ASSERT_TRUE(tabOnScreen(1, x, y));
    pointer("mousemove " + std::to_string(x) + " " + std::to_string(y));
    pointer("click 2");
    ASSERT_TRUE(waitUntil([&] { return tabs().count() == 3; }, 5s));
    EXPECT_EQ(titles(), (std::vector<std::string>{"Beta", "Alpha", "Delta"}));
    EXPECT_EQ(texts(), (std::vector<std::string>{"1-Beta", "2-Alpha", "3-Delta"}));
    EXPECT_EQ(tabs().item(1).tooltip, "Alpha");
}

TEST(TabBarSkinTest, TabIconsComeFromTheSkinOrTheDefaultSkinWithMagentaClear) {
    ProgramFolder folder;
    const std::string skins = std::string(VELVANE_BINARY_DIR) + "/skin/";
    const std::string own = folder.path() + "bare-skins/";  // without a "default" skin
    std::filesystem::create_directories(own + "Empty");

    const SkinImages fallback = SkinImages::load(skins, "NoSuchSkin", "TaskBar.bmp");
    ASSERT_EQ(fallback.count(), 11);
    EXPECT_EQ(fallback.width(), 11);  // tab icons are 11 x 16, not squares
    EXPECT_EQ(fallback.height(), 16);
    const auto icon = fallback.image(0);
    ASSERT_TRUE(icon && icon->get_has_alpha());
    EXPECT_EQ(icon->get_pixels()[3], 0) << "the magenta corner shows through";
    EXPECT_FALSE(fallback.image(11));
    // The other strips keep square images.
    const SkinImages systemBar = SkinImages::load(skins, "default", "SystemBar.bmp");
    EXPECT_EQ(systemBar.count(), 6);
    EXPECT_EQ(systemBar.width(), 16);

    // Neither the chosen skin nor "default" has the file: no icons, and no failure.
    EXPECT_TRUE(SkinImages::load(own, "Empty", "TaskBar.bmp").empty());
    // A file that is no image gives none either.
    std::ofstream(own + "Empty/TaskBar.bmp") << "not a bitmap";
    EXPECT_TRUE(SkinImages::load(own, "Empty", "TaskBar.bmp").empty());
}

}  // namespace
}  // namespace velvane::gui
