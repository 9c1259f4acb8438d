// The group dialogs' models: URL in Group, the member rows, Select URL and Set Groups.
#include <gtest/gtest.h>

#include <filesystem>

#include "IniTestFolder.h"
#include "app/settings/AppSettings.h"
#include "fake/FakeDialogs.h"
#include "platform/Dialogs.h"
#include "windows/GroupFile.h"
#include "windows/GroupList.h"
#include "windows/GroupMemberRows.h"
#include "windows/SaveAsGroupModel.h"
#include "windows/SetGroupsModel.h"
#include "windows/UrlInGroupModel.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Turns members into "name|url" strings so that whole lists can be compared in one assertion.
std::vector<std::string> names(const std::vector<GroupMember>& rows) {
    std::vector<std::string> out;
    for (const GroupMember& row : rows) out.push_back(row.name + "|" + row.url);
    return out;
}

// The model's constructor arguments are name, url, opens, flags, whether a name is required, and
// the default flags. Each single bit, and one mix of bits, must come back unchanged from flags(),
// with special on whenever the member has flags of its own.
TEST(UrlInGroupModelTest, TheSixBoxesGiveTheFlagsBack) {
    // Flags shown and handed back unchanged: each box stands for its bit.
    for (int flags : {0x0, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x10 | 0x40 | 0x80 | 0x300}) {
        SCOPED_TRACE(flags);
        const UrlInGroupModel model("n", "u", true, flags, false, 0);
        EXPECT_TRUE(model.special);
        EXPECT_EQ(model.flags(), flags);
    }
    // The boxes start from the default word 0x10|0x80. After two boxes are switched on, flags()
    // gives 0x10|0x20, so the result comes from the boxes' current states and not from a copy of
    // the defaults.
    UrlInGroupModel model("n", "u", true, -1, false, 0x10 | 0x80);
    // Without flags of its own the boxes show the defaults, and OK gives -1 until the special
    // control is switched on.
    EXPECT_FALSE(model.special);
    EXPECT_TRUE(model.showImages);
    EXPECT_FALSE(model.enableScript);
    EXPECT_TRUE(model.enableJava);
    EXPECT_EQ(model.flags(), -1);
    model.special = true;
    model.enableScript = true;
    model.playVideos = true;
    EXPECT_EQ(model.flags(), 0x10 | 0x20);
}

// An address made only of blanks disables OK. The name is checked only when it is required, and a
// name of spaces and tabs counts as empty.
TEST(UrlInGroupModelTest, OkNeedsAnAddressAndWhenRequiredAName) {
    struct Case {
        const char* name;
        const char* url;
        bool nameRequired;
        bool ok;
    };
    const Case cases[] = {{"", "http://a.test/", false, true},
                          {"", "http://a.test/", true, false},
                          {" \t", "http://a.test/", true, false},
                          {"A", "  ", true, false},
                          {"A", "x", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.url);
        EXPECT_EQ(UrlInGroupModel(c.name, c.url, true, -1, c.nameRequired, 0).okEnabled(), c.ok);
    }
}

// "Blank1" and "blank3" both count as taken whatever their case, so the emptied name becomes
// "blank2". The address loses its leading spaces but keeps the trailing one. Switching special on
// gives the member explicit flags.
TEST(GroupMemberRowsTest, EditedRowsAreTrimmedAndNamelessOnesGetAFreeBlankName) {
    GroupMemberRows rows({{"Blank1", "a"}, {"x", "b"}, {"blank3", "c"}});
    rows.select(1);
    UrlInGroupModel answer = rows.editorForSelected(0);
    answer.name = "  ";
    answer.url = "  http://b.test/ ";
    answer.opens = false;
    answer.special = true;
    ASSERT_TRUE(rows.applyEdit(answer));
    const GroupMember& edited = rows.rows()[1];
    EXPECT_EQ(edited.name, "blank2");
    EXPECT_EQ(edited.url, "http://b.test/ ");
    EXPECT_FALSE(edited.opens);
    EXPECT_NE(edited.download, -1);

    // Inserted after the selection, then selected; the next free blank name is 4.
    rows.insert(UrlInGroupModel(" n ", "u", true, -1, false, 0));
    rows.insert(UrlInGroupModel("", "v", true, -1, false, 0));
    EXPECT_EQ(names(rows.rows()),
              (Names{"Blank1|a", "blank2|http://b.test/ ", "n|u", "blank4|v", "blank3|c"}));
    EXPECT_EQ(rows.selected(), 3);
}

