// Drags inside a page: the rules (direction, kind, actions, jump address) and the drops and
// drag commands on a real main frame over the fake platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IniTestFolder.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePlatform.h"
#include "mouse/DragActions.h"
#include "mouse/DragRules.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane {
namespace {

using Type = DragAction::Type;
// Shared by the rule tests and the frame tests as the dragged link.
constexpr const char* kLink = "http://site.test/target";

// The longer axis decides the direction. When neither is longer, as at (0, 0), (-50, 50) or (-50,
// -50), the result is Right whatever the signs.
TEST(DragRulesTest, DirectionFromTheStartPoint) {
    struct Case {
        int dx;
        int dy;
        DragDirection direction;
    };
    for (const Case& c : std::vector<Case>{{100, 0, DragDirection::Right},
                                           {-100, 3, DragDirection::Left},
                                           {2, 100, DragDirection::Down},
                                           {0, -100, DragDirection::Up},
                                           {0, 0, DragDirection::Right},
                                           {-50, 50, DragDirection::Right},
                                           {-50, -50, DragDirection::Right}})
        EXPECT_EQ(drag_rules::direction(c.dx, c.dy), c.direction) << c.dx << "," << c.dy;
}

// An image pressed inside a link counts as the link, with empty text. A plain image and an empty
// drop take the fallback text "before". With nothing dropped the kind is Image and empty is set.
TEST(DragRulesTest, KindOfWhatWasDropped) {
    struct Case {
        const char* name;
        PageDrop drop;
        DragKind kind;
        std::string address;
        std::string text;
        bool empty;
    };
    const std::vector<Case> cases{
        {"link", {.link = kLink, .linkTitle = "Target"}, DragKind::Link, kLink, "Target", false},
        {"image inside a link is the link",
         {.link = kLink, .imageAtPress = "http://site.test/a.png", .linkAtPress = kLink},
         DragKind::Link,
         kLink,
         "",
         false},
        {"plain image",
         {.link = "http://site.test/a.png", .imageAtPress = "http://site.test/a.png"},
         DragKind::Image,
         "http://site.test/a.png",
         "before",
         false},
        {"selected text",
         {.text = "some words"},
         DragKind::Text,
         "some words",
         "some words",
         false},
        {"nothing at all", {}, DragKind::Image, "", "before", true},
    };
    for (const Case& c : cases) {
        // The second argument is the text used for items that bring none of their own.
        const DraggedItem item = drag_rules::itemOf(c.drop, "before");
        EXPECT_EQ(item.kind, c.kind) << c.name;
        EXPECT_EQ(item.address, c.address) << c.name;
        EXPECT_EQ(item.text, c.text) << c.name;
        EXPECT_EQ(item.empty, c.empty) << c.name;
    }
}

// An index picks an action from the kind's list; a negative index or one past the end gives a
// default DragAction. Image index 2 is Refuse, which hands the drop back to the engine, as the
// slow-drop test shows.
TEST(DragRulesTest, ActionListsAndJumpAddresses) {
    EXPECT_EQ(drag_rules::actionFor(DragKind::Image, 2), DragAction{Type::Refuse});
    EXPECT_EQ(drag_rules::actionFor(DragKind::Image, 6),
              (DragAction{Type::Command, cmd::DragEditUrl}));
    EXPECT_EQ(drag_rules::actionFor(DragKind::Link, 2), DragAction{Type::Menu});
    EXPECT_EQ(drag_rules::actionFor(DragKind::Link, 16),
              (DragAction{Type::Command, cmd::DragEditImageUrl}));
    EXPECT_EQ(drag_rules::actionFor(DragKind::Text, 9),
              (DragAction{Type::Command, cmd::DragSaveText}));
    EXPECT_EQ(drag_rules::actionFor(DragKind::Text, 17), DragAction{}) << "beyond the list";
    EXPECT_EQ(drag_rules::actionFor(DragKind::Image, -1), DragAction{});
    // The link list has 17 entries, so index 16 is its last.
    EXPECT_EQ(drag_rules::actionCaptions(DragKind::Link).size(), 17u);

    struct Case {
        const char* address;
        const char* jump;
    };
    for (const Case& c : std::vector<Case>{
             {"http://example.com/go?to=http://example.org/x", "http://example.org/x"},
             {"http://example.com/go?u=ftp://files.test/a", "ftp://files.test/a"},
             {"http://example.com/plain", "http://example.com/plain"},
             {"http://", "http://"}})
        EXPECT_EQ(drag_rules::jumpAddress(c.address), c.jump) << c.address;
}

// Builds a real CMainFrame over the fake platform. start() is separate so a test can change
// settings_ before the frame exists, as CommandsWorkOnTheLastDrop does with linkRight.
class DragActionsTest : public ::testing::Test {
  protected:
    DragActionsTest() {
        // Program and user folders both lie inside the temporary folder; the user folder is
        // created up front.
        paths_ = AppPaths::forProgramFolder(folder_.path() + "/", folder_.path() + "/");
        std::filesystem::create_directories(paths_.userFolder);
        services_ = std::make_unique<PlatformServices>(fake_.services(frameView_));
        // New page windows load what they are opened for, and so get their tabs.
        fake_.engines.setAutoLoad(true);
        settings_.newSequence = 0;
        fake_.clock.advanceMs(1000);
    }

