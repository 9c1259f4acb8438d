// The program reads pages in a script world of its own; only the user's scripts run as the page.
#include "WindowManagerFixture.h"
#include "fake/FakePageEngine.h"
#include "pagedata/CCollectors.h"
#include "pagedata/PageScriptRunner.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

class PageScriptWorldTest : public WindowManagerFixture {};

TEST_F(PageScriptWorldTest, ProgramQueriesNeverRunAsThePage) {
    CChildFrame* page = openPage("A", true);
    auto& engine = dynamic_cast<FakePageEngine&>(page->view().engine());
    engine.setScriptResult("getSelection", true, "\"" + url("B") + "\"");
    engine.clearRecords();

    command(cmd::SelectedText);
    ASSERT_EQ(engine.scripts().size(), 1u);
    EXPECT_NE(engine.scripts()[0].find("getSelection"), std::string::npos);
    EXPECT_EQ(engine.scriptWorlds()[0], ScriptWorld::Program);
    EXPECT_EQ(wm().allWindows().back()->view().nav.requestedAddress(), url("B"));

    // A script the user wrote for the page runs as the page's own.
    engine.clearRecords();
    frame().collectors().scriptRunner().execute("document.title='x'", "javascript",
                                                &page->view().engine());
    ASSERT_EQ(engine.scriptWorlds().size(), 1u);
    EXPECT_EQ(engine.scriptWorlds()[0], ScriptWorld::Page);
}

}  // namespace
}  // namespace velvane
