// The tab bar of the running program under real pointer events: a drag reorders the tabs and a
// middle click closes one.
#include <gtest/gtest.h>

#include <gdkmm/device.h>
#include <gdkmm/seat.h>
#include <glibmm/spawn.h>

#include <cmath>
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

// The pointer events the program has handled, as the display delivered them, for as long as it
// lives.
class HandledPointerEvents {
  public:
    HandledPointerEvents() { gdk_event_handler_set(&HandledPointerEvents::handle, this, nullptr); }
    ~HandledPointerEvents() {
        gdk_event_handler_set([](GdkEvent* event, gpointer) { gtk_main_do_event(event); }, nullptr,
                              nullptr);
    }
    HandledPointerEvents(const HandledPointerEvents&) = delete;
    HandledPointerEvents& operator=(const HandledPointerEvents&) = delete;

    int presses() const { return presses_; }
    int releases() const { return releases_; }
    // Whether the last motion handled ended at this screen position.
    bool lastMotionAt(int x, int y) const { return motionX_ == x && motionY_ == y; }

  private:
    static void handle(GdkEvent* event, gpointer data) {
        gtk_main_do_event(event);
        auto* self = static_cast<HandledPointerEvents*>(data);
        switch (event->type) {
            case GDK_MOTION_NOTIFY:
                self->motionX_ = static_cast<int>(std::lround(event->motion.x_root));
                self->motionY_ = static_cast<int>(std::lround(event->motion.y_root));
                break;
            case GDK_BUTTON_PRESS:
                ++self->presses_;
                break;
            case GDK_BUTTON_RELEASE:
                ++self->releases_;
                break;
            default:
                break;
        }
    }

    int presses_ = 0;
    int releases_ = 0;
    int motionX_ = -1;
    int motionY_ = -1;
};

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

    static void xdotool(const std::string& arguments) {
        int status = 0;
        Glib::spawn_command_line_sync("xdotool " + arguments, nullptr, nullptr, &status);
        ASSERT_EQ(status, 0) << "xdotool " << arguments;
    }
    // Moves the pointer to a screen position and waits until the program has taken the motion.
    void moveTo(int x, int y) {
        int nowX = 0;
        int nowY = 0;
        widget().get_display()->get_default_seat()->get_pointer()->get_position(nowX, nowY);
        xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y));
        // A pointer that is there already makes no motion.
        if (nowX == x && nowY == y) return;
        ASSERT_TRUE(waitUntil([&] { return handled_.lastMotionAt(x, y); }))
            << "no motion to " << x << "," << y;
    }
    // Presses, releases or clicks a button and waits until the program has taken it.
    void button(const std::string& action, int number) {
        const int presses = handled_.presses();
        const int releases = handled_.releases();
        xdotool(action + " " + std::to_string(number));
        ASSERT_TRUE(waitUntil([&] {
            return (action == "mouseup" || handled_.presses() > presses) &&
                   (action == "mousedown" || handled_.releases() > releases);
        })) << action;
    }

    HandledPointerEvents handled_;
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
    moveTo(fromX, fromY);
    button("mousedown", 1);
    moveTo((fromX + toX) / 2, toY);
    moveTo(toX, toY);
    button("mouseup", 1);
    ASSERT_TRUE(waitUntil([&] { return titles()[2] == "Alpha"; }, 5s))
        << testing::PrintToString(titles());
    EXPECT_EQ(titles(), (std::vector<std::string>{"Beta", "Gamma", "Alpha", "Delta"}));
    EXPECT_EQ(texts(), (std::vector<std::string>{"1-Beta", "2-Gamma", "3-Alpha", "4-Delta"}));

    // Middle click on "2-Gamma" closes its page; the tabs after it are numbered again.
    int x = 0, y = 0;
    ASSERT_TRUE(tabOnScreen(1, x, y));
    moveTo(x, y);
    button("click", 2);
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