    void start() {
        frame_ = std::make_unique<CMainFrame>(*services_, paths_, settings_);
        // Menus are recorded instead of shown, so the left-drag case can inspect them.
        frame_->popupDragMenuHook = [this](const std::vector<MenuItem>& menu) {
            menus_.push_back(menu);
        };
        frame_->dragActions().hooks.collectorText = [this](const std::string& text) {
            collected_.push_back(text);
        };
        // One blank page window; thanks to auto-load it gets its tab, so windows() reads 1 after
        // start.
        CChildFrame* window =
            frame_->windows().open({.mode = OpenMode::AlwaysNew, .target = OpenTarget::Blank});
        ASSERT_NE(window, nullptr);
        // Kept so the tests can raise input and drops on the engine directly.
        engine_ = &dynamic_cast<FakePageEngine&>(window->view().engine());
        engine_->simulateLoad("http://site.test/page", "Page");
        // Runs what the load posted, so the page is ready before the first drag.
        fake_.scheduler.runPosted();
    }

    // A left press at (200, 200), then the drop at (200 + dx, 200 + dy).
    bool drag(PageDrop drop, int dx, int dy, std::int64_t heldMs = 200) {
        // The held time sits between press and drop: 200 ms by default, and 3500 ms in the
        // slow-text case, past its three-second line.
        PageInput press;
        press.kind = PageInput::Kind::ButtonPress;
        press.button = 1;
        press.x = 200;
        press.y = 200;
        engine_->raisePageInput(press);
        fake_.clock.advanceMs(heldMs);
        drop.x = 200 + dx;
        drop.y = 200 + dy;
        // True when the frame takes the drop, false when it is left to the engine.
        const bool taken = engine_->raisePageDrop(drop);
        // Opening a page is posted, so running the posted tasks lets the caller check windows and
        // addresses at once.
        fake_.scheduler.runPosted();
        return taken;
    }
    int windows() { return frame_->windows().windowCount(); }
    std::string lastAddress() {
        // Reads the page at the highest index, where the tests expect the one opened last.
        return frame_->page(frame_->pageCount() - 1).view().nav.requestedAddress();
    }

