// The closed-page ring, its commands and the last-closed file.
#include <fstream>

#include "WindowManagerFixture.h"
#include "app/settings/IniFile.h"
#include "ui/CommandIds.h"
#include "ui/MenuLayouts.h"
#include "windows/SessionController.h"
#include "windows/UndoCloseList.h"

namespace velvane {
namespace {

// Titles are collected newest first, the order the submenu uses.
std::vector<std::string> titles(const UndoCloseList& list) {
    std::vector<std::string> out;
    for (const auto& entry : list.newestFirst()) out.push_back(entry.title);
    return out;
}

// Closes are numbered from 1, so the newest entry has the title count.
UndoCloseList closedNumbered(int count) {
    UndoCloseList list;
    for (int i = 1; i <= count; ++i)
        list.record("http://site.test/" + std::to_string(i), std::to_string(i));
    return list;
}

TEST(UndoCloseListTest, KeepsTheNewest23) {
    // 30 closes overflow 23 slots, so the oldest seven are dropped and titles 30 down to 8 remain.
    const UndoCloseList list = closedNumbered(30);
    ASSERT_EQ(list.size(), 23);
    const auto entries = titles(list);
    EXPECT_EQ(entries.front(), "30");
    EXPECT_EQ(entries.back(), "8");
}

TEST(UndoCloseListTest, TakingAnEntryClosesTheGapAndKeepsTheOrder) {
    struct Case {
        const char* name;
        int closes;      // before the take; more than 23 makes the ring wrap
        int takeNewest;  // which entry to take, 0 = newest
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"middle", 5, 2, {"5", "4", "2", "1"}},
        {"newest", 3, 0, {"2", "1"}},
        {"oldest", 3, 2, {"3", "2"}},
        {"middle of a wrapped ring", 26, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoCloseList list = closedNumbered(c.closes);
        std::vector<std::string> expected = titles(list);
        // The entry is chosen by its position in the newest-first list, but take is given its
        // slot, which need not match that position once the ring has wrapped.
        const auto entry = list.newestFirst().at(static_cast<std::size_t>(c.takeNewest));
        expected.erase(expected.begin() + c.takeNewest);
        const auto taken = list.take(entry.slot);
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->title, entry.title);
        // The remaining entries must keep their relative order, with no gap where the taken one
        // was.
        EXPECT_EQ(titles(list), expected);
        if (!c.left.empty()) {
            EXPECT_EQ(titles(list), c.left);
        }
        // The freed slot takes the next close; nothing is lost.
        list.record("http://site.test/new", "new");
        // The new record fills the freed slot without evicting anything, so the size grows by
        // exactly one.
        EXPECT_EQ(titles(list).front(), "new");
        EXPECT_EQ(list.size(), static_cast<int>(expected.size()) + 1);
    }
}

TEST(UndoCloseListTest, ASlotWithoutAnEntryTakesNothing) {
    UndoCloseList list = closedNumbered(3);
    // After three closes the slot past the newest is still empty, and -1 and kSlots lie outside
    // the ring. take returns nothing for all three and the size stays 3.
    const int free = list.newestFirst().front().slot + 1;
    EXPECT_FALSE(list.take(free));
    EXPECT_FALSE(list.take(-1));
    EXPECT_FALSE(list.take(UndoCloseList::kSlots));
    EXPECT_EQ(list.size(), 3);
    list.clear();
    EXPECT_FALSE(list.takeNewest());
}

TEST(UndoCloseListTest, TheFileKeepsTheListOldestFirstAndSurvivesDamage) {
    IniTestFolder folder;
    const std::string path = folder.path() + "/LastClose.ini";
    UndoCloseList list;
    list.record("http://site.test/a", "A");
    list.record("http://site.test/untitled", "");  // closed before its title came
    list.record("http://site.test/b", "B");
    // save writes oldest first, so name0 holds A.
    ASSERT_TRUE(list.save(path));
    EXPECT_EQ(IniFile(path).readString("LastClose", "name0"), "A");

    UndoCloseList loaded;
    loaded.load(path);
    // Read back, the entry saved without a title carries its address as its title.
    EXPECT_EQ(titles(loaded), (std::vector<std::string>{"B", "http://site.test/untitled", "A"}));

    // Binary garbage around and inside the section: what can be read is read.
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // Two entries come back despite the garbage header and the binary line. Index 0 has the
        // address from url0, and index 1 comes from name1 alone, with an empty address, and is the
        // newest.
        out << std::string("\0\xff\xfe[LastClose\x01\r\n", 16) << "[LastClose]\r\nNAME0=A\r\n"
            << std::string("\x80\x00\x81=\n", 5) << "url0=http://site.test/a\r\nname1=B\r\n";
    }
    UndoCloseList damaged;
    damaged.load(path);
    ASSERT_EQ(damaged.size(), 2);
    EXPECT_EQ(damaged.newestFirst().back().url, "http://site.test/a");
    EXPECT_EQ(damaged.newestFirst().front().url, "");
}

