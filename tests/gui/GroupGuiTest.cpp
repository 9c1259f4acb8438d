// Groups in the running program: the open pages saved as a group through the Select URL dialog,
// and the group opened again from its menu id.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "gtk/GtkProgram.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane::gui {
namespace {

class GroupGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* page : {"a", "b", "c"})
            server_.serveHtml(std::string("/") + page + ".html", std::string("Page ") + page,
                              "<p>page</p>");
        folder_.setSetting("StartupMode", 6);  // no page of its own at start
        program_ = folder_.startProgram();
        ASSERT_TRUE(program_);
    }
    void TearDown() override {
        if (program_) program_->app().exitSequence(true);
    }
    CMainFrame& frame() { return *program_->app().frame(); }
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (int i = 0; i < frame().pageCount(); ++i) out.push_back(frame().page(i).title);
        return out;
    }

    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
};

TEST_F(GroupGuiTest, ASavedGroupOpensItsPagesInMemberOrder) {
    // One at a time at the end of the row: the engine reports the first navigations of several
    // pages in any order.
    frame().settings().newSequence = 0;
    for (const char* page : {"a", "b", "c"}) {
        const int before = frame().pageCount();
        frame().open({.url = server_.url(std::string("/") + page + ".html")});
        ASSERT_TRUE(waitUntil([&] { return frame().pageCount() == before + 1; }));
    }
    const std::vector<std::string> pages{"Page a", "Page b", "Page c"};
    ASSERT_TRUE(waitUntil([&] { return titles() == pages; })) << ::testing::PrintToString(titles());

    answerDialogWhenShown(
        [](Gtk::Dialog& dialog) { return dialog.get_name() == "group-select-dialog"; },
        [](Gtk::Dialog& dialog) {
            auto* name = dynamic_cast<Gtk::ComboBoxText*>(findNamed(dialog, "group-select-name"));
            if (!name) throw std::runtime_error("no group name field");
            name->get_entry()->set_text("Saved");
        },
        Gtk::RESPONSE_OK);
    frame().onCommand(cmd::SaveWindowsAsGroup);

    // With "Next" new tabs would go beside the first one; a group's pages go to the end.
    frame().settings().newSequence = 1;
    frame().activate(0);
    frame().onCommand(cmd::OpenGroupBase + 0);
    const std::vector<std::string> expected{"Page a", "Page b", "Page c",
                                            "Page a", "Page b", "Page c"};
    EXPECT_TRUE(waitUntil([&] { return titles() == expected; }))
        << ::testing::PrintToString(titles());
    EXPECT_EQ(frame().settings().newSequence, 1);
}

}  // namespace
}  // namespace velvane::gui
