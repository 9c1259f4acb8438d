// Opening groups, adding pages to groups and the group menus, on the fake platform.
#include <filesystem>

#include "WindowManagerFixture.h"
#include "platform/Dialogs.h"
#include "ui/CommandIds.h"
#include "ui/MenuLayouts.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CGroups.h"
#include "windows/GroupFile.h"
#include "windows/UrlInGroupModel.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Each test starts with an existing groups folder, and the tests that need it gone remove it
// themselves; groups() reaches the CGroups object owned by the fixture's frame.
class GroupCommandsTest : public WindowManagerFixture {
  protected:
    GroupCommandsTest() { fs::create_directories(paths_.groupsFolder); }

    CGroups& groups() { return frame().groups(); }
    // A group named "G" is stored as "G.cgp" in the groups folder; the name is joined as given and
    // is not checked or escaped.
    std::string groupPath(const std::string& name) { return paths_.groupsFolder + name + ".cgp"; }
    // A group of pages named by the fixture's url(); "-" before a name: not opened with the group.
    void putGroup(const std::string& group, const std::vector<std::string>& pages,
                  const std::string& more = {}) {
        // Members are written as nameN and urlN, where N is the position in the list. A leading
        // "-" is stripped, and stateN=0 is written in its place so that the member stays closed
        // when the group opens. The fake engine gets the name as the page title, which is what
        // order(), tab() and activeTitle() compare against. The extra text goes after the members,
        // so "download5=16" sets the flags of the sixth member.
        std::string body = "[Group]\r\n";
        for (std::size_t n = 0; n < pages.size(); ++n) {
            std::string name = pages[n];
            const std::string i = std::to_string(n);
            if (name[0] == '-') {
                name.erase(0, 1);
                body += "state" + i + "=0\r\n";
            }
            fake_.engines.setPageTitle(url(name), name);
            body += "name" + i + "=" + name + "\r\nurl" + i + "=" + url(name) + "\r\n";
        }
        IniTestFolder::put(groupPath(group), body + more);
    }
    // Reads the file back through GroupFile::listMembers, so the check covers what was actually
    // written, not what the command meant to write.
    Names memberNames(const std::string& group) {
        Names out;
        for (const GroupMember& m : GroupFile(groupPath(group)).listMembers())
            out.push_back(m.name + "|" + m.url);
        return out;
    }
};

// Member indices are A=0, B=1, setup.exe=2, tool.Exe=3, handed=4 and C=5. B has state 0 and is
// skipped. setup.exe goes to the fake shell, and "handed" is taken by the externalHandOff hook.
// That leaves three tabs: A, tool.Exe and C, which is where the return value of 3 comes from.
TEST_F(GroupCommandsTest, AGroupOpensItsPagesAtTheEndOfTheRowInMemberOrder) {
    openPages({"P", "Q", "R"});
    activate("P");
    // A sequence that would place new tabs beside the active one must neither move the group's
    // tabs nor be left changed by the opening; the test checks both.
    settings_.newSequence = 1;  // "Next" would put new tabs beside P
    putGroup("G", {"A", "-B", "setup.exe", "tool.Exe", "handed", "C"}, "download5=16\r\n");
    groups().hooks.externalHandOff = [this](const std::string& address) {
        return address == url("handed");
    };
    EXPECT_EQ(groups().openGroupFile(groupPath("G")), 3);
    run();
    EXPECT_EQ(order(), (Names{"P", "Q", "R", "A", "tool.Exe", "C"}));
    EXPECT_EQ(settings_.newSequence, 1);
    // Opening a group does not take the focus from the page that was active.
    EXPECT_EQ(activeTitle(), "P");
    ASSERT_EQ(fake_.shell.spawned().size(), 1u);
    EXPECT_EQ(fake_.shell.spawned()[0].argv, Names{url("setup.exe")});
    // The member's own flags are set for good; the others keep the normal ones.
    EXPECT_TRUE(tab("C")->view().nav.downloadControlExplicit());
    // The flags are explicit on both the navigation state and the engine of C, so a later default
    // change won't reset them.
    EXPECT_EQ(tab("C")->view().nav.downloadControl(), 16u);
    EXPECT_EQ(tab("C")->view().engine().downloadControl(), 16u);
    EXPECT_FALSE(tab("A")->view().nav.downloadControlExplicit());
}

// The only tab is an idle about:blank. The first member loads into it rather than next to it, so
// no blank tab is left.
TEST_F(GroupCommandsTest, TheFirstPageMayTakeAnIdleBlankTab) {
    wm().open({.mode = OpenMode::AlwaysNew, .target = OpenTarget::Blank, .activate = true});
    run();
    ASSERT_EQ(order(), Names{"about:blank"});
    putGroup("G", {"A", "B"});
    groups().openGroupFile(groupPath("G"));
    run();
    EXPECT_EQ(order(), (Names{"A", "B"}));
}

// cmd::OpenGroupBase + 0 opens the group at menu position 0. The locked tab P survives the
// closing, while Q is closed before A and B open.
TEST_F(GroupCommandsTest, OpeningFromTheMenuClosesUnlockedPagesFirstWhenAsked) {
    openPages({"P", "Q"});
    tab("P")->locked = true;
    putGroup("G", {"A", "B"});
    settings_.closeAllBeforeNewGroup = 1;
    command(cmd::OpenGroupBase + 0);
    EXPECT_EQ(order(), (Names{"P", "A", "B"}));
    // A position with no group does nothing.
    command(cmd::OpenGroupBase + 1);
    EXPECT_EQ(order(), (Names{"P", "A", "B"}));
}

