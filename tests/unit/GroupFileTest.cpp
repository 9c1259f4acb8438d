// Group files: each reader's rule, the add-entry operation, appending, and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "IniTestFolder.h"
#include "windows/GroupFile.h"
#include "windows/GroupList.h"

namespace velvane {
namespace {

// Members as "name|url" with "-" for a member that does not open and "#flags" when not -1.
std::vector<std::string> shown(const std::vector<GroupMember>& members) {
    std::vector<std::string> out;
    for (const GroupMember& m : members) {
        // A trailing "-" marks a member that does not open, and "#n" marks explicit flags. A
        // member with neither shows as just "name|url".
        std::string text = m.name + "|" + m.url;
        if (!m.opens) text += "-";
        if (m.download != -1) text += "#" + std::to_string(m.download);
        out.push_back(text);
    }
    return out;
}

using Names = std::vector<std::string>;

// The three readers stop at different gaps. listMembers ends at the first missing name.
// menuMembers ends at a missing name, and at a missing url unless that member has state 0.
// openingMembers ends only at a missing url on a member that would open.
TEST(GroupFileTest, EachReaderStopsWhereItsRuleSays) {
    struct Case {
        const char* what;
        const char* body;        // after "[Group]"
        Names list, menu, open;  // opening members carry their names for waiting tabs
    };
    const Case cases[] = {
        {"state 0 between others is skipped, a member without state opens",
         "name0=a\nurl0=A\nstate1=0\nname1=b\nurl1=B\nname2=c\nurl2=C\n",
         {"a|A", "b|B-", "c|C"},
         {"a|A", "b|B-", "c|C"},
         {"a|A", "c|C"}},
        {"a skipped member's missing url does not end the opening",
         "name0=a\nurl0=A\nstate1=0\nname1=b\nname2=c\nurl2=C\n",
         {"a|A", "b|-", "c|C"},
         {"a|A"},
         {"a|A", "c|C"}},
        {"a missing url ends the menu and the opening, not the list",
         "name0=a\nurl0=A\nname1=b\nname2=c\nurl2=C\n",
         {"a|A", "b|", "c|C"},
         {"a|A"},
         {"a|A"}},
        {"a missing name ends the list and the menu, not the opening",
         "name0=a\nurl0=A\nurl1=B\nname2=c\nurl2=C\n",
         {"a|A"},
         {"a|A"},
         {"a|A", "|B", "c|C"}},
        {"an empty value counts as missing",
         "name0=a\nurl0=A\nname1=\nurl1=B\n",
         {"a|A"},
         {"a|A"},
         {"a|A", "|B"}},
        {"flags are unsigned decimal",
         "name0=a\nurl0=A\ndownload0=144\nname1=b\nurl1=B\n"
         "download1=4294967295\n",
         {"a|A#144", "b|B"},
         {"a|A#144", "b|B"},
         {"a|A#144", "b|B"}},
        {"a state that is no number counts as 0",
         "name0=a\nurl0=A\nstate0=x\n",
         {"a|A-"},
         {"a|A-"},
         {}},
    };
    IniTestFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes its own file, named after its index in the table, so no case can read
        // the previous one's content.
        const std::string path =
            folder.file(std::string("g") + std::to_string(&c - cases) + ".cgp");
        IniTestFolder::put(path, std::string("[Group]\n") + c.body);
        const GroupFile file(path);
        EXPECT_EQ(shown(file.listMembers()), c.list);
        EXPECT_EQ(shown(file.menuMembers()), c.menu);
        EXPECT_EQ(shown(file.openingMembers()), c.open);
    }
}

// The section must be exactly "[Group]". A file holding only "[Groups]", and a path with no file
// at all, both give three empty lists.
TEST(GroupFileTest, AFileWithoutItsSectionOrNoFileAtAllHasNoMembers) {
    IniTestFolder folder;
    const std::string other = folder.file("other.cgp");
    IniTestFolder::put(other, "[Groups]\r\nname0=a\r\nurl0=A\r\n");
    for (const std::string& path : {other, folder.file("missing.cgp")}) {
        const GroupFile file(path);
        EXPECT_TRUE(file.listMembers().empty());
        EXPECT_TRUE(file.menuMembers().empty());
        EXPECT_TRUE(file.openingMembers().empty());
    }
}

// Name and url are compared case-sensitively, and so are the flags, while state is ignored. A new
// member gets stateN=0 only when it does not open, and downloadN only when its flags are not -1.
TEST(GroupFileTest, AddingSkipsAnIdenticalMemberAndWritesOnlyWhatDiffersFromTheDefaults) {
    IniTestFolder folder;
    const std::string path = folder.file("g.cgp");
    IniTestFolder::put(path, "[Group]\r\nname0=Site\r\nurl0=http://a.test/\r\n");
    const GroupFile file(path);
    struct Case {
        GroupMember member;
        GroupFile::AddResult result;
    };
    const Case cases[] = {
        {{"Site", "http://a.test/", true, -1}, GroupFile::AddResult::AlreadyThere},
        // The state is no part of the comparison.
        {{"Site", "http://a.test/", false, -1}, GroupFile::AddResult::AlreadyThere},
        {{"Site", "http://a.test/", true, 0x10}, GroupFile::AddResult::Added},
        {{"Site", "http://a.test/", true, 0x10}, GroupFile::AddResult::AlreadyThere},
        {{"site", "http://a.test/", false, -1}, GroupFile::AddResult::Added},
        {{"Site", "http://A.test/", true, -1}, GroupFile::AddResult::Added},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member.name + " " + c.member.url + " " + std::to_string(c.member.download));
        // The snapshot proves that a result of AlreadyThere leaves the file byte for byte as it
        // was.
        const auto before = IniTestFolder::get(path);
        EXPECT_EQ(file.add(c.member), c.result);
        if (c.result == GroupFile::AddResult::AlreadyThere) {
            EXPECT_EQ(IniTestFolder::get(path), before);
        }
    }
    EXPECT_EQ(
        IniTestFolder::get(path),
        "[Group]\r\nname0=Site\r\nurl0=http://a.test/\r\nname1=Site\r\nurl1=http://a.test/\r\n"
        "download1=16\r\nstate2=0\r\nname2=site\r\nurl2=http://a.test/\r\nname3=Site\r\n"
        "url3=http://A.test/\r\n");
}

