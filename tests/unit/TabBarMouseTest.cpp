/*
 * Checks TabMouse, which turns tab bar mouse events into a list of actions for its caller to carry
 * out. It runs on a real CTabBar of five tabs that have no windows. One table pairs an options set
 * and an event sequence with the actions expected, and each case runs on a fresh TabMouse. A
 * predicate built on guarded_ says which tabs are protected, and the last test presses a scroll
 * arrow.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

#include "ui/CommandIds.h"
#include "windows/CTabBar.h"
#include "windows/TabMouse.h"

namespace velvane {
namespace {

using Event = TabMouseEvent;
using Action = TabMouseAction;
using K = TabMouseAction::Kind;

// Five tabs of 100 px on a 605 px bar: tab i spans x = 2 + 100 i .. 101 + 100 i, y = 2 .. 20.
int middleOf(int tab) {
    // Tab 2's centre is 2 + 200 + 50 = 252.
    return 2 + 100 * tab + 50;
}
int iconOf(int tab) {
    // 5 px into the tab, inside its icon area.
    return 2 + 100 * tab + 5;
}
constexpr int Y = 10;
constexpr int BlankX = 560;  // right of the last tab

// The button numbers used by the events.
constexpr int Left = 1;
constexpr int Middle = 2;
constexpr int Right = 3;

// Prints each action's kind as a number, its index and its value for failure messages; the menu's
// x and y are not included.
std::string describe(const std::vector<Action>& actions) {
    std::ostringstream out;
    for (const Action& a : actions)
        out << "{" << static_cast<int>(a.kind) << " " << a.index << " " << a.value << "} ";
    return out.str();
}

struct Case {
    const char* name;
    TabMouse::Options options;
    std::vector<Event> events;
    std::vector<Action> expected;  // every action of every event, in order
};

// Applies one change to the default options; the captureless lambdas below convert to this
// function pointer.
TabMouse::Options with(void (*change)(TabMouse::Options&)) {
    TabMouse::Options options;
    change(options);
    return options;
}

class TabBarMouseTest : public ::testing::Test {
  protected:
    TabBarMouseTest() {
        for (int i = 0; i < 5; ++i) bar_.insert(i, nullptr);
        bar_.select(0);
        // Five tabs on 605 px give the 100 px widths the helpers assume, with tab 0 selected.
        bar_.relayout(605, 1);
    }

    std::vector<Action> run(const TabMouse::Options& options, const std::vector<Event>& events) {
        // A fresh TabMouse is made for each run, so no drag or icon press carries over. A tab
        // counts as protected when guarded_ holds its index.
        TabMouse mouse(bar_, [this](int index) { return guarded_.count(index) > 0; });
        mouse.setOptions(options);
        std::vector<Action> all;
        for (const Event& event : events) {
            const auto actions = mouse.handle(event);
            all.insert(all.end(), actions.begin(), actions.end());
        }
        return all;
    }

    CTabBar bar_;
    std::set<int> guarded_{4};  // tab 4 is protected and in the background
};

// Protected background tabs return no actions for a close, a ctrl + right click or a middle press.
// A plain right click on one gives the protection message instead of the menu. With the actions
// set to 0, a ctrl + right click falls back to the menu. A double click never starts a drag, and
// the wheel acts only with WheelOnTab, where forward gives PreviousWindow wherever the pointer is.
TEST_F(TabBarMouseTest, Rules) {
    // The defaults, as the cases show: AllowRC locks the window and AllowDBC closes it. Left and
    // right double clicks on the blank bar run BlankPage and CurrentPage.
    const TabMouse::Options defaults;
    const auto clickCloseLeft =
        with([](TabMouse::Options& o) { o.clickClose = ClickClose::LeftButton; });
    const auto clickCloseRight =
        with([](TabMouse::Options& o) { o.clickClose = ClickClose::RightButton; });
    const auto middleCloses = with([](TabMouse::Options& o) { o.allowMc = 1; });
    const auto noActions = with([](TabMouse::Options& o) {
        // Zero turns each action off.
        o.allowDbc = o.allowMc = o.allowRc = 0;
        o.leftDoubleClickBlank = 0;
    });
    const auto wheel = with([](TabMouse::Options& o) { o.wheelOnTab = true; });

    // A press on an unselected tab activates it at once. A left release on another tab gives Move
    // from the pressed index to the target's, so the tab lands after a target to its right and
    // before one to its left. A release off the tabs, or a right release, ends the drag with no
    // move. With click-close, CloseIcon reports the pressed tab while the pointer is on its icon
    // and -1 when the pointer leaves or the button is released. Close comes only from a release on
    // that icon.
    const Case cases[] = {
        {"drag right lands after the target",
         defaults,
         {Event::press(Left, middleOf(1), Y), Event::move(middleOf(2), Y),
          Event::move(middleOf(3), Y), Event::release(Left, middleOf(3), Y)},
         {{K::Activate, 1}, {K::DragCursor, -1, 1}, {K::DragCursor, -1, 0}, {K::Move, 1, 3}}},
        {"drag left lands before the target",
         defaults,
         {Event::press(Left, middleOf(3), Y), Event::release(Left, middleOf(1), Y)},
         {{K::Activate, 3}, {K::Move, 3, 1}}},
        {"drag of the selected tab back onto itself",
         defaults,
         {Event::press(Left, middleOf(0), Y), Event::move(middleOf(1), Y),
          Event::move(middleOf(0), Y), Event::release(Left, middleOf(0), Y)},
         {{K::DragCursor, -1, 1}, {K::DragCursor, -1, 0}}},
        {"drag released off the tabs",
         defaults,
         {Event::press(Left, middleOf(2), Y), Event::release(Left, BlankX, Y)},
         {{K::Activate, 2}}},
        {"right release cancels a drag",
         defaults,
         {Event::press(Left, middleOf(2), Y), Event::release(Right, BlankX, Y),
          Event::release(Left, middleOf(3), Y)},
         {{K::Activate, 2}}},
        {"click-close on the icon closes",
         clickCloseLeft,
         {Event::press(Left, iconOf(2), Y), Event::release(Left, iconOf(2), Y)},
         {{K::CloseIcon, 2}, {K::CloseIcon, -1}, {K::Close, 2}}},
        {"click-close moved off the icon does not close",
         clickCloseLeft,
         {Event::press(Left, iconOf(2), Y), Event::move(middleOf(2), Y),
          Event::release(Left, middleOf(2), Y)},
         {{K::CloseIcon, 2}, {K::CloseIcon, -1}}},
        {"click-close back onto the icon closes after all",
         clickCloseLeft,
         {Event::press(Left, iconOf(2), Y), Event::move(iconOf(3), Y), Event::move(iconOf(2), Y),
          Event::release(Left, iconOf(2), Y)},
         {{K::CloseIcon, 2},
          {K::CloseIcon, -1},
          {K::CloseIcon, 2},
          {K::CloseIcon, -1},
          {K::Close, 2}}},
        {"click-close refused on a protected background tab",
         clickCloseLeft,
         {Event::press(Left, iconOf(4), Y), Event::release(Left, iconOf(4), Y)},
         {}},
        {"left press off the icon still activates with click-close",
         clickCloseLeft,
         {Event::press(Left, middleOf(2), Y), Event::release(Left, middleOf(2), Y)},
         {{K::Activate, 2}}},
        {"right click-close closes and shows no menu",
         clickCloseRight,
         {Event::press(Right, iconOf(1), Y), Event::release(Right, iconOf(1), Y)},
         {{K::CloseIcon, 1}, {K::CloseIcon, -1}, {K::Close, 1}}},
        {"right click-close moved off opens the menu",
         clickCloseRight,
         {Event::press(Right, iconOf(1), Y), Event::move(middleOf(1), Y),
          Event::release(Right, middleOf(1), Y)},
         {{K::CloseIcon, 1}, {K::CloseIcon, -1}, {K::ContextMenu, 1, 0, middleOf(1), Y}}},
        {"right click opens the tab menu",
         defaults,
         {Event::press(Right, middleOf(2), Y), Event::release(Right, middleOf(2), Y)},
         {{K::ContextMenu, 2, 0, middleOf(2), Y}}},
        {"right click on a protected background tab shows the message, no menu",
         defaults,
         {Event::press(Right, middleOf(4), Y), Event::release(Right, middleOf(4), Y)},
         {{K::ProtectedMessage, 4}}},
        {"right click on the blank bar does nothing",
         defaults,
         {Event::press(Right, BlankX, Y), Event::release(Right, BlankX, Y)},
         {}},
        {"ctrl + right click runs the AllowRC action",
         defaults,
         {Event::press(Right, middleOf(2), Y, true), Event::release(Right, middleOf(2), Y, true)},
         {{K::TabAction, 2, TabActionValue::LockWindow}}},
        {"ctrl + right click leaves a protected background tab alone",
         defaults,
         {Event::release(Right, middleOf(4), Y, true)},
         {}},
        {"ctrl + right click without an action opens the menu",
         noActions,
         {Event::release(Right, middleOf(2), Y, true)},
         {{K::ContextMenu, 2, 0, middleOf(2), Y}}},
        {"middle press runs the AllowMC action",
         middleCloses,
         {Event::press(Middle, middleOf(3), Y)},
         {{K::TabAction, 3, TabActionValue::CloseWindow}}},
        {"middle press leaves a protected background tab alone",
         middleCloses,
         {Event::press(Middle, middleOf(4), Y)},
         {}},
        {"double click on a tab runs the AllowDBC action and never drags",
         defaults,
         {Event::press(Left, middleOf(2), Y), Event::release(Left, middleOf(2), Y),
          Event::press(Left, middleOf(2), Y), Event::doubleClick(Left, middleOf(2), Y),
          Event::release(Left, middleOf(3), Y)},
         {{K::Activate, 2}, {K::Activate, 2}, {K::TabAction, 2, TabActionValue::CloseWindow}}},
        {"double clicks on the blank bar run their commands",
         defaults,
         {Event::doubleClick(Left, BlankX, Y), Event::doubleClick(Right, BlankX, Y)},
         {{K::Command, -1, cmd::BlankPage}, {K::Command, -1, cmd::CurrentPage}}},
        {"actions set to none do nothing",
         noActions,
         {Event::press(Middle, middleOf(1), Y), Event::doubleClick(Left, middleOf(1), Y),
          Event::doubleClick(Left, BlankX, Y)},
         {}},
        {"wheel without WheelOnTab does nothing",
         defaults,
         {Event::wheelTurn(1, middleOf(1), Y)},
         {}},
        {"wheel forward goes to the previous tab, backward to the next",
         wheel,
         {Event::wheelTurn(1, middleOf(1), Y), Event::wheelTurn(-1, BlankX, Y)},
         {{K::Command, -1, cmd::PreviousWindow}, {K::Command, -1, cmd::NextWindow}}},
    };
    // Each case's actions are compared as a whole list, so an extra or missing action fails the
    // case.
    for (const Case& c : cases) {
        const auto actions = run(c.options, c.events);
        EXPECT_EQ(actions, c.expected)
            << c.name << "\n got: " << describe(actions) << "\nwant: " << describe(c.expected);
    }
}

TEST_F(TabBarMouseTest, ArrowsOfAScrolledRowScroll) {
    TabBarLayout::Options options;
    options.multiLine = false;
    bar_.layout().setOptions(options);
    // One row of fifteen tabs does not fit in 605 px, so the row scrolls and shows its arrows.
    for (int i = 0; i < 10; ++i) bar_.insert(5, nullptr);
    bar_.relayout(605, 1);
    // x = 600 is on the right arrow, which gives Scroll with value 1.
    const auto actions = run({}, {Event::press(Left, 605 - 5, Y)});
    EXPECT_EQ(actions, (std::vector<Action>{{K::Scroll, -1, 1}}));
}

}  // namespace
}  // namespace velvane