    IniTestFolder folder_;
    AppPaths paths_;
    AppSettings settings_;
    FakePlatform fake_;
    FakeFrameView frameView_;
    std::unique_ptr<PlatformServices> services_;
    std::unique_ptr<CMainFrame> frame_;
    FakePageEngine* engine_ = nullptr;
    std::vector<std::vector<MenuItem>> menus_;
    std::vector<std::string> collected_;
};

// Defaults by direction: right opens a second window at the link, left pops a menu whose first
// item is DragOpenUrl, and up asks with "URL:" prefilled with the link. The cancelled answer
// leaves the window count at 2.
TEST_F(DragActionsTest, LinkDropsByDirectionWithTheDefaults) {
    start();
    const PageDrop link{.link = kLink, .linkTitle = "Target", .linkAtPress = kLink};
    // Right: "Open" in a new page window.
    EXPECT_TRUE(drag(link, 100, 0));
    EXPECT_EQ(windows(), 2);
    EXPECT_EQ(lastAddress(), kLink);
    // Left: the link menu, translated, with "Add to Group" filled by the groups.
    EXPECT_TRUE(drag(link, -100, 0));
    ASSERT_EQ(menus_.size(), 1u);
    EXPECT_EQ(menus_[0].front().id, cmd::DragOpenUrl);
    // Up: the address edit; a cancel does nothing.
    fake_.dialogs.answerInput(std::nullopt);
    EXPECT_TRUE(drag(link, 0, -100));
    ASSERT_FALSE(fake_.dialogs.questions().empty());
    EXPECT_EQ(fake_.dialogs.questions().back().text, "URL:");
    EXPECT_EQ(fake_.dialogs.questions().back().initial, kLink);
    EXPECT_EQ(windows(), 2);
}

TEST_F(DragActionsTest, SlowTextDropOpensTheTextAndTheImageRoutes) {
    start();
    EXPECT_TRUE(drag({.text = "http://site.test/typed"}, 0, -100, 3500));
    EXPECT_EQ(windows(), 2) << "held over three seconds: opened, not highlighted";
    EXPECT_EQ(lastAddress(), "http://site.test/typed");

    // An image refused by its setting goes back to the engine.
    settings_.imgRight = 2;
    EXPECT_FALSE(
        drag({.link = "http://site.test/a.png", .imageAtPress = "http://site.test/a.png"}, 100, 0));
    // Nothing dropped at all: the status bar says so, and the action still runs.
    settings_.imgUp = 7;  // "Copy URL"
    fake_.clipboard.setText("old");
    // imgUp 7 copies the dropped URL, which is empty here, so the clipboard's "old" is replaced by
    // "".
    EXPECT_TRUE(drag({}, 0, -100));
    EXPECT_EQ(frameView_.statusText, "Not droped image or image not shown!");
    EXPECT_EQ(fake_.clipboard.text(), "");
}

TEST_F(DragActionsTest, CommandsWorkOnTheLastDrop) {
    settings_.linkRight = 8;  // "Copy Text"
    start();
    ASSERT_TRUE(
        drag({.link = "http://a.test/go?to=http://b.test/x", .linkTitle = "A: b/c"}, 100, 0));
    EXPECT_EQ(fake_.clipboard.text(), "A: b/c");

    frame_->onCommand(cmd::DragCopyUrl);
    EXPECT_EQ(fake_.clipboard.text(), "http://a.test/go?to=http://b.test/x");
    frame_->onCommand(cmd::DragShowUrl);
    EXPECT_EQ(frameView_.statusText, "http://a.test/go?to=http://b.test/x");
    frame_->onCommand(cmd::DragLinkToCollector);
    // Collector entries take the form "title => address".
    EXPECT_EQ(collected_,
              std::vector<std::string>{"A: b/c => http://a.test/go?to=http://b.test/x"});
    frame_->onCommand(cmd::DragOpenInOtherBrowser);
    ASSERT_EQ(fake_.shell.spawned().size(), 1u);
    EXPECT_EQ(fake_.shell.spawned()[0].argv.back(), "http://a.test/go?to=http://b.test/x");
    frame_->onCommand(cmd::DragOpenJumpUrl);
    fake_.scheduler.runPosted();
    EXPECT_EQ(lastAddress(), "http://b.test/x");

    // Edit Text: OK with a text opens it; the dragged text keeps the edit.
    fake_.dialogs.answerInput("http://c.test/");
    frame_->onCommand(cmd::DragEditText);
    fake_.scheduler.runPosted();
    EXPECT_EQ(fake_.dialogs.questions().back().text, "Text:");
    EXPECT_EQ(fake_.dialogs.questions().back().initial, "A: b/c");
    EXPECT_EQ(frame_->dragActions().dragged().text, "http://c.test/");
    EXPECT_EQ(lastAddress(), "http://c.test/");
    const int before = windows();
    fake_.dialogs.answerInput("");
    frame_->onCommand(cmd::DragEditUrl);
    fake_.scheduler.runPosted();
    EXPECT_EQ(windows(), before) << "an empty edit does nothing";

    // Search, highlight and find go to the search feature; a recorder stands in for it.
    EXPECT_TRUE(frame_->commands().isEnabled(cmd::DragHighlight));
    std::vector<std::pair<std::string, int>> searches;
    frame_->dragActions().pending.search = [&](const std::string& text, int mode) {
        searches.emplace_back(text, mode);
    };
    EXPECT_TRUE(frame_->commands().isEnabled(cmd::DragHighlight));
    // Highlight searches with mode 4 and Find with mode 2, both with the text as last edited.
    frame_->onCommand(cmd::DragHighlight);
    frame_->onCommand(cmd::DragFindInPage);
    EXPECT_EQ(searches, (std::vector<std::pair<std::string, int>>{{"http://c.test/", 4},
                                                                  {"http://c.test/", 2}}));
}

// With simuDragLink at 0, a single word is searched with mode 1 instead of opened. The background
// and "#" opens each add a window. A javascript: link opens nothing.
TEST_F(DragActionsTest, DraggedLinkOpeningRules) {
    settings_.simuDragLink = 0;
    start();
    std::vector<std::pair<std::string, int>> searches;
    frame_->dragActions().pending.search = [&](const std::string& text, int mode) {
        searches.emplace_back(text, mode);
    };
    // A single word is searched for, not opened.
    EXPECT_TRUE(drag({.link = "weather"}, 100, 0));
    EXPECT_EQ(searches, (std::vector<std::pair<std::string, int>>{{"weather", 1}}));
    EXPECT_EQ(windows(), 1);
    // Without the simulated click a background open is a plain open...
    settings_.linkRight = 13;  // "Open in Background"
    EXPECT_TRUE(drag({.link = kLink}, 100, 0));
    EXPECT_EQ(windows(), 2);
    EXPECT_EQ(lastAddress(), kLink);
    // ...and an address ending with "#" still goes the way of the click.
    EXPECT_TRUE(drag({.link = "http://site.test/menu#"}, 100, 0));
    EXPECT_EQ(windows(), 3);
    EXPECT_EQ(lastAddress(), "http://site.test/menu#");
    // Script addresses mean nothing outside their page.
    EXPECT_TRUE(drag({.link = "javascript:void(0)"}, 100, 0));
    EXPECT_EQ(windows(), 3);
}

}  // namespace
}  // namespace velvane
