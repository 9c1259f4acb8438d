// The Page Manager over its four lists.
#include <functional>

#include "WindowManagerFixture.h"
#include "ui/CommandIds.h"
#include "windows/PageManagerModel.h"
#include "windows/SessionController.h"
#include "windows/VisitFile.h"

namespace velvane {
namespace {

// Plays the user: runs a script on the model, as the dialog would between opening and closing.
class ScriptedPageManager : public IPageManagerView {
  public:
    explicit ScriptedPageManager(std::function<void(PageManagerModel&)> script)
        : script_(std::move(script)) {}
    // Counts each showing and runs the script on the live model, so checks inside the script see
    // the dialog's rows as they stand at that moment.
    void run(PageManagerModel& model) override {
        ++runs;
        script_(model);
    }
    int runs = 0;

  private:
    std::function<void(PageManagerModel&)> script_;
};

class PageManagerTest : public WindowManagerFixture {
  protected:
    SessionController& sessions() { return frame().sessions(); }
    // Hands the scripted view to the session controller, which owns it from then on; the returned
    // reference lets a test read runs afterwards.
    ScriptedPageManager& script(std::function<void(PageManagerModel&)> steps) {
        auto view = std::make_unique<ScriptedPageManager>(std::move(steps));
        ScriptedPageManager& kept = *view;
        sessions().setView(std::move(view));
        return kept;
    }
    // Titles of the model's rows in display order, for comparing whole lists.
    static std::vector<std::string> rowTitles(const PageManagerModel& model) {
        std::vector<std::string> out;
        for (const auto& row : model.rows()) out.push_back(row.page.title);
        return out;
    }
};

// LastVisit.ini holds A with the Read image and B with Locked. The rows start checked, confirm
// reopens both in file order, and B's Locked image comes back as a lock.
TEST_F(PageManagerTest, OnTheLastVisitEverythingStartsCheckedAndOkReopensIt) {
    for (const char* name : {"A", "B"}) fake_.engines.setPageTitle(url(name), name);
    VisitFile::write(paths_.userFolder + "LastVisit.ini",
                     {{"A", url("A"), TabIcon::Read}, {"B", url("B"), TabIcon::Locked}});
    bool allChecked = false;
    script([&](PageManagerModel& model) {
        allChecked = model.rows().size() == 2 && model.rows()[0].checked && model.rows()[1].checked;
        model.confirm();
    });
    command(cmd::PageManager);
    EXPECT_TRUE(allChecked);
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(tab("B")->locked);
}

TEST_F(PageManagerTest, DeletingOnCurrentVisitingClosesTheWindowsButLockedOnes) {
    openPages({"A", "B", "C"});
    wm().toggleLock(tab("B"));
    // The queued answer for the "Title" question that editTitle asks.
    fake_.dialogs.answerInput(std::string("Renamed"), "Title");
    std::vector<std::string> listed;
    script([&](PageManagerModel& model) {
        // Checking and deleting every row leaves only the locked B and closes the other windows;
        // the rename then applies to B.
        model.checkAll(true);
        model.deleteSelected();
        listed = rowTitles(model);
        model.editTitle();
        model.confirm();
    });
    command(cmd::CurrentVisitingPages);
    EXPECT_EQ(listed, (std::vector<std::string>{"B"}));
    EXPECT_EQ(order(), (std::vector<std::string>{"B"}));
    // OK saved the list as it was edited.
    const auto saved = VisitFile::read(paths_.userFolder + "Visiting.ini");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].title, "Renamed");
    EXPECT_TRUE(saved[0].locked());
}

// Closed pages are listed newest first. With row 1 (B) removed and C checked, OK opens C and keeps
// the remaining rows, C included, as the new undo list.
TEST_F(PageManagerTest, OkOnCurrentClosedReplacesTheUndoList) {
    openPages({"A", "B", "C"});
    for (const char* name : {"A", "B", "C"}) {
        wm().closeWindow(tab(name));
        run();
    }
    std::vector<std::string> listed;
    script([&](PageManagerModel& model) {
        listed = rowTitles(model);
        model.focus(1);
        model.deleteCurrent();
        model.focus(0);
        model.check(0, true);
        model.confirm();
    });
    command(cmd::SetUndoClose);
    EXPECT_EQ(listed, (std::vector<std::string>{"C", "B", "A"}));
    // The checked page opened; the list kept what was left in the dialog.
    EXPECT_EQ(order(), (std::vector<std::string>{"C"}));
    std::vector<std::string> closed;
    for (const auto& entry : sessions().closedPages().newestFirst()) closed.push_back(entry.title);
    EXPECT_EQ(closed, (std::vector<std::string>{"C", "A"}));
}

// openCurrent brings an already open page to the front and reopens a page from the closed list,
// whose rows start unchecked.
TEST_F(PageManagerTest, OpenCurrentActivatesAnOpenPageAndOpensAListedOne) {
    openPages({"A", "B"});
    wm().closeWindow(tab("B"));
    run();
    script([&](PageManagerModel& model) {
        model.focus(0);
        model.openCurrent();  // "A" is open: brought to the front
        model.show(PageList::CurrentClosed);
        EXPECT_FALSE(model.rows().front().checked);
        model.focus(0);
        model.openCurrent();  // "B" opens again
    });
    command(cmd::CurrentVisitingPages);
    EXPECT_EQ(activeTitle(), "A");
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace velvane
