// URL aliases: the table, its two dialogs and their entry points.
#include <gtest/gtest.h>

#include "AddressTestFixture.h"
#include "app/language/Language.h"
#include "app/settings/IniFile.h"
#include "navigation/AliasListModel.h"
#include "navigation/AliasTable.h"
#include "navigation/InputAliasModel.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

using Row = AliasListModel::Row;

// Names are trimmed on load and matched case-sensitively, and loading stops at the first pair with
// an empty URL, so A2 is never read. Section and key names match in any case, and a later pair
// with the same name replaces an earlier one.
TEST(AliasTableTest, LoadsNumberedPairsUpToTheFirstEmptyOne) {
    IniTestFolder folder;
    const std::string file = folder.file("VelvaneBrowser.ini");
    IniTestFolder::put(file,
                       "[Alias]\r\nA0= mail \r\nU0=http://mail.test/\r\nA1=news\r\nU1=\r\n"
                       "A2=after\r\nU2=http://after.test/\r\n");
    AliasTable table;
    table.load(IniFile(file));
    EXPECT_EQ(table.entries().size(), 1u);
    EXPECT_EQ(table.find("mail"), "http://mail.test/");
    EXPECT_EQ(table.find("Mail"), std::nullopt);

    IniTestFolder::put(file, "[alias]\r\na0=x\r\nu0=http://1/\r\nA1=x\r\nU1=http://2/\r\n");
    table.load(IniFile(file));
    EXPECT_EQ(table.find("x"), "http://2/");
}

// Entries are written in name order (a before b), an empty name is refused, stale pairs are
// overwritten, an empty pair ends the list, and other sections survive.
TEST(AliasTableTest, SavingEndsTheListWithAnEmptyPair) {
    IniTestFolder folder;
    const std::string file = folder.file("VelvaneBrowser.ini");
    IniTestFolder::put(file, "[Alias]\r\nA0=old\r\nU0=o\r\nA1=stale\r\nU1=s\r\n[Other]\r\nk=v\r\n");
    AliasTable table;
    table.set("b", "http://b/");
    table.set("a", "http://a/");
    EXPECT_FALSE(table.set("", "http://x/"));
    ASSERT_TRUE(table.save(IniFile(file)));
    const IniFile ini(file);
    EXPECT_EQ(ini.readString("Alias", "A0"), "a");
    EXPECT_EQ(ini.readString("Alias", "U1"), "http://b/");
    EXPECT_EQ(ini.find("Alias", "A2"), "");
    EXPECT_EQ(ini.find("Alias", "U2"), "");
    EXPECT_EQ(ini.readString("Other", "k"), "v");

    AliasTable reread;
    reread.load(ini);
    EXPECT_EQ(reread.entries(), table.entries());
}

// insert refuses a blank name or URL, drops only trailing blanks (" c " becomes " c") and selects
// the new row. After a removal the selection stays at that index or moves to the new last row.
// apply replaces the whole table, so b is gone.
TEST(AliasTableTest, ListDialogEditsRowsAndRebuildsTheTable) {
    AliasTable table;
    table.set("a", "http://a/");
    table.set("b", "http://b/");
    AliasListModel model(table);
    EXPECT_FALSE(model.insert("  ", "http://x/"));
    EXPECT_FALSE(model.insert("x", " \t"));
    EXPECT_TRUE(model.insert(" c ", "http://c/ "));
    EXPECT_EQ(model.selected(), 2);
    model.select(0);
    EXPECT_TRUE(model.editSelected("A", "http://A/"));
    model.select(1);
    model.removeSelected();
    EXPECT_EQ(model.selected(), 1);
    EXPECT_EQ(model.rows(), (std::vector<Row>{{"A", "http://A/"}, {" c", "http://c/"}}));
    model.select(1);
    model.removeSelected();
    EXPECT_EQ(model.selected(), 0);
    model.insert("c", "http://c2/");

    model.apply(table);
    EXPECT_EQ(table.entries(),
              (std::map<std::string, std::string>{{"A", "http://A/"}, {"c", "http://c2/"}}));
    EXPECT_EQ(model.columnTitles(currentLanguage()), (std::vector<std::string>{"Alias", "URL"}));
}

class AliasCommandsTest : public AddressTest {};

// Edits from a dialog that returns false are discarded; on OK the table is written to the settings
// file and Go uses it at once.
TEST_F(AliasCommandsTest, SetUrlAliasSavesOnOkOnly) {
    controller().dialogs.aliases = [](AliasListModel& model) {
        model.insert("docs", "http://docs.test/");
        return false;
    };
    commands_.execute(cmd::SetUrlAlias);
    EXPECT_EQ(controller().aliases().find("docs"), std::nullopt);

    controller().dialogs.aliases = [](AliasListModel& model) {
        model.insert("docs", "http://docs.test/");
        return true;
    };
    commands_.execute(cmd::SetUrlAlias);
    EXPECT_EQ(IniFile(paths_.settingsFile).readString("Alias", "A0"), "docs");
    calls_.clear();
    controller().go("docs", {});
    EXPECT_EQ(calls_, std::vector<FrameCall>{navigated("http://docs.test/")});
}

// The favorite entry point is disabled before any context favorite is set. Each dialog opens with
// the page title and URL, and the blanks the dialog adds around the alias are trimmed before
// storing.
TEST_F(AliasCommandsTest, TabAndFavoriteEntryPointsPrefillTheInputDialog) {
    std::vector<std::pair<std::string, std::string>> shown;
    controller().dialogs.inputAlias = [&](InputAliasModel& model) {
        shown.emplace_back(model.alias, model.address);
        model.alias = " " + model.alias + " ";
        return true;
    };
    EXPECT_FALSE(commands_.isEnabled(cmd::FavoriteUrlAlias));
    controller().hooks.contextTab = [] {
        return std::optional<CAddressController::PageInfo>({"Tab Title", "http://tab.test/"});
    };
    controller().pending.contextFavorite = [] {
        return std::optional<CAddressController::PageInfo>({"Fav", "http://fav.test/"});
    };
    commands_.execute(cmd::TabUrlAlias);
    commands_.execute(cmd::FavoriteUrlAlias);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                         {"Tab Title", "http://tab.test/"}, {"Fav", "http://fav.test/"}}));
    EXPECT_EQ(controller().aliases().find("Tab Title"), "http://tab.test/");
    EXPECT_EQ(controller().aliases().find("Fav"), "http://fav.test/");
}

// Alias use is on by default; the command sets useAlias to 0 and its check mark follows.
// controller() is called first so that the command is registered.
TEST_F(AliasCommandsTest, EnableUrlAliasToggles) {
    controller();
    EXPECT_TRUE(commands_.isChecked(cmd::EnableUrlAlias));
    commands_.execute(cmd::EnableUrlAlias);
    EXPECT_EQ(settings_.useAlias, 0);
    EXPECT_FALSE(commands_.isChecked(cmd::EnableUrlAlias));
}

}  // namespace
}  // namespace velvane