// A move past either end leaves both the rows and the selection untouched. After a move, the
// selection follows the moved row.
TEST(GroupMemberRowsTest, MovingAndDeletingKeepASensibleSelection) {
    GroupMemberRows rows({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    rows.select(0);
    rows.moveSelected(-1);  // nothing above the first
    rows.moveSelected(+1);
    EXPECT_EQ(names(rows.rows()), (Names{"b|2", "a|1", "c|3"}));
    EXPECT_EQ(rows.selected(), 1);
    rows.select(2);
    rows.moveSelected(+1);  // nothing below the last
    // Removing the last row selects the row that is now last, which is index 1. Emptying the list
    // leaves the selection at -1.
    rows.removeSelected();
    EXPECT_EQ(rows.selected(), 1);
    rows.removeSelected();
    rows.removeSelected();
    EXPECT_EQ(rows.selected(), -1);
    EXPECT_TRUE(rows.rows().empty());
}

// Every message box a test causes has to be queued beforehand with answerMessageBox. The
// destructor fails the test if any box came unannounced.
class GroupFolderTest : public ::testing::Test {
  protected:
    GroupFolderTest() { fs::create_directories(groupsFolder()); }
    ~GroupFolderTest() override { EXPECT_EQ(dialogs_.unexpectedCount(), 0u); }

    std::string groupsFolder() const { return folder_.path() + "/groups/"; }
    // A new GroupList is built on each call, so every check reads the folder as it is at that
    // moment.
    GroupList groups() const { return GroupList(groupsFolder()); }
    void putGroup(const std::string& name, const std::string& body) {
        IniTestFolder::put(groups().pathOf(name), "[Group]\r\n" + body);
    }
    Names members(const std::string& name) {
        return names(GroupFile(groups().pathOf(name)).listMembers());
    }

    IniTestFolder folder_;
    FakeDialogs dialogs_;
    AppSettings settings_;
};

// The count of 256 shows that the text file, the upper-case ".CGP" file and the directory named
// "folder.cgp" are all left out. The menu stops at 255 names, and fileOfPosition returns "" for
// position 255 and for -1.
TEST_F(GroupFolderTest, GroupsAreListedByNameAndMenusNumberOnly255) {
    for (int i = 0; i < 256; ++i) {
        char name[16];
        // Zero-padded names sort in number order, so position n is "g" followed by n.
        std::snprintf(name, sizeof name, "g%03d", i);
        IniTestFolder::put(groups().pathOf(name), "");
    }
    IniTestFolder::put(groupsFolder() + "note.txt", "");
    IniTestFolder::put(groupsFolder() + "upper.CGP", "");
    fs::create_directory(groupsFolder() + "folder.cgp");
    const GroupList list = groups();
    EXPECT_EQ(list.names().size(), 256u);
    EXPECT_EQ(list.menuNames().size(), 255u);
    EXPECT_EQ(list.fileOfPosition(0), "g000.cgp");
    EXPECT_EQ(list.fileOfPosition(254), "g254.cgp");
    EXPECT_EQ(list.fileOfPosition(255), "");
    EXPECT_EQ(list.fileOfPosition(-1), "");
}

// The stamp is month_day-hour.minute.second, with every field padded to two digits.
TEST_F(GroupFolderTest, TheTimeStampNamesMonthDayAndTime) {
    EXPECT_EQ(
        SaveAsGroupModel::timeStamp({.month = 3, .day = 5, .hour = 9, .minute = 7, .second = 2}),
        "03_05-09.07.02");
}

// Each forbidden character, and the empty name, must bring up the "Can not create group" box, make
// accept() return false and leave the folder empty. The model stays open, ready for another try.
TEST_F(GroupFolderTest, SavingWindowsRefusesForbiddenNamesAndKeepsTheDialogOpen) {
    SaveAsGroupModel model({{"A", "http://a.test/"}}, groups(), dialogs_, {});
    for (const char* name :
         {"a\\b", "a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "a\rb", "a\nb", ""}) {
        SCOPED_TRACE(name);
        model.groupName = name;
        dialogs_.answerMessageBox(MessageBox::IdOk, "Can not create group");
        EXPECT_FALSE(model.accept());
    }
    EXPECT_TRUE(groups().names().empty());
    // A name that only looks odd is kept as typed, spaces included.
    model.groupName = " Ünïcode & more ";
    EXPECT_TRUE(model.accept());
    EXPECT_EQ(groups().names(), Names{" Ünïcode & more "});
}

// Saving into an existing name appends to that group instead of replacing it. The unchecked row B
// is left out, so the old member is followed by A and C.
TEST_F(GroupFolderTest, SavingWindowsAppendsTheCheckedRowsToAnExistingGroup) {
    putGroup("Work", "name0=old\r\nurl0=http://old.test/\r\n");
    SaveAsGroupModel model(
        {{"A", "http://a.test/"}, {"B", "http://b.test/"}, {"C", "http://c.test/"}}, groups(),
        dialogs_, {});
    EXPECT_EQ(model.groupNames(), Names{"Work"});
    model.rows.setChecked(1, false);
    model.groupName = "Work";
    EXPECT_TRUE(model.accept());
    EXPECT_EQ(members("Work"),
              (Names{"old|http://old.test/", "A|http://a.test/", "C|http://c.test/"}));
}

TEST_F(GroupFolderTest, SavingWindowsWithoutTheGroupsFolderSaysSo) {
    fs::remove_all(groupsFolder());
    SaveAsGroupModel model({{"A", "http://a.test/"}}, groups(), dialogs_, {});
    dialogs_.answerMessageBox(MessageBox::IdOk, "Group path not exist !");
    EXPECT_FALSE(model.accept());
}

// "new group (1)" takes number 1 even though its case differs, so the first free number is 2. The
// file is created at once, and the new group becomes the current one.
TEST_F(GroupFolderTest, NewGroupsTakeTheFirstFreeNumber) {
    putGroup("New Group", "");
    putGroup("new group (1)", "");
    SetGroupsModel model(groups(), settings_, dialogs_);
    EXPECT_EQ(model.insertGroup(), 2);
    EXPECT_EQ(model.groups().back(), "New Group (2)");
    EXPECT_TRUE(fs::is_regular_file(groups().pathOf("New Group (2)")));
    EXPECT_TRUE(model.hasCurrentGroup());
    EXPECT_EQ(model.insertGroup(), 3);
    EXPECT_EQ(model.groups().back(), "New Group (3)");
}

// The file operations of the dialog take effect immediately and survive a cancel: A is saved when
// the selection leaves it, and B's file is deleted. The member edits to C and the settings changes
// live only in the model, so they are lost when it is destroyed without accept().
TEST_F(GroupFolderTest, CancelKeepsWhatWasDoneToFilesAndDropsTheRest) {
    putGroup("A", "name0=a0\r\nurl0=http://a.test/\r\n");
    putGroup("B", "name0=b0\r\nurl0=http://b.test/\r\n");
    putGroup("C", "name0=c0\r\nurl0=http://c.test/\r\n");
    settings_.startGroup = "B";
    settings_.groupMenuShowMember = 1;
    {
        SetGroupsModel model(groups(), settings_, dialogs_);
        EXPECT_TRUE(model.isStartGroup(1));
        // A's members change, then the selection moves on: A is saved at once.
        model.members.select(0);
        model.members.setChecked(0, false);
        model.selectGroup(1);
        EXPECT_EQ(GroupFile(groups().pathOf("A")).listMembers().front().opens, false);
        // B (the start group) is deleted; C is selected in its place and changed, unsaved.
        dialogs_.answerMessageBox(MessageBox::IdYes, "Delete this Group");
        // Deleting the start group clears the start group in the model. The selection stays at
        // index 1, which now holds C.
        model.deleteSelectedGroup();
        EXPECT_EQ(model.groups(), (Names{"A", "C"}));
        EXPECT_EQ(model.selectedGroup(), 1);
        EXPECT_EQ(model.startGroup(), "");
        EXPECT_EQ(members("C"), Names{"c0|http://c.test/"});
        model.members.removeSelected();
        model.members.select(0);
        model.members.removeSelected();
        model.setStartGroup(0, true);
        model.showMember = false;
        // Cancel: the model goes without accept.
    }
    EXPECT_FALSE(fs::exists(groups().pathOf("B")));
    EXPECT_EQ(members("C"), Names{"c0|http://c.test/"});
    EXPECT_EQ(settings_.startGroup, "B");
    EXPECT_EQ(settings_.groupMenuShowMember, 1);
}

// On OK, the current group's edits are written. Member a1 does not open, so state1=0 is written
// before its name, and no download1 line appears because its flags are -1. Turning on a second
// start group turns the first one off.
TEST_F(GroupFolderTest, OkSavesTheCurrentGroupAndTheSettings) {
    putGroup("A", "name0=a0\r\nurl0=http://a.test/\r\ndownload0=16\r\n");
    putGroup("B", "");
    SetGroupsModel model(groups(), settings_, dialogs_);
    model.members.insert(UrlInGroupModel("a1", "http://a1.test/", false, -1, false, 0));
    model.setStartGroup(1, true);
    model.setStartGroup(0, true);  // only one start group
    EXPECT_FALSE(model.isStartGroup(1));
    model.closeAllBefore = true;
    model.accept(settings_);
    EXPECT_EQ(
        IniTestFolder::get(groups().pathOf("A")),
        "[Group]\r\nname0=a0\r\nurl0=http://a.test/\r\ndownload0=16\r\nstate1=0\r\nname1=a1\r\n"
        "url1=http://a1.test/\r\n");
    EXPECT_EQ(settings_.startGroup, "A");
    EXPECT_EQ(settings_.closeAllBeforeNewGroup, 1);
}

// A rename is refused when it would take another group's file, leave the folder, or produce a
// blank name. An accepted name is trimmed, the start group follows it, and the current group's
// later saves go to the new file.
TEST_F(GroupFolderTest, RenamingMovesTheFileAndTheStartGroupFollows) {
    putGroup("A", "name0=a0\r\nurl0=http://a.test/\r\n");
    putGroup("B", "");
    settings_.startGroup = "A";
    SetGroupsModel model(groups(), settings_, dialogs_);
    EXPECT_FALSE(model.renameGroup(0, "B"));        // another group's file stays
    EXPECT_FALSE(model.renameGroup(0, "../away"));  // never outside the folder
    EXPECT_FALSE(model.renameGroup(0, "   "));
    EXPECT_EQ(model.groups(), (Names{"A", "B"}));
    EXPECT_TRUE(model.renameGroup(0, "  Renamed  "));
    EXPECT_EQ(model.groups(), (Names{"Renamed", "B"}));
    EXPECT_EQ(model.startGroup(), "Renamed");
    EXPECT_EQ(members("Renamed"), Names{"a0|http://a.test/"});
    // The members still belong to the renamed group.
    model.members.insert(UrlInGroupModel("a1", "http://a1.test/", true, -1, false, 0));
    model.accept(settings_);
    EXPECT_EQ(members("Renamed").size(), 2u);
    EXPECT_FALSE(fs::exists(groups().pathOf("A")));
}

// The arguments are the member row, the target group position and whether to copy. Group A is
// current. a0 is copied to C and stays in A. a1 is moved to B, which already holds an identical
// member, so B keeps its single copy while a1 still leaves A.
TEST_F(GroupFolderTest, DroppingAMemberOnAGroupMovesOrCopiesIt) {
    putGroup("A", "name0=a0\r\nurl0=http://a.test/\r\nname1=a1\r\nurl1=http://a1.test/\r\n");
    putGroup("B", "name0=a1\r\nurl0=http://a1.test/\r\n");
    putGroup("C", "");
    SetGroupsModel model(groups(), settings_, dialogs_);
    EXPECT_FALSE(model.dropMember(0, 0, false));  // onto its own group
    EXPECT_TRUE(model.dropMember(0, 2, true));    // Ctrl: a copy
    EXPECT_TRUE(model.dropMember(1, 1, false));   // already in B: not added twice, still moved
    EXPECT_EQ(names(model.members.rows()), Names{"a0|http://a.test/"});
    EXPECT_EQ(members("B"), Names{"a1|http://a1.test/"});
    EXPECT_EQ(members("C"), Names{"a0|http://a.test/"});
}

}  // namespace
}  // namespace velvane