class UndoCloseCommandTest : public WindowManagerFixture {
  protected:
    SessionController& sessions() { return frame().sessions(); }
};

TEST_F(UndoCloseCommandTest, UndoReopensTheNewestClosedPagesFirst) {
    // Nothing has been closed yet, so Undo Close starts disabled.
    EXPECT_FALSE(frame().commands().isEnabled(cmd::UndoClose));
    openPages({"A", "B", "C"});
    wm().open({.mode = OpenMode::AlwaysNew, .target = OpenTarget::Blank});
    run();
    // The pages close in the order A, C, B, so undo must bring back B, then C, then A.
    for (const char* name : {"A", "C", "B"}) {
        wm().closeWindow(tab(name));
        run();
    }
    // The blank page is not worth reopening.
    wm().closeWindow(wm().tabWindow(0));
    run();
    ASSERT_EQ(wm().windowCount(), 0);
    EXPECT_TRUE(frame().commands().isEnabled(cmd::UndoClose));
    for (int i = 0; i < 3; ++i) command(cmd::UndoClose);
    EXPECT_EQ(order(), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_FALSE(frame().commands().isEnabled(cmd::UndoClose));
}

TEST_F(UndoCloseCommandTest, AnEntryOfTheSubmenuReopensOnlyThatPage) {
    openPages({"A", "B", "C"});
    for (const char* name : {"A", "B", "C"}) {
        wm().closeWindow(tab(name));
        run();
    }
    // Entry 1 in newest-first order is B. Its slot, not its position, forms the command id
    // UndoCloseBase + slot.
    const int middle = sessions().closedPages().newestFirst().at(1).slot;
    command(cmd::UndoCloseBase + middle);
    EXPECT_EQ(order(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(titles(sessions().closedPages()), (std::vector<std::string>{"C", "A"}));
    // The freed slot no longer answers.
    EXPECT_FALSE(frame().commands().isEnabled(cmd::UndoCloseBase + 23));
}

TEST_F(UndoCloseCommandTest, TheSubmenuListsTheNewestFirstWithLongTitlesCut) {
    const std::string longTitle(60, 'x');
    for (int i = 0; i < 30; ++i)
        sessions().recordClosed(url(std::to_string(i)), "T" + std::to_string(i));
    sessions().recordClosed(url("long"), longTitle);
    sessions().recordClosed(url("amp"), "Q&A");
    const std::vector<MenuItem> menu = frame().submenuItems(menu_marker::UndoCloseList);
    // The three fixed items, then the newest 23.
    ASSERT_EQ(menu.size(), 3u + 23u);
    // The ampersand is doubled so the menu shows it as text rather than reading it as an
    // accelerator mark.
    EXPECT_EQ(menu[3].caption, "Q&&A");
    // The 60-character title is cut to its first 50 characters, with ... appended.
    EXPECT_EQ(menu[4].caption, std::string(50, 'x') + "...");
    EXPECT_EQ(menu[5].caption, "T29");
    EXPECT_EQ(menu.back().caption, "T9");
    // Each entry's id names its slot.
    frame().onCommand(menu[4].id);
    run();
    EXPECT_EQ(wm().tabWindow(0)->view().nav.requestedAddress(), url("long"));
}

TEST_F(UndoCloseCommandTest, CleanEmptiesTheListAndItsFileAndLoadingFollowsTheSetting) {
    const std::string file = paths_.userFolder + "LastClose.ini";
    IniFile(file).replaceSection("LastClose", {{"name0", "Old"}, {"url0", url("old")}});
    // With menuLoadLastClose 0 the file exists but is not read. After frame_.reset(), the frame
    // reached through sessions() is a new one and loads the file under setting 1.
    settings_.menuLoadLastClose = 0;
    EXPECT_TRUE(sessions().closedPages().empty());
    frame_.reset();
    settings_.menuLoadLastClose = 1;
    ASSERT_EQ(titles(sessions().closedPages()), (std::vector<std::string>{"Old"}));

    command(cmd::CleanUndoClose);
    EXPECT_TRUE(sessions().closedPages().empty());
    // Clean Undo Close removes the entries from the file as well as from memory.
    EXPECT_FALSE(IniFile(file).find("LastClose", "name0"));
}

}  // namespace
}  // namespace velvane
