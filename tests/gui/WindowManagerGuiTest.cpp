// The page area with real pages: maximised, cascaded, tiled and maximised again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "gtk/GtkProgram.h"
#include "gtk/PageArea.h"
#include "gtk/PageFrame.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane::gui {
namespace {

using PageState = IFrameView::PageState;

// A frame rectangle as a plain value, so gtest can compare it with == and print it.
struct Box {
    int x, y, width, height;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
    // Printed as width x height + x + y, e.g. "300x700+0+0".
    return out << box.width << "x" << box.height << "+" << box.x << "+" << box.y;
}

// The edges are half-open, so boxes that only touch do not overlap: {0,0,300,700} and
// {300,0,300,700} give 300 < 300, false.
bool overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Starts the program in SetUp with a 900 x 700 window, so each test opens its pages into a running
// main frame.
class WindowManagerGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GtkProgram::Options options = folder_.programOptions();
        program_ = std::make_unique<GtkProgram>(options);
        ASSERT_EQ(program_->start(CommandLine{}), CVelvaneApp::StartResult::Run);
        // Only a request; windowAtItsSize waits until the display and the layout have both applied
        // it.
        program_->window().window().resize(900, 700);
    }
    void TearDown() override {
        if (program_) program_->app().exitSequence(true);
    }

    CWindowManager& windows() { return program_->app().frame()->windows(); }
    PageArea& area() { return program_->window().pageArea(); }
    // The page engine of a tab is what PageArea uses to find that tab's frame and rectangle.
    IPageEngine* page(int tab) { return &windows().tabWindow(tab)->view().engine(); }
    Box rect(int tab) {
        const Gdk::Rectangle r = area().frameRect(page(tab));
        return Box{r.get_x(), r.get_y(), r.get_width(), r.get_height()};
    }
    // A frame 1 pixel or less in width or height counts as hidden.
    bool shown(int tab) { return rect(tab).width > 1 && rect(tab).height > 1; }
    int areaWidth() { return area().get_allocated_width(); }
    int areaHeight() { return area().get_allocated_height(); }

    // The window has the size SetUp asked for, confirmed by the display and laid out.
    bool windowAtItsSize() {
        Gtk::Window& window = program_->window().window();
        Glib::RefPtr<Gdk::Window> shownWindow = window.get_window();
        // Both the display's window and the widget's allocation must be 900 x 700; the display
        // size alone can match before the widgets are laid out again.
        return shownWindow && shownWindow->get_width() == 900 && shownWindow->get_height() == 700 &&
               window.get_allocated_width() == 900 && window.get_allocated_height() == 700;
    }
    // The active page fills the area and the others wait hidden.
    bool maximisedOn(int active) {
        // The active frame must start at the area's corner and be exactly the area's size.
        if (rect(active) != Box{0, 0, areaWidth(), areaHeight()}) return false;
        for (int i = 0; i < 3; ++i)
            if (i != active && shown(i)) return false;
        return true;
    }
    // The frames stand one step apart from the corner.
    bool cascaded() {
        std::vector<int> offsets;
        for (int i = 0; i < 3; ++i) {
            // Cascaded frames lie on the diagonal (x equals y), and with step s the sorted offsets
            // must be 0, s and 2s.
            if (!shown(i) || rect(i).x != rect(i).y) return false;
            offsets.push_back(rect(i).x);
        }
        std::sort(offsets.begin(), offsets.end());
        return offsets == std::vector<int>{0, PageArea::kCascadeStep, 2 * PageArea::kCascadeStep};
    }
    // Each frame reaches across the area (top to bottom for side by side) and together they
    // cover it.
    bool tiled(bool vertical) {
        int covered = 0;
        for (int i = 0; i < 3; ++i) {
            const Box r = rect(i);
            // Vertical tiling puts the frames side by side, so each one is the area's full height;
            // horizontal tiling gives each one the full width.
            if ((vertical ? r.height : r.width) != (vertical ? areaHeight() : areaWidth()))
                return false;
            covered += r.width * r.height;
        }
        // Equal total area is checked here; the test also checks that no two frames overlap, which
        // together means no gaps.
        return covered == areaWidth() * areaHeight();
    }
    // The layout follows a command or a size in later passes of the main loop.
    static bool laidOut(const std::function<bool()>& arranged) { return waitUntil(arranged); }

    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
};

