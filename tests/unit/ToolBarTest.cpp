/*
 * Covers the main toolbar from stored settings to the bar itself. ToolBarOrder turns the numbered
 * keys of the ToolBar section into catalogue indexes and writes them back. ToolBarCatalogue and
 * ToolBarLook describe each button and the sizes and labels the options choose.
 * CustomizeToolbarModel edits the two lists of the customize dialog, and MainToolBar ties all of
 * these to commands and settings. The bar tests use a temporary settings file, and the dialog is
 * replaced by a hook that edits the model and answers OK or Cancel. BusyAnimation's frame counter
 * is checked last.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "IniTestFolder.h"
#include "app/settings/AppSettings.h"
#include "app/settings/SettingsStore.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/CustomizeToolbarModel.h"
#include "ui/MainToolBar.h"
#include "ui/ToolBarCatalogue.h"
#include "ui/ToolBarOrder.h"

namespace velvane {
namespace {

// Inclusive at both ends: range(0, 43) gives the 44 indexes 0 through 43.
std::vector<int> range(int from, int to) {
    std::vector<int> values;
    for (int i = from; i <= to; ++i) values.push_back(i);
    return values;
}

// a is taken by value, so the caller's vector is untouched and the joined copy is returned.
std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ToolBarOrderTest, StoredKeysMissingKeysAndTheEnd) {
    const struct {
        const char* name;
        std::map<int, int> keys;
        std::vector<int> shown;
    } cases[] = {
        {"no section: the whole catalogue", {}, range(0, 43)},
        {"B0-B2 = 2, 3, -1", {{0, 2}, {1, 3}, {2, -1}}, {2, 3}},
        {"no -1: missing keys give their own index",
         {{0, 2}, {1, 3}},
         concat({2, 3}, range(2, 43))},
        {"44 and above are separators", {{0, 44}, {1, 1000}, {2, 5}, {3, -1}}, {1, 1, 5}},
        {"a key in the middle missing", {{0, 9}, {2, 10}, {3, -1}}, {9, 1, 10}},
        {"other negative values end the bar", {{0, 4}, {1, -3}, {2, 6}, {3, -1}}, {4}},
        {"-1 first: an empty bar", {{0, -1}}, {}},
    };
    for (const auto& c : cases) {
        // The lambda stands in for reading key Bi: a key absent from the map gives std::nullopt,
        // which resolve treats differently from a stored value.
        const auto resolved = ToolBarOrder::resolve([&](int i) -> std::optional<int> {
            const auto found = c.keys.find(i);
            if (found == c.keys.end()) return std::nullopt;
            return found->second;
        });
        // shown stops at the end mark. For example, keys {0: 9, 2: 10, 3: -1} give 9, then 1 for
        // the missing B1 (its own index), then 10.
        EXPECT_EQ(ToolBarOrder::shown(resolved), c.shown) << c.name;
    }
}

TEST(ToolBarOrderTest, WrittenOrderIsReadBack) {
    IniTestFolder folder;
    const SettingsStore store(folder.file("VelvaneBrowser.ini"));
    // write stores each index under B0, B1 and so on, and closes the list with -1 in the next key,
    // here B3.
    ASSERT_TRUE(ToolBarOrder::write(store, {2, 1, 43}));
    EXPECT_EQ(store.readInt("ToolBar", "B3", 0), -1);
    EXPECT_EQ(ToolBarOrder::shown(ToolBarOrder::read(store)), (std::vector<int>{2, 1, 43}));
    // A shorter order replaces the section as a whole.
    ASSERT_TRUE(ToolBarOrder::write(store, {5}));
    // Had the old keys been kept, B2 would still hold 43. The default 99 shows it went with the
    // rest of the old section.
    EXPECT_EQ(store.readInt("ToolBar", "B2", 99), 99);
    EXPECT_EQ(ToolBarOrder::shown(ToolBarOrder::read(store)), (std::vector<int>{5}));
}

TEST(ToolBarCatalogueTest, LooksAndLabels) {
    EXPECT_EQ(ToolBarCatalogue::at(2).command, cmd::Back);
    EXPECT_TRUE(ToolBarCatalogue::at(7).separator());
    EXPECT_TRUE(ToolBarCatalogue::at(44).separator());
    EXPECT_EQ(ToolBarCatalogue::label(31), "Save As");
    EXPECT_EQ(ToolBarCatalogue::indexOf(cmd::Paste), 43);

    // fromSettings takes three option values and derives the button size and label rules from
    // them.
    const ToolBarLook below = ToolBarLook::fromSettings(1, 0, 1);
    // Width and height are checked as one number, width times 100 plus height, so 5844 reads as 58
    // wide and 44 high.
    EXPECT_EQ(below.buttonWidth() * 100 + below.buttonHeight(), 5844);
    EXPECT_TRUE(below.showsLabel(ToolBarCatalogue::at(4)));
    const ToolBarLook selective = ToolBarLook::fromSettings(2, 1, 0);
    EXPECT_EQ(selective.buttonWidth() * 100 + selective.buttonHeight(), 2018);
    EXPECT_TRUE(selective.showsLabel(ToolBarCatalogue::at(2)));
    // In this look, Back at index 2 shows its label but index 4 does not, so whether a label shows
    // depends on the button as well as the option.
    EXPECT_FALSE(selective.showsLabel(ToolBarCatalogue::at(4)));
    EXPECT_STREQ(selective.greyStrip(), "MainToolGray16.bmp");
}

TEST(ToolBarCatalogueTest, DropDownsOpenTheMenuTheirFeatureOwns) {
    const std::vector<MenuItem> menu = {
        MenuItem::submenu("&File",
                          {MenuItem::submenu("&New", {MenuItem::command(cmd::BlankPage, "Blank")}),
                           MenuItem::command(cmd::SaveAs, "Save As")}),
        MenuItem::submenu(
            "&View", {MenuItem::submenu("Text", {MenuItem::command(cmd::TextSizeMedium, "M")})}),
    };
    // NewWindow does not appear anywhere in this tree, yet the &New submenu is found for it. The
    // lookup therefore goes by the submenu tied to the button, not by a search for the button's
    // own command.
    const MenuItem* newMenu = ToolBarCatalogue::dropDownMenu(menu, cmd::NewWindow);
    ASSERT_NE(newMenu, nullptr);
    EXPECT_EQ(newMenu->caption, "&New");
    ASSERT_NE(ToolBarCatalogue::dropDownMenu(menu, cmd::TextSizeButton), nullptr);
    // A command only on a top-level menu opens no drop-down: the arrow is left out.
    EXPECT_EQ(ToolBarCatalogue::dropDownMenu(menu, cmd::SaveAs), nullptr);
    // GroupsButton has no submenu in this tree, so it gets nullptr and no arrow.
    EXPECT_EQ(ToolBarCatalogue::dropDownMenu(menu, cmd::GroupsButton), nullptr);
}

class CustomizeToolbarTest : public ::testing::Test {
  protected:
    // Every test starts from Back (2), Forward (3), a separator (1) and Stop (4), with a default
    // look.
    CustomizeToolbarModel model_{{2, 3, 1, 4}, ToolBarLook{}};
};

TEST_F(CustomizeToolbarTest, ListsStartFromTheStoredOrder) {
    EXPECT_EQ(model_.current(), (std::vector<int>{2, 3, 1, 4}));
    // currentRows is one more than current().size(), counting the end-mark row.
    EXPECT_EQ(model_.currentRows(), 5);  // with the end mark
    EXPECT_EQ(model_.available().front(), ToolBarCatalogue::kSeparator);
    EXPECT_EQ(model_.available()[1], 0);  // New
    // After the separator, available lists the indexes not on the bar in ascending order, so New
    // (0) is followed directly by 5.
    EXPECT_EQ(model_.available()[2], 5);  // Refresh: Back, Forward and Stop are on the bar
    EXPECT_EQ(CustomizeToolbarModel::caption(1), "Separator");
    // A button stored twice is listed once.
    CustomizeToolbarModel twice({2, 2}, ToolBarLook{});
    // The duplicate is dropped when the model is built, so it is listed once.
    EXPECT_EQ(twice.current(), (std::vector<int>{2}));
}

TEST_F(CustomizeToolbarTest, AddRemoveAndMove) {
    // The separator stays available each time it is added.
    EXPECT_EQ(model_.add(0, -1), 4);
    EXPECT_EQ(model_.add(0, -1), 5);
    EXPECT_EQ(model_.current(), (std::vector<int>{2, 3, 1, 4, 1, 1}));
    EXPECT_EQ(model_.available().front(), ToolBarCatalogue::kSeparator);
    // A button moves from the available list before the selected row.
    const std::size_t before = model_.available().size();
    // Available row 1 is New (0). Target 0 puts it first, and it leaves the available list.
    EXPECT_EQ(model_.add(1, 0), 0);
    EXPECT_EQ(model_.current().front(), 0);
    EXPECT_EQ(model_.available().size(), before - 1);
    // Removing a button gives it back; the end mark cannot be removed.
    EXPECT_TRUE(model_.remove(0));
    // A removed button is appended to the end of available, not put back at its index position.
    EXPECT_EQ(model_.available().back(), 0);
    // The last row is the end mark, so remove refuses it and returns false.
    EXPECT_FALSE(model_.remove(model_.currentRows() - 1));
    // Row 4 is now a separator. Removing it adds nothing to available, whose last item is still
    // New.
    EXPECT_TRUE(model_.remove(4));  // a separator is just gone
    EXPECT_EQ(model_.available().back(), 0);

    // moveUp returns the row the item ends on: row 0 cannot move and stays 0, while row 1 swaps
    // with row 0, giving 3, 2, 1, 4, 1.
    EXPECT_EQ(model_.moveUp(0), 0);
    EXPECT_EQ(model_.moveUp(1), 0);
    EXPECT_EQ(model_.current(), (std::vector<int>{3, 2, 1, 4, 1}));
    const int last = static_cast<int>(model_.current().size()) - 1;
    // Neither the last button nor the end mark can move down, so nothing ever passes the end mark.
    EXPECT_EQ(model_.moveDown(last), last);          // the row before the end mark
    EXPECT_EQ(model_.moveDown(last + 1), last + 1);  // the end mark
    EXPECT_EQ(model_.moveDown(0), 1);
    // reset puts the whole catalogue back on the bar, all 44 indexes, and leaves only the
    // separator available.
    model_.reset();
    EXPECT_EQ(model_.current().size(), 44u);
    EXPECT_EQ(model_.available(), (std::vector<int>{ToolBarCatalogue::kSeparator}));
}

TEST(MainToolBarTest, CustomizeWritesTheOrderAndKeepsTheOptions) {
    IniTestFolder folder;
    AppSettings settings;
    CommandTable commands;
    // The bar's order goes through the given ini file, and its options through settings.
    MainToolBar bar(settings, folder.file("VelvaneBrowser.ini"));
    bar.registerCommands(commands);
    // Without a customize hook there is no dialog, so the command starts disabled.
    EXPECT_FALSE(commands.isEnabled(cmd::CustomizeToolbar));  // no dialog yet
    std::vector<bool> rebuilds;
    bar.hooks.rebuild = [&](bool reload) { rebuilds.push_back(reload); };
    bool answer = false;
    bar.hooks.customize = [&](CustomizeToolbarModel& model) {
        model.remove(0);  // New
        model.look.small = true;
        return answer;
    };
    // The hook edits the model but answers false, so the edits are dropped: no rebuild happens,
    // and New (0) still leads the bar.
    commands.execute(cmd::CustomizeToolbar);  // Cancel
    EXPECT_TRUE(rebuilds.empty());
    EXPECT_EQ(bar.buttons().front(), 0);
    answer = true;
    // On OK both edits apply: New is gone, leaving 43 buttons, the small look reaches
    // settings.smallToolbar, and a single rebuild is requested with reload true.
    commands.execute(cmd::CustomizeToolbar);
    EXPECT_EQ(bar.buttons().front(), 1);
    EXPECT_EQ(bar.buttons().size(), 43u);
    EXPECT_EQ(settings.smallToolbar, 1);
    EXPECT_EQ(rebuilds, std::vector<bool>{true});

    // "Toolbar Text Label": 2 becomes 1, 1 becomes 0.
    settings.textLabel = 2;
    commands.execute(cmd::ToolbarTextLabel);
    EXPECT_EQ(settings.textLabel, 1);
    EXPECT_TRUE(commands.isChecked(cmd::ToolbarTextLabel));
    commands.execute(cmd::ToolbarTextLabel);
    EXPECT_EQ(settings.textLabel, 0);
}

TEST(MainToolBarTest, LockedBarsCannotBeCustomized) {
    IniTestFolder folder;
    AppSettings settings;
    CommandTable commands;
    MainToolBar bar(settings, folder.file("VelvaneBrowser.ini"));
    bar.registerCommands(commands);
    int dialogs = 0;
    bar.hooks.customize = [&](CustomizeToolbarModel& model) {
        ++dialogs;
        model.remove(0);
        return true;
    };
    // Locking sets settings.lockToolbar and disables the customize command.
    commands.execute(cmd::LockToolbars);
    EXPECT_EQ(settings.lockToolbar, 1);
    EXPECT_TRUE(commands.isChecked(cmd::LockToolbars));
    EXPECT_FALSE(commands.isEnabled(cmd::CustomizeToolbar));
    // customize() checks the lock itself, so the hook never runs and all 44 buttons remain.
    bar.customize();  // reached some other way: still refused
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(bar.buttons().size(), 44u);

    commands.execute(cmd::LockToolbars);
    EXPECT_EQ(settings.lockToolbar, 0);
    EXPECT_FALSE(commands.isChecked(cmd::LockToolbars));
    // Once unlocked, the command reaches the hook again, and its removal leaves 43 buttons.
    commands.execute(cmd::CustomizeToolbar);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(bar.buttons().size(), 43u);
}

TEST(BusyAnimationTest, FramesRunWhileAPageLoadsAndFrameZeroComesBack) {
    BusyAnimation animation;
    bool loading = true;
    std::vector<int> shown;
    // tick reads the loading state through the callback only on every sixth tick. It returns the
    // frame to show, or -1 when the icon stays as it is. Here ticks 1 to 5 give -1 and frames
    // start at 1 on tick 6.
    for (int i = 0; i < 8; ++i) shown.push_back(animation.tick([&] { return loading; }));
    // The busy state is taken every sixth tick.
    EXPECT_EQ(shown, (std::vector<int>{-1, -1, -1, -1, -1, 1, 2, 3}));
    // Going idle is noticed at the next sixth tick: frame 0, then the icon stays.
    loading = false;
    shown.clear();
    for (int i = 0; i < 6; ++i) shown.push_back(animation.tick([&] { return loading; }));
    // Ticks 9 to 11 still run frames 4 to 6. Tick 12, the next sixth tick, sees loading stopped,
    // gives frame 0 and clears busy.
    EXPECT_EQ(shown, (std::vector<int>{4, 5, 6, 0, -1, -1}));
    EXPECT_FALSE(animation.busy());
}

}  // namespace
}  // namespace velvane