// Both command bases are tried with the folder gone. Each must show the queued message box and
// open nothing.
TEST_F(GroupCommandsTest, WithoutTheGroupsFolderOpeningAndAddingSaySo) {
    openPages({"P"});
    fs::remove_all(paths_.groupsFolder);
    for (int id : {cmd::OpenGroupBase, cmd::AddToGroupBase}) {
        fake_.dialogs.answerMessageBox(MessageBox::IdOk, "Group path not exist !");
        command(id);
    }
    EXPECT_EQ(order(), Names{"P"});
}

// The added member's name comes from the tab's fixedTitle when one is set. Adding the same page a
// second time reaches the dialog again, yet the file gains only one member. The context set by
// setContext picks Q from the tab menu, or the link that pending.linkOfMenu returns. addToGroupAt
// bypasses the context altogether.
TEST_F(GroupCommandsTest, AddingAPageTakesItFromWhereTheCommandCameFrom) {
    openPages({"P", "Q"});
    activate("P");
    tab("P")->fixedTitle = "Fixed P";
    putGroup("G", {});
    std::vector<std::string> asked;
    groups().dialogs.urlInGroup = [&](UrlInGroupModel& model) {
        asked.push_back(model.name + "|" + model.url);
        EXPECT_TRUE(model.nameRequired());
        EXPECT_TRUE(model.opens);
        EXPECT_EQ(model.flags(), -1);
        return true;
    };
    command(cmd::AddToGroupBase + 0);
    command(cmd::AddToGroupBase + 0);  // the same page again: one member
    wm().setContext(1, 1);
    command(cmd::AddToGroupBase + 0);  // from the tab menu: Q
    groups().pending.linkOfMenu = [this] { return CGroups::NamedPage{"Link", url("L")}; };
    wm().setContext(0, 2);
    command(cmd::AddToGroupBase + 0);
    groups().addToGroupAt(0, CGroups::NamedPage{"Fav", url("F")});
    EXPECT_EQ(asked, (Names{"Fixed P|" + url("P"), "Fixed P|" + url("P"), "Q|" + url("Q"),
                            "Link|" + url("L"), "Fav|" + url("F")}));
    EXPECT_EQ(memberNames("G"), (Names{"Fixed P|" + url("P"), "Q|" + url("Q"), "Link|" + url("L"),
                                       "Fav|" + url("F")}));
}

// Captions and ids of the generated items, with "*" before a member that does not open.
std::vector<std::string> shown(const std::vector<MenuItem>& items) {
    // Nested submenus are flattened into the output, with their children indented by two spaces
    // and closed with "}". This lets a whole menu tree be compared as one list.
    std::vector<std::string> out;
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Separator) {
            out.push_back("-");
        } else if (item.kind == MenuItem::Kind::Submenu) {
            out.push_back(item.caption + " {");
            for (const std::string& child : shown(item.children)) out.push_back("  " + child);
            out.push_back("}");
        } else {
            out.push_back(std::to_string(item.id) + " " + item.caption);
        }
    }
    return out;
}

// The ids of the group items follow the group positions: "Add" is 24832 plus the position and
// "Open All" is 24576 plus the position. Member ids keep counting across groups (P 26112, Q 26113,
// R 26114), which is why GroupMemberBase + 2 opens R. Q is listed even though it does not open
// with its group. The "&" in the group name is doubled in the caption.
TEST_F(GroupCommandsTest, TheMenusNumberTheGroupsAndCountMemberItemsAcrossThem) {
    // The Groups menu's items after its four fixed ones.
    auto groupItems = [this] {
        std::vector<MenuItem> items = frame().submenuItems(menu_marker::Groups);
        // Skips the menu's four fixed items, so only the generated group entries are compared.
        items.erase(items.begin(), items.begin() + 4);
        return shown(items);
    };
    EXPECT_EQ(shown(frame().submenuItems(menu_marker::AddToGroup)), Names{"0 Empty"});
    putGroup("A & B", {"P", "-Q"});
    putGroup("Z", {"R"}, "download0=16\r\n");
    EXPECT_EQ(shown(frame().submenuItems(menu_marker::AddToGroup)),
              (Names{"24832 1. A && B", "24833 2. Z"}));
    EXPECT_EQ(groupItems(),
              (Names{"1. A && B {", "  24832 Add URL to this Group...",
                     "  24576 Open All Selected Group Member", "  -", "  26112 P", "  26113 Q", "}",
                     "2. Z {", "  24833 Add URL to this Group...",
                     "  24577 Open All Selected Group Member", "  -", "  26114 R", "}"}));
    // A member item opens its page with its flags.
    command(cmd::GroupMemberBase + 2);
    ASSERT_EQ(order(), Names{"R"});
    EXPECT_EQ(tab("R")->view().nav.downloadControl(), 16u);

    // With members hidden, each group becomes a single item that uses the "Open All" id. With
    // menuSize 6, the long caption is cut short and ends in "...".
    settings_.groupMenuShowMember = 0;
    settings_.menuSize = 6;
    EXPECT_EQ(groupItems(), (Names{"24576 1. A &&...", "24577 2. Z"}));
}

}  // namespace
}  // namespace velvane