TEST_F(WindowManagerGuiTest, CascadeAndTilesArrangeThreePagesAndMaximiseBringsThemBack) {
    const char* names[] = {"One", "Two", "Three"};
    // Pages open one at a time, each awaited, so tab i holds names[i].
    for (int i = 0; i < 3; ++i) {
        const std::string path = std::string("/") + names[i];
        server_.serveHtml(path, names[i], std::string("<p>") + names[i] + "</p>");
        windows().openUrl(server_.url(path), true);
        ASSERT_TRUE(waitUntil([&] {
            return windows().windowCount() == i + 1 && windows().tabWindow(i)->title == names[i];
        })) << names[i]
            << " did not load";
    }
    // Maximised: the active page fills the area and the others wait hidden.
    const int active = windows().findTab(windows().activeWindow());
    ASSERT_TRUE(laidOut([&] { return windowAtItsSize() && maximisedOn(active); }));
    const int width = areaWidth();
    const int height = areaHeight();
    // Leaves room for three tiles and the cascade steps.
    ASSERT_GT(width, 300);
    ASSERT_GT(height, 200);
    EXPECT_EQ(rect(active), (Box{0, 0, width, height}));
    for (int i = 0; i < 3; ++i) {
        if (i == active) continue;
        EXPECT_FALSE(shown(i)) << "tab " << i;
    }

    CMainFrame& frame = *program_->app().frame();
    // Sent through the main frame the way a menu command would be.
    frame.onCommand(cmd::Cascade);
    ASSERT_TRUE(laidOut([&] { return cascaded(); }));
    EXPECT_FALSE(area().maximized());
    EXPECT_EQ(windows().maximizeState(), CWindowManager::Arranged);
    std::vector<int> offsets;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(shown(i)) << "tab " << i;
        const Box r = rect(i);
        EXPECT_EQ(r.x, r.y);
        EXPECT_LE(r.x + r.width, width);
        EXPECT_LE(r.y + r.height, height);
        offsets.push_back(r.x);
        EXPECT_EQ(area().frame(page(i))->caption(), names[i]);
    }
    std::sort(offsets.begin(), offsets.end());
    EXPECT_EQ(offsets, (std::vector<int>{0, PageArea::kCascadeStep, 2 * PageArea::kCascadeStep}));
    // The active page is on top of the pile.
    EXPECT_EQ(rect(active).x, 2 * PageArea::kCascadeStep);

    // Side by side, then one above the other: the three frames share the area.
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "tile vertically" : "tile horizontally");
        frame.onCommand(vertical ? cmd::TileVertically : cmd::TileHorizontally);
        ASSERT_TRUE(laidOut([&] { return tiled(vertical); }));
        int covered = 0;
        for (int i = 0; i < 3; ++i) {
            const Box r = rect(i);
            EXPECT_EQ(vertical ? r.height : r.width, vertical ? height : width);
            // Integer division leaves up to 2 spare pixels: an area 899 wide gives 899 / 3 = 299,
            // and frames of 299, 300 and 300 pass.
            EXPECT_NEAR(vertical ? r.width : r.height, (vertical ? width : height) / 3, 2);
            covered += r.width * r.height;
            // Each pair is compared once, against the earlier frames only.
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(overlap(r, rect(j))) << "tabs " << i << " and " << j;
        }
        // Without overlaps, a total equal to the area means the tiles cover it entirely.
        EXPECT_EQ(covered, width * height);
    }

    // The frame's maximise button brings the maximised area back.
    area().frame(page(active))->maximizeButton().clicked();
    ASSERT_TRUE(laidOut([&] { return maximisedOn(active); }));
    EXPECT_TRUE(area().maximized());
    // The window manager's state follows the area back to Maximized.
    EXPECT_EQ(windows().maximizeState(), CWindowManager::Maximized);
    EXPECT_EQ(rect(active), (Box{0, 0, width, height}));
    for (int i = 0; i < 3; ++i) {
        if (i == active) continue;
        EXPECT_FALSE(shown(i)) << "tab " << i;
    }
}

}  // namespace
}  // namespace velvane::gui
