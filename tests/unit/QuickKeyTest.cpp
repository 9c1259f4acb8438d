// Quick keys F2..F12: their strings, their default actions and their dialog.
#include <gtest/gtest.h>

#include "AddressTestFixture.h"
#include "app/settings/IniFile.h"
#include "app/settings/SettingsStore.h"
#include "navigation/QuickKeyDialogModel.h"
#include "navigation/QuickKeys.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

using Kind = QuickKeys::Plan::Kind;

// "javascript:" on its own does nothing. Other script addresses stay whole. Anything else is split
// on '|', each part is trimmed, and empty parts are dropped.
TEST(QuickKeyTest, StringsSplitIntoPages) {
    const struct {
        std::string key;
        Kind kind;
        std::vector<std::string> addresses;
    } cases[] = {
        {"javascript:", Kind::Nothing, {}},
        {"javascript:history.back()", Kind::Script, {"javascript:history.back()"}},
        {"vbscript:x", Kind::Script, {"vbscript:x"}},
        {"http://a.example", Kind::OpenPages, {"http://a.example"}},
        {"http://a.example|  |http://b.example",
         Kind::OpenPages,
         {"http://a.example", "http://b.example"}},
        {" | a | | b |", Kind::OpenPages, {"a", "b"}},
        {"|", Kind::OpenPages, {}},
    };
    for (const auto& c : cases) {
        const QuickKeys::Plan plan = QuickKeys::plan(c.key);
        EXPECT_EQ(plan.kind, c.kind) << c.key;
        EXPECT_EQ(plan.addresses, c.addresses) << c.key;
    }
}

class QuickKeyCommandsTest : public AddressTest {
  protected:
    // F2 maps to QuickKeyBase + 0 and F12 to QuickKeyBase + 10. The earlier calls are cleared, so
    // only this press's calls are returned.
    std::vector<FrameCall> press(int functionKey) {
        controller();
        calls_.clear();
        commands_.execute(cmd::QuickKeyBase + functionKey - 2);
        return calls_;
    }
};

TEST_F(QuickKeyCommandsTest, WithoutAQuickKeyEachKeyDoesItsDefault) {
    const struct {
        int key;
        std::vector<FrameCall> calls;
    } cases[] = {
        {2, {{"command", {}, cmd::PreviousWindow}}},
        {3, {{"command", {}, cmd::NextWindow}}},
        {4, {{"post", {}, cmd::Close}}},
        {5, {{"command", {}, cmd::Refresh}}},
        {6, {{"find", "previous"}}},
        {7, {{"find", "next"}}},
        {8, {}},
        {9, {}},
        {10, {}},
        {11, {{"command", {}, cmd::FullScreen}}},
        {12, {{"command", {}, cmd::AutoHide}}},
    };
    // F8 and F9 focus the address bar, F9 also opens its list, and F10 does nothing.
    settings_.useSC = 1;  // on, but with empty strings
    for (const auto& c : cases) EXPECT_EQ(press(c.key), c.calls) << "F" << c.key;
    EXPECT_EQ(bar_.focusCount, 2);  // F8 and F9
    EXPECT_TRUE(bar_.listOpen());   // F9 toggled the list

    // With useIeKey on, F4 sends no Close, and the address list is no longer open.
    settings_.useIeKey = 1;
    EXPECT_TRUE(press(4).empty());
    EXPECT_FALSE(bar_.listOpen());
}

TEST_F(QuickKeyCommandsTest, QuickKeysOpenPagesAtTheEndOfTheRow) {
    settings_.quickKeyF2 = "http://a.example|  |http://b.example";
    settings_.quickKeyF3 = "javascript:";
    settings_.quickKeyF4 = "javascript:void(0)";
    settings_.newSequence = 2;
    std::optional<TabPlacement> placement;
    // Records where each page opens, along with its address.
    controller().hooks.open = [&](const OpenRequest& request) {
        placement = request.placement;
        calls_.push_back(opened(request.url));
        return true;
    };
    // Off: the defaults.
    EXPECT_EQ(press(2), (std::vector<FrameCall>{{"command", {}, cmd::PreviousWindow}}));

    settings_.useSC = 1;
    EXPECT_EQ(press(2),
              (std::vector<FrameCall>{opened("http://a.example"), opened("http://b.example")}));
    // Quick key pages always open at the tail, whatever newSequence says.
    EXPECT_EQ(placement, TabPlacement::Tail);
    EXPECT_EQ(settings_.newSequence, 2);  // the user's setting is never borrowed
    EXPECT_TRUE(press(3).empty());
    EXPECT_EQ(press(4), std::vector<FrameCall>{navigated("javascript:void(0)")});
    activeUrl_.reset();
    EXPECT_TRUE(press(4).empty());  // a script needs a page
}

// A model given a tab's address starts with it in the field, and picking an empty key keeps that
// text. Appending joins the field to the picked key's string with " | ", and appending the same
// address twice leaves F2 holding it once. selectRow(-1) clears the field, update() replaces the
// picked key's string, and confirm() writes only what changed, with an empty F12 still written.
TEST_F(QuickKeyCommandsTest, DialogUpdatesAppendsAndWritesOnOk) {
    settings_.quickKeyF3 = "http://three.test/";
    QuickKeyDialogModel model(settings_, "http://tab.test/");
    EXPECT_EQ(model.field, "http://tab.test/");
    model.pickKey(0);
    EXPECT_EQ(model.field, "http://tab.test/");  // a field with text keeps it
    model.append();
    model.append();
    model.pickKey(1);
    model.append();
    EXPECT_EQ(model.addresses()[1], "http://three.test/ | http://tab.test/");
    model.selectRow(1);
    EXPECT_EQ(model.field, "http://three.test/ | http://tab.test/");
    model.selectRow(-1);
    EXPECT_EQ(model.field, "");
    model.pickKey(1);
    EXPECT_EQ(model.field, "http://three.test/ | http://tab.test/");
    model.field = "http://replaced.test/";
    model.update();

    const SettingsStore store(paths_.settingsFile);
    model.confirm(settings_, store);
    EXPECT_EQ(settings_.quickKeyF2, "http://tab.test/");
    EXPECT_EQ(settings_.quickKeyF3, "http://replaced.test/");
    const IniFile ini(paths_.settingsFile);
    EXPECT_EQ(ini.readString("Shortcuts", "F2"), "http://tab.test/");
    EXPECT_EQ(ini.find("Shortcuts", "F12"), "");
    EXPECT_EQ(ini.find("Shortcuts", "UseIeKey"), std::nullopt);  // unchanged: not written

    // A model built without an address; changing useIeKey is enough for confirm to write it.
    QuickKeyDialogModel second(settings_);
    second.useIeKey = true;
    second.confirm(settings_, store);
    EXPECT_EQ(settings_.useIeKey, 1);
    EXPECT_EQ(ini.readInt("Shortcuts", "UseIeKey", 0), 1);
}

// TabQuickKey fills the field from the context tab's address, while SetQuickKey starts with an
// empty field.
TEST_F(QuickKeyCommandsTest, TabEntryPointStartsWithTheTabsAddress) {
    std::string field;
    controller().dialogs.quickKeys = [&](QuickKeyDialogModel& model) {
        field = model.field;
        return false;
    };
    controller().hooks.contextTab = [] {
        return std::optional<CAddressController::PageInfo>({"T", "http://tab.test/"});
    };
    commands_.execute(cmd::TabQuickKey);
    EXPECT_EQ(field, "http://tab.test/");
    commands_.execute(cmd::SetQuickKey);
    EXPECT_EQ(field, "");
}

}  // namespace
}  // namespace velvane
