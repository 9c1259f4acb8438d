// The visit files, the restore of a last visit and pages that load when first shown.
#include <fstream>

#include "WindowManagerFixture.h"
#include "app/settings/IniFile.h"
#include "fake/FakePageEngine.h"
#include "ui/CommandIds.h"
#include "windows/SessionController.h"
#include "windows/VisitFile.h"

namespace velvane {
namespace {

class VisitListTest : public WindowManagerFixture {
  protected:
    SessionController& sessions() { return frame().sessions(); }
    // Counts the navigations the fake engine recorded, so a tab that has not loaded gives 0. The
    // reference dynamic_cast throws std::bad_cast if the engine is not the fake.
    static std::size_t loads(CChildFrame* window) {
        return dynamic_cast<FakePageEngine&>(window->view().engine()).navigations().size();
    }
    // Reads each tab's location in tab order.
    std::vector<std::string> tabAddresses() {
        std::vector<std::string> out;
        for (int i = 0; i < wm().windowCount(); ++i)
            out.push_back(wm().tabWindow(i)->view().location());
        return out;
    }
};

TEST_F(VisitListTest, SavingSkipsBlankPagesAndRestoringLocksLockedOnes) {
    wm().open({.mode = OpenMode::AlwaysNew, .target = OpenTarget::Blank});
    run();
    openPages({"A", "B"});
    wm().toggleLock(tab("B"));
    sessions().writeAtExit();
    // The blank tab is left out, and B is stored with the Locked icon in place of its own.
    EXPECT_EQ(VisitFile::read(sessions().lastVisitFile()),
              (std::vector<PageEntry>{{"A", url("A"), tab("A")->view().tabIcon},
                                      {"B", url("B"), TabIcon::Locked}}));

    // Lazy and eager restore must give the same order and lock state. frame_.reset() makes each
    // pass restore into a fresh frame.
    for (const int lazy : {1, 0}) {
        SCOPED_TRACE("LazyRestore " + std::to_string(lazy));
        frame_.reset();
        settings_.lazyRestore = lazy;
        // reopenLastVisit returns the number of pages it opens.
        EXPECT_EQ(sessions().reopenLastVisit(), 2);
        run();
        EXPECT_EQ(order(), (std::vector<std::string>{"A", "B"}));
        EXPECT_FALSE(tab("A")->locked);
        EXPECT_TRUE(tab("B")->locked);
    }
}

TEST_F(VisitListTest, TheStatusTimerSavesTheCurrentVisitEvery41stTickWhenItChanged) {
    const std::string file = paths_.userFolder + "Visiting.ini";
    openPages({"A"});
    // Ticks 1 to kTicksPerVisitSave - 1 write nothing. The save comes on the tick that reaches
    // kTicksPerVisitSave, and it clears visitListChanged.
    for (int tick = 1; tick < SessionController::kTicksPerVisitSave; ++tick)
        sessions().statusTick();
    EXPECT_TRUE(VisitFile::read(file).empty());
    sessions().statusTick();
    EXPECT_EQ(VisitFile::read(file).size(), 1u);
    EXPECT_FALSE(wm().visitListChanged);

    // Unchanged: the next round leaves the file alone.
    std::filesystem::remove(file);
    for (int tick = 0; tick < SessionController::kTicksPerVisitSave; ++tick)
        sessions().statusTick();
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(VisitListTest, ADamagedVisitFileGivesThePagesBeforeTheDamage) {
    const std::string file = paths_.userFolder + "LastVisit.ini";
    // Entry 0 is whole, with state 4, which reads as locked. Entry 1 has a garbage state and a
    // name line without =, yet its url still counts. Entry 2 has an empty url, so reading stops
    // there: url3 and the long line are not taken.
    std::ofstream(file, std::ios::binary)
        << "[LastVisit]\r\nstate0=4\r\nname0=A\r\nURL0=" << url("A") << "\r\n"
        << "state1=" << std::string("\xff\0\x01", 3) << "\r\nname1\r\nurl1=" << url("B") << "\r\n"
        << "url2=\r\nurl3=" << url("D") << "\r\n"
        << std::string(3000, 'x') << "\r\n";
    const auto pages = VisitFile::read(file);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].locked());
    EXPECT_EQ(pages[1].url, url("B"));
    EXPECT_EQ(pages[1].title, "");
    EXPECT_FALSE(pages[1].locked());
}

TEST_F(VisitListTest, LazyRestoredPagesLoadWhenFirstActivated) {
    for (const char* name : {"A", "B", "C"}) fake_.engines.setPageTitle(url(name), name);
    const std::vector<RestoreEntry> entries{
        {.url = url("A"), .title = "Title A"},
        {.url = url("B"), .title = "Title B"},
        {.url = url("C"), .title = "Title C", .locked = true},
    };
    // restorePages returns the new tabs in entry order.
    auto restored = wm().restorePages(entries);
    run();
    ASSERT_EQ(restored.size(), 3u);
    // Every tab is there at once with its title and address; only the active one loaded.
    EXPECT_EQ(tabAddresses(), (std::vector<std::string>{url("A"), url("B"), url("C")}));
    EXPECT_EQ(wm().activeWindow(), restored[0]);
    // Only the active first tab loads; the others show the title and address from their entry.
    EXPECT_EQ(loads(restored[0]), 1u);
    EXPECT_EQ(loads(restored[1]), 0u);
    EXPECT_EQ(loads(restored[2]), 0u);
    EXPECT_EQ(restored[1]->title, "Title B");
    EXPECT_TRUE(restored[2]->locked);

    // A crash now loses nothing: the waiting pages are in the visit list with their titles.
    EXPECT_EQ(sessions().openPages().size(), 3u);
    // Waiting pages appear in the visit list with their entry titles and the Unread icon.
    EXPECT_EQ(sessions().openPages()[1], (PageEntry{"Title B", url("B"), TabIcon::Unread}));

    // Activating a waiting tab starts its load, and the page's own title then replaces the stored
    // one.
    wm().activateTab(1, true);
    run();
    EXPECT_EQ(loads(restored[1]), 1u);
    EXPECT_EQ(restored[1]->title, "B");
    EXPECT_EQ(loads(restored[2]), 0u);

    // Restoring into a running session leaves the active page where it is.
    wm().restorePages({{.url = url("D")}, {.url = url("E")}});
    run();
    EXPECT_EQ(wm().activeWindow(), restored[1]);
    ASSERT_NE(tab(url("E")), nullptr);
    EXPECT_EQ(loads(tab(url("E"))), 0u);

    // A closed waiting page goes to the undo list with its address and title.
    wm().closeWindow(restored[2]);
    // The close of the locked waiting tab brings up a message box, answered Yes here, before it
    // goes.
    fake_.dialogs.answerMessageBox(MessageBox::IdYes);
    run();
    // The page never loaded, so the undo entry keeps the title from the restore entry.
    EXPECT_EQ(sessions().closedPages().newestFirst().front().title, "Title C");
}

TEST_F(VisitListTest, WithoutLazyRestoreEveryPageLoadsAtOnce) {
    // With lazyRestore 0 every restored tab loads at once, not only the active one.
    settings_.lazyRestore = 0;
    const auto restored = wm().restorePages({{.url = url("A")}, {.url = url("B")}});
    run();
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(loads(restored[0]), 1u);
    EXPECT_EQ(loads(restored[1]), 1u);
}

}  // namespace
}  // namespace velvane
