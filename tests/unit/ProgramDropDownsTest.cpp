// The drop-downs of "E-Mail" and "E&dit": the desktop's programs by name, each started by its
// item; the tool bar buttons open them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowManagerFixture.h"
#include "platform/Dialogs.h"
#include "tools/ExternalPrograms.h"
#include "ui/CommandIds.h"
#include "ui/MenuLayouts.h"
#include "ui/ToolBarCatalogue.h"

namespace velvane {
namespace {

using Program = ExternalPrograms::DesktopProgram;

class ProgramDropDownsTest : public WindowManagerFixture {};

TEST_F(ProgramDropDownsTest, TheButtonsDropDownTheDesktopsProgramsAndStartTheChosenOne) {
    ExternalPrograms& programs = frame().programs();
    programs.hooks.mailPrograms = [] {
        return std::vector<Program>{{"mail-a.desktop", "Mail & More"}, {"mail-b.desktop", "B"}};
    };
    programs.hooks.htmlEditors = [] { return std::vector<Program>{{"ed.desktop", "Editor"}}; };
    std::vector<std::string> started;
    programs.hooks.startProgram = [&started](const std::string& id) {
        started.push_back(id);
        return id != "mail-a.desktop";
    };

    struct Case {
        int button;
        int marker;
        std::vector<std::pair<int, std::string>> items;
    };
    const std::vector<Case> cases = {
        {cmd::EMail,
         menu_marker::MailPrograms,
         {{cmd::MailProgramBase, "Mail && More"}, {cmd::MailProgramBase + 1, "B"}}},
        {cmd::HtmlEdit, menu_marker::HtmlEditors, {{cmd::HtmlEditorBase, "Editor"}}},
    };
    for (const Case& c : cases) {
        const MenuItem* dropDown = ToolBarCatalogue::dropDownMenu(frame().mainMenu(), c.button);
        ASSERT_NE(dropDown, nullptr);
        EXPECT_EQ(dropDown->id, c.marker);
        const std::vector<MenuItem> items = frame().submenuItems(c.marker);
        ASSERT_EQ(items.size(), c.items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].id, c.items[i].first);
            EXPECT_EQ(items[i].caption, c.items[i].second);
        }
    }
    // An editor needs a page to edit.
    EXPECT_FALSE(frame().commands().isEnabled(cmd::HtmlEditorBase));

    command(cmd::MailProgramBase + 1);
    EXPECT_EQ(started, std::vector<std::string>{"mail-b.desktop"});
    // A program that does not start says so.
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "Fail to run email client");
    command(cmd::MailProgramBase);
    EXPECT_EQ(started.back(), "mail-a.desktop");
    // An item past what was shown does nothing.
    command(cmd::MailProgramBase + 5);
    EXPECT_EQ(started.size(), 2u);
}

}  // namespace
}  // namespace velvane
