// Gestures, mouse-button actions and the right-button page drag, on a real main frame over the
// fake platform: page input goes in as the engine reports it, commands and menus come out.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IniTestFolder.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "app/settings/IniFile.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePlatform.h"
#include "mouse/GestureTable.h"
#include "mouse/MouseGestures.h"
#include "mouse/StrokeRecorder.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane {
namespace {

using Kind = PageInput::Kind;
// Button numbers as PageInput::button carries them. Motion and wheel events pass 0 and report held
// buttons in heldButtons instead.
constexpr int kLeft = 1;
constexpr int kMiddle = 2;
constexpr int kRight = 3;
// Commands of the test's own, recorded when they run.
constexpr int kCommandA = 40001;
constexpr int kCommandB = 40002;

struct Point {
    int x;
    int y;
};

class MouseGesturesTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so folder_ exists before paths_ is derived from it,
    // and fake_ and frameView_ exist before the services built from them. The frame is left to
    // start() so a test can change settings_ first.
    MouseGesturesTest() {
        paths_ = AppPaths::forProgramFolder(folder_.path() + "/", folder_.path() + "/");
        std::filesystem::create_directories(paths_.userFolder);
        services_ = std::make_unique<PlatformServices>(fake_.services(frameView_));
        // New page windows load what they are opened for, and so get their tabs.
        fake_.engines.setAutoLoad(true);
    }

    // Builds the frame, registers both test commands so each run appends its id to ran_, and opens
    // and loads one blank page window. It then binds DR to kCommandA and L to kCommandB, and
    // clears ran_ last so nothing done during setup counts. A failed ASSERT leaves only start(),
    // not the test.
    void start() {
        frame_ = std::make_unique<CMainFrame>(*services_, paths_, settings_);
        for (int id : {kCommandA, kCommandB})
            frame_->commands().registerCommand(id, [this, id] { ran_.push_back(id); });
        window_ =
            frame_->windows().open({.mode = OpenMode::AlwaysNew, .target = OpenTarget::Blank});
        ASSERT_NE(window_, nullptr);
        engine().simulateLoad("http://site.test/page", "Page");
        // Runs the tasks that the open and the load posted, before any input is sent.
        fake_.scheduler.runPosted();
        frame_->mouse().setTable(GestureTable({{"DR", kCommandA}, {"L", kCommandB}}));
        ran_.clear();
    }

    // dynamic_cast to a reference throws std::bad_cast if the window's engine is not the fake one.
    FakePageEngine& engine() { return dynamic_cast<FakePageEngine&>(window_->view().engine()); }

