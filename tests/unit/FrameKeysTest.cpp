// The main frame's own command table: function keys with and without quick keys, and the New
// commands with ActiveFileNew off and on.
#include <gtest/gtest.h>

#include "WindowManagerFixture.h"
#include "fake/FakePageEngine.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

class FrameKeysTest : public WindowManagerFixture {
  protected:
    void press(int functionKey) { command(cmd::QuickKeyBase + functionKey - 2); }
};

TEST_F(FrameKeysTest, FunctionKeysRunTheirQuickKeysOnceAssigned) {
    openPages({"A", "B", "C"});
    activate("B");
    fake_.engines.setPageTitle(url("Q2"), "Q2");
    fake_.engines.setPageTitle(url("Q3"), "Q3");
    fake_.engines.setPageTitle(url("Q4"), "Q4");
    settings_.quickKeyF2 = url("Q2");
    settings_.quickKeyF3 = url("Q3");
    settings_.quickKeyF4 = url("Q4");

    // Quick keys off: F2 and F3 switch, F4 closes the active page.
    settings_.useSC = 0;
    press(2);
    EXPECT_EQ(activeTitle(), "A");
    press(3);
    EXPECT_EQ(activeTitle(), "B");
    press(4);
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "C"}));

    // On: each key opens its own page and nothing is switched or closed.
    settings_.useSC = 1;
    settings_.newSequence = 0;
    for (int key : {2, 3, 4}) press(key);
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "C", "Q2", "Q3", "Q4"}));
}

TEST_F(FrameKeysTest, WithTheOtherBrowsersKeysF4OpensTheAddressListInsteadOfClosing) {
    openPages({"A", "B"});
    settings_.useIeKey = 1;
    press(4);
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "B"}));

    // A quick key on F4 still comes first.
    settings_.useSC = 1;
    settings_.quickKeyF4 = url("Q4");
    fake_.engines.setPageTitle(url("Q4"), "Q4");
    press(4);
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "B", "Q4"}));
}

TEST_F(FrameKeysTest, NewCommandsActivateWhatTheyOpenOnlyWithActiveFileNew) {
    const struct {
        int id;
        const char* name;
    } commands[] = {
        {cmd::CurrentPage, "Current Page"},
        {cmd::SelectedText, "Selected Text"},
        {cmd::HomePage, "Home Page"},
        {cmd::FromClipboard, "From Clipboard"},
        {cmd::CurrentUpPage, "Current Up Page"},
        {cmd::CurrentRootPage, "Current Root Page"},
    };
    fake_.clipboard.setText(url("Clip"));
    for (const int activeFileNew : {0, 1}) {
        for (const auto& c : commands) {
            frame_.reset();
            settings_.activeFileNew = activeFileNew;
            openPage("dir/A", true);
            CChildFrame* original = wm().activeWindow();
            ASSERT_TRUE(original);
            dynamic_cast<FakePageEngine&>(original->view().engine())
                .setScriptResult("getSelection", true, "\"" + url("Sel") + "\"");
            command(c.id);
            EXPECT_EQ(wm().windowCount(), 2) << c.name;
            EXPECT_EQ(wm().activeWindow() != original, activeFileNew == 1)
                << c.name << " with ActiveFileNew " << activeFileNew;
        }
    }
}

}  // namespace
}  // namespace velvane