// Member 1 has a name but no url, so it is the first free slot, and "n" replaces it at index 1
// while c stays at index 2.
TEST(GroupFileTest, AddingWritesAtTheFirstMemberWithoutNameOrUrl) {
    IniTestFolder folder;
    const std::string path = folder.file("g.cgp");
    IniTestFolder::put(path, "[Group]\r\nname0=a\r\nurl0=A\r\nname1=b\r\nname2=c\r\nurl2=C\r\n");
    EXPECT_EQ(GroupFile(path).add({"n", "N"}), GroupFile::AddResult::Added);
    EXPECT_EQ(shown(GroupFile(path).listMembers()), (Names{"a|A", "n|N", "c|C"}));
}

// b has a name, so appending starts at index 2. d's flags 0x80 show as #128, and d still shows no
// "-" because append writes no state.
TEST(GroupFileTest, AppendingGoesAfterTheLastNamedMemberAndCreatesTheFile) {
    IniTestFolder folder;
    const std::string path = folder.file("g.cgp");
    IniTestFolder::put(path, "[Group]\r\nname0=a\r\nurl0=A\r\nstate1=0\r\nname1=b\r\n");
    EXPECT_TRUE(GroupFile(path).append({{"c", "C", true, -1}, {"d", "D", false, 0x80}}));
    // Appended members open with the group: no state is written for them.
    EXPECT_EQ(shown(GroupFile(path).listMembers()), (Names{"a|A", "b|-", "c|C", "d|D#128"}));

    const std::string fresh = folder.file("fresh.cgp");
    // Appending nothing still creates the file. A missing parent folder makes append fail instead.
    EXPECT_TRUE(GroupFile(fresh).append({}));
    EXPECT_TRUE(std::filesystem::is_regular_file(fresh));
    EXPECT_FALSE(GroupFile(folder.file("no/such/folder.cgp")).append({{"c", "C"}}));
}

// The fixed seed makes every run produce the same 300 files. The test only asks that reading and
// adding never crash, and that the added member always shows up in the menu reader.
TEST(GroupFileTest, DamagedFilesAreReadAsFarAsTheyGoAndNeverCrash) {
    IniTestFolder folder;
    const std::string path = folder.file("g.cgp");
    std::mt19937 random(7);
    using namespace std::string_literals;
    const std::string pieces[] = {"[Group]", "\r\n", "\n", "name", "url",      "state", "download",
                                  "0",       "1",    "=",  "\0"s,  "\xff\xfe", "[",     "]"};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            // Roughly one piece in three is a random byte; the rest come from the list of key
            // fragments, so the files stay close to the real format.
            if (random() % 3 == 0) {
                bytes += static_cast<char>(random() % 256);
            } else {
                bytes += pieces[random() % std::size(pieces)];
            }
        }
        IniTestFolder::put(path, bytes);
        const GroupFile file(path);
        file.listMembers();
        file.menuMembers();
        file.openingMembers();
        file.add({"x", "http://x.test/"});
        EXPECT_FALSE(file.menuMembers().empty());
    }
}

}  // namespace
}  // namespace velvane