    // Sends one page event as the engine would report it and returns the engine's answer, which
    // the tests read as whether the frame consumed the event and kept it from the page.
    bool input(Kind kind, int button, Point at, int held = 0, int wheel = 0, bool shift = false) {
        PageInput page;
        page.kind = kind;
        page.button = button;
        page.x = at.x;
        page.y = at.y;
        page.heldButtons = held;
        page.wheelDelta = wheel;
        page.shift = shift;
        return engine().raisePageInput(page);
    }
    // A right-button gesture through the points; returns whether the release was consumed.
    bool rightGesture(const std::vector<Point>& points) {
        // Every point after the first gets a motion with the right button held. A single point
        // sends only the press and the release, which is a click without movement.
        input(Kind::ButtonPress, kRight, points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            input(Kind::Motion, 0, points[i], PageInput::kRightHeld);
        const bool consumed = input(Kind::ButtonRelease, kRight, points.back());
        // Commands and menus run as posted tasks, so they are run before returning.
        fake_.scheduler.runPosted();
        return consumed;
    }
    // Counts engine operations that begin with showContextMenu; rfind from position 0 is a prefix
    // test.
    int menusShown() {
        int count = 0;
        for (const std::string& op : engine().operations())
            if (op.rfind("showContextMenu", 0) == 0) ++count;
        return count;
    }

    IniTestFolder folder_;
    AppPaths paths_;
    AppSettings settings_;
    FakePlatform fake_;
    FakeFrameView frameView_;
    std::unique_ptr<PlatformServices> services_;
    // Declared after the fakes and services, so the frame is destroyed before the platform objects
    // it uses.
    std::unique_ptr<CMainFrame> frame_;
    // Set by start(), so a test must not use it before calling start().
    CChildFrame* window_ = nullptr;
    // Ids of the test commands in the order they ran.
    std::vector<int> ran_;
};

TEST(StrokeRecorderTest, StrokesBetweenPointsAndTheRingOfEight) {
    struct Case {
        int dx;
        int dy;
        std::optional<char> stroke;
    };
    // Seen from (100, 100), a stroke needs 9 pixels on one axis, and that axis must be the larger.
    // So 8 pixels is nothing, (6, 6) reaches neither axis, the exact diagonal (20, 20) makes no
    // stroke, and (-20, 19) is L.
    for (const Case& c : std::vector<Case>{{8, 0, std::nullopt},
                                           {9, 0, 'R'},
                                           {-9, 0, 'L'},
                                           {0, 9, 'D'},
                                           {0, -9, 'U'},
                                           {6, 6, std::nullopt},
                                           {20, 20, std::nullopt},
                                           {-20, 19, 'L'}}) {
        EXPECT_EQ(StrokeRecorder::strokeBetween(100, 100, 100 + c.dx, 100 + c.dy), c.stroke)
            << c.dx << "," << c.dy;
    }
    StrokeRecorder recorder;
    // Nine alternating letters go into a recorder that keeps eight, so the first U drops out.
    for (char letter : std::string("UDUDUDUDU")) recorder.add(letter);
    EXPECT_EQ(recorder.strokes(), "DUDUDUDU");
    // The last letter kept is U, so another U is a repeat and add reports false.
    EXPECT_FALSE(recorder.add('U'));
    recorder.clear();
    EXPECT_TRUE(recorder.empty());
}

TEST_F(MouseGesturesTest, StrokesRecordedFromTheMovesOfTheRightButton) {
    start();
    struct Case {
        const char* name;
        std::vector<Point> moves;  // from (100, 100)
        const char* strokes;
    };
    // In down right down each stroke moves the anchor: (100, 110) is D from (100, 100), (110, 110)
    // is R from there, and (110, 120) is D again. The alternating case makes nine strokes, U
    // first, and keeps the last eight.
    const std::vector<Case> cases{
        {"eight pixels is no stroke", {{108, 100}}, ""},
        {"nine pixels is one", {{109, 100}}, "R"},
        // The diagonal leaves the anchor where it was: the next move counts from (100, 100).
        {"diagonal keeps the anchor", {{110, 110}, {105, 112}}, "D"},
        {"a repeated letter counts once", {{100, 110}, {100, 120}, {100, 130}}, "D"},
        {"down right down", {{100, 110}, {110, 110}, {110, 120}}, "DRD"},
        {"nine alternating strokes keep the last eight",
         {{100, 90},
          {100, 100},
          {100, 90},
          {100, 100},
          {100, 90},
          {100, 100},
          {100, 90},
          {100, 100},
          {100, 90}},
         "DUDUDUDU"},
    };
    for (const Case& c : cases) {
        input(Kind::ButtonPress, kRight, {100, 100});
        for (const Point& p : c.moves) input(Kind::Motion, 0, p, PageInput::kRightHeld);
        // Strokes are read while the button is still held. The release and the posted tasks after
        // it reset the recorder, so the next case starts again from (100, 100).
        EXPECT_EQ(frame_->mouse().strokes(), c.strokes) << c.name;
        input(Kind::ButtonRelease, kRight, c.moves.back());
        fake_.scheduler.runPosted();
    }
}

TEST_F(MouseGesturesTest, AGestureRunsItsCommandAndNeverOpensTheContextMenu) {
    start();
    // The press is held back from the engine: it would open the context menu at once.
    EXPECT_TRUE(input(Kind::ButtonPress, kRight, {100, 100}));
    // (100, 130) is 30 down, giving D. (140, 130) is 40 right of the new anchor, giving R, which
    // makes the DR bound to kCommandA.
    input(Kind::Motion, 0, {100, 130}, PageInput::kRightHeld);
    input(Kind::Motion, 0, {140, 130}, PageInput::kRightHeld);
    EXPECT_EQ(frameView_.statusText, "Gesture: DR => None");  // no menu caption for a test id
    EXPECT_TRUE(input(Kind::ButtonRelease, kRight, {140, 130}));
    fake_.scheduler.runPosted();
    // The command runs only when the posted tasks run, not during the release itself.
    EXPECT_EQ(ran_, std::vector<int>{kCommandA});

    // A gesture nobody bound runs nothing and still shows no menu.
    EXPECT_TRUE(rightGesture({{100, 100}, {100, 50}}));
    EXPECT_EQ(ran_, std::vector<int>{kCommandA});
    EXPECT_EQ(menusShown(), 0);

    // A right click without movement shows the page's context menu where it was made.
    EXPECT_TRUE(rightGesture({{30, 40}, {33, 41}}));
    EXPECT_EQ(menusShown(), 1);
    EXPECT_EQ(engine().operations().back(), "showContextMenu 33 41");
    EXPECT_EQ(ran_, std::vector<int>{kCommandA});

    // A stroke begun soon after that click: its press also comes as a double press, which the
    // engine must not see either.
    EXPECT_TRUE(input(Kind::ButtonPress, kRight, {100, 100}));
    // The double press is consumed like the press; the menu count staying at 1 below shows that
    // neither reached the page.
    EXPECT_TRUE(input(Kind::DoubleClick, kRight, {100, 100}));
    input(Kind::Motion, 0, {100, 130}, PageInput::kRightHeld);
    input(Kind::Motion, 0, {140, 130}, PageInput::kRightHeld);
    EXPECT_TRUE(input(Kind::ButtonRelease, kRight, {140, 130}));
    fake_.scheduler.runPosted();
    EXPECT_EQ(ran_, (std::vector<int>{kCommandA, kCommandA}));
    EXPECT_EQ(menusShown(), 1);
}

TEST_F(MouseGesturesTest, StatusTextNamesTheMenuCommand) {
    start();
    frame_->mouse().setTable(GestureTable({{"DR", cmd::Close}}));
    input(Kind::ButtonPress, kRight, {100, 100});
    input(Kind::Motion, 0, {100, 130}, PageInput::kRightHeld);
    // After the first move only D exists, and nothing is bound to D in this table.
    EXPECT_EQ(frameView_.statusText, "Gesture: D => None");
    input(Kind::Motion, 0, {140, 130}, PageInput::kRightHeld);
    EXPECT_EQ(frameView_.statusText, "Gesture: DR => Close");
    // The frame reads settings_ while it runs, so turning showGesture off takes effect at once:
    // the next move still adds a stroke but writes no status.
    settings_.showGesture = 0;
    frameView_.statusText.clear();
    input(Kind::Motion, 0, {140, 100}, PageInput::kRightHeld);
    EXPECT_EQ(frameView_.statusText, "");
}

TEST_F(MouseGesturesTest, MouseDragPageScrollsAndLeavesGesturesOut) {
    start();
    // Drag and gestures exclude each other: choosing drag unchecks gestures and clears
    // rMouseGesture.
    frame_->onCommand(cmd::MouseDragPage);
    EXPECT_TRUE(frame_->commands().isChecked(cmd::MouseDragPage));
    EXPECT_FALSE(frame_->commands().isChecked(cmd::MouseGesture));
    EXPECT_EQ(settings_.rMouseGesture, 0);

    input(Kind::ButtonPress, kRight, {100, 100});
    EXPECT_TRUE(input(Kind::Motion, 0, {100, 130}, PageInput::kRightHeld));
    EXPECT_TRUE(input(Kind::Motion, 0, {140, 130}, PageInput::kRightHeld));
    EXPECT_EQ(frame_->mouse().strokes(), "");
    EXPECT_TRUE(input(Kind::ButtonRelease, kRight, {140, 130}));
    fake_.scheduler.runPosted();
    EXPECT_TRUE(ran_.empty());
    EXPECT_EQ(menusShown(), 0) << "a dragged page shows no menu";
    // The last two engine operations are the two scrolls, each the negated move since the previous
    // point: 30 down gives scrollBy 0 -30, then 40 right gives scrollBy -40 0.
    const std::vector<std::string> scrolls(engine().operations().end() - 2,
                                           engine().operations().end() - 0);
    EXPECT_EQ(scrolls, (std::vector<std::string>{"scrollBy 0 -30", "scrollBy -40 0"}));

    // A click without movement still gives the menu.
    rightGesture({{10, 10}});
    EXPECT_EQ(menusShown(), 1);

    // Switching back clears rMouseDrag and sets rMouseGesture.
    frame_->onCommand(cmd::MouseGesture);
    EXPECT_EQ(settings_.rMouseDrag, 0);
    EXPECT_EQ(settings_.rMouseGesture, 1);
}

TEST_F(MouseGesturesTest, BothOffLeaveTheRightButtonToThePage) {
    // Set before start() so the frame is built with gestures off; drag keeps its default.
    settings_.rMouseGesture = 0;
    start();
    EXPECT_FALSE(input(Kind::ButtonPress, kRight, {100, 100}));
    EXPECT_FALSE(input(Kind::DoubleClick, kRight, {100, 100}));
    EXPECT_FALSE(input(Kind::Motion, 0, {100, 130}, PageInput::kRightHeld));
    EXPECT_FALSE(input(Kind::ButtonRelease, kRight, {100, 130}));
    // Every right-button event goes through unconsumed, and the frame shows no menu of its own.
    EXPECT_EQ(menusShown(), 0);
}

TEST_F(MouseGesturesTest, ClickActionsAndTheirConsumption) {
    start();
    engine().setLinkAt(50, 60, "http://site.test/linked");
    struct Case {
        const char* name;
        int AppSettings::*setting;
        int command;
        Kind kind;
        int button;
        Point at;
        bool consumed;
        int ran;           // the test command that ran, 0 for none
        int windowsAfter;  // page windows afterwards
    };
    // Each case binds one action. A left press is acted on but still passed to the page, and a
    // left double click is consumed. The middle-button link action consumes the press only over
    // the link set at (50, 60), opening it in a second window without running a test command.
    const std::vector<Case> cases{
        {"left click runs and still reaches the page",
         &AppSettings::lButtonDown,
         kCommandA,
         Kind::ButtonPress,
         kLeft,
         {5, 5},
         false,
         kCommandA,
         1},
        {"left double click is consumed",
         &AppSettings::lDbClick,
         kCommandB,
         Kind::DoubleClick,
         kLeft,
         {5, 5},
         true,
         kCommandB,
         1},
        {"middle click on a link opens it",
         &AppSettings::mButtonDown,
         cmd::OpenLinkBackground,
         Kind::ButtonPress,
         kMiddle,
         {50, 60},
         true,
         0,
         2},
        {"middle link action over plain text lets the click through",
         &AppSettings::mButtonDown,
         cmd::OpenLinkBackground,
         Kind::ButtonPress,
         kMiddle,
         {5, 5},
         false,
         0,
         1},
    };
    for (const Case& c : cases) {
        // All three actions are cleared so that only the one under test is bound.
        settings_.lButtonDown = settings_.lDbClick = settings_.mButtonDown = 0;
        settings_.*c.setting = c.command;
        ran_.clear();
        // Closes every page window but the first, from the highest index down, so closing does not
        // shift the indexes still to visit. windowsAfter counts from that single window.
        for (int i = frame_->pageCount() - 1; i > 0; --i)
            frame_->windows().closeWindow(&frame_->page(i));
        fake_.scheduler.runPosted();
        EXPECT_EQ(input(c.kind, c.button, c.at), c.consumed) << c.name;
        fake_.scheduler.runPosted();
        // The posted tasks ran first, since commands run only after the input returns.
        EXPECT_EQ(ran_, c.ran ? std::vector<int>{c.ran} : std::vector<int>{}) << c.name;
        EXPECT_EQ(frame_->windows().windowCount(), c.windowsAfter) << c.name;
    }
}

TEST_F(MouseGesturesTest, RockerClicksAndTheRightWheelSwallowTheRelease) {
    // leftRight runs when right is clicked while left is held, and rightLeft for the reverse. Both
    // are set before start() builds the frame.
    settings_.leftRight = kCommandA;
    settings_.rightLeft = kCommandB;
    start();
    // Left held, right clicked.
    input(Kind::ButtonPress, kLeft, {10, 10});
    input(Kind::ButtonPress, kRight, {10, 10}, PageInput::kLeftHeld);
    // The right release with left held is consumed, and kCommandA runs once the posted tasks run.
    EXPECT_TRUE(input(Kind::ButtonRelease, kRight, {10, 10}, PageInput::kLeftHeld));
    input(Kind::ButtonRelease, kLeft, {10, 10});
    fake_.scheduler.runPosted();
    EXPECT_EQ(ran_, std::vector<int>{kCommandA});

    // Right held, left clicked: the right release after it shows no menu.
    ran_.clear();
    input(Kind::ButtonPress, kRight, {10, 10});
    input(Kind::ButtonPress, kLeft, {10, 10}, PageInput::kRightHeld);
    EXPECT_TRUE(input(Kind::ButtonRelease, kLeft, {10, 10}, PageInput::kRightHeld));
    // The right release that ends this rocker click is consumed, so it opens no context menu.
    EXPECT_TRUE(input(Kind::ButtonRelease, kRight, {10, 10}));
    fake_.scheduler.runPosted();
    EXPECT_EQ(ran_, std::vector<int>{kCommandB});
    EXPECT_EQ(menusShown(), 0);

    // With Shift held neither runs.
    ran_.clear();
    input(Kind::ButtonPress, kRight, {10, 10});
    // With Shift held, the left release is passed to the page and no rocker command runs.
    EXPECT_FALSE(input(Kind::ButtonRelease, kLeft, {10, 10}, PageInput::kRightHeld, 0, true));
    input(Kind::ButtonRelease, kRight, {10, 10});
    fake_.scheduler.runPosted();
    EXPECT_TRUE(ran_.empty());

    // The wheel while only the right button is held steps through the page windows.
    frame_->windows().open({.mode = OpenMode::AlwaysNew, .target = OpenTarget::Blank});
    fake_.scheduler.runPosted();
    frame_->activate(0);
    fake_.scheduler.runPosted();
    const int menus = menusShown();
    input(Kind::ButtonPress, kRight, {10, 10});
    // A wheel delta of -1 while right is held moves from window 0 to window 1. The right release
    // after it is swallowed, and the count taken before shows that it opens no menu.
    EXPECT_TRUE(input(Kind::Wheel, 0, {10, 10}, PageInput::kRightHeld, -1));
    fake_.scheduler.runPosted();
    EXPECT_EQ(frame_->activeIndex(), 1);
    EXPECT_TRUE(input(Kind::ButtonRelease, kRight, {10, 10}));
    EXPECT_EQ(menusShown(), menus);
    // A plain wheel turn is the page's.
    EXPECT_FALSE(input(Kind::Wheel, 0, {10, 10}, 0, 1));
}

TEST(GestureTableTest, ReadStopsAtTheFirstEmptyNameAndWriteEndsTheList) {
    IniTestFolder folder;
    const IniFile file(folder.path() + "/settings.ini");
    // Entries are numbered, N for the name and C for the command. N1 has no C1, so it reads as
    // command 0. N2 is empty, so reading stops there and N3 is never read.
    file.writeString("MouseGesture", "N0", "L");
    file.writeInt("MouseGesture", "C0", 32787);
    file.writeString("MouseGesture", "N1", "DR");
    file.writeString("MouseGesture", "N2", "");
    file.writeString("MouseGesture", "N3", "U");
    const GestureTable table = GestureTable::read(file);
    EXPECT_EQ(table.entries(), (std::vector<GestureEntry>{{"L", 32787}, {"DR", 0}}));
    EXPECT_EQ(table.lookup("L"), 32787);
    // An unknown gesture looks up as 0.
    EXPECT_EQ(table.lookup("U"), 0);

    // Two entries with the same name are both written and read back in order, and lookup takes the
    // first.
    ASSERT_TRUE(GestureTable({{"UD", 32779}, {"UD", 1}}).write(file));
    EXPECT_EQ(GestureTable::read(file).entries(),
              (std::vector<GestureEntry>{{"UD", 32779}, {"UD", 1}}));
    EXPECT_EQ(GestureTable::read(file).lookup("UD"), 32779) << "the first entry wins";
    // Writing ends the list with an empty N2 and removes the N3 that was there before.
    EXPECT_EQ(file.find("MouseGesture", "N2"), std::optional<std::string>(""));
    EXPECT_FALSE(file.find("MouseGesture", "N3"));
}

}  // namespace
}  // namespace velvane
