// The program's items in a page's context menu and what choosing them does.
#include <optional>

#include "WindowManagerFixture.h"
#include "fake/FakePageEngine.h"
#include "filters/CAdFilters.h"
#include "filters/FilterLists.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

// Reaches the fake engine behind a window's view so a test can raise menu events on it; the
// reference dynamic_cast throws std::bad_cast if the view holds any other engine.
FakePageEngine& fakeEngine(CChildFrame* window) {
    return dynamic_cast<FakePageEngine&>(window->view().engine());
}

// What a menu was opened on: a link, an image, selected text.
PageMenuContext on(const std::string& link, const std::string& image = {}, bool selection = false) {
    // Builds the context from scratch, so on({}) means no link, no image and no selection, which
    // is the case that gives an empty menu below.
    PageMenuContext context;
    context.linkUrl = link;
    context.imageUrl = image;
    context.selection = selection;
    return context;
}

class PageContextMenuTest : public WindowManagerFixture {};

// A link brings the two open items before the filter item, an image or selected text alone brings
// only the filter item, and a linked image gives the same items as the link.
TEST_F(PageContextMenuTest, ItemsFollowWhatTheMenuIsOpenedOn) {
    CChildFrame* page = openPage("A");
    const std::string link = url("L");
    const std::string image = url("i.png");
    const struct {
        const char* name;
        PageMenuContext context;
        std::vector<int> commands;
    } cases[] = {
        {"link", on(link), {cmd::OpenLink, cmd::OpenLinkBackground, cmd::AddToContentFilter}},
        {"image", on({}, image), {cmd::AddToContentFilter}},
        {"linked image",
         on(link, image),
         {cmd::OpenLink, cmd::OpenLinkBackground, cmd::AddToContentFilter}},
        {"selected text", on({}, {}, true), {cmd::AddToContentFilter}},
        {"nothing in particular", on({}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Commands are gathered in menu order, so the comparison at the end checks the order of
        // the items as well as which ones appear.
        std::vector<int> commands;
        for (const PageMenuItem& item : fakeEngine(page).raiseContextMenu(c.context)) {
            commands.push_back(item.command);
            EXPECT_FALSE(item.caption.empty());
            if (item.command == cmd::AddToContentFilter) {
                EXPECT_EQ(item.caption, "Add to Ad Content Filter...");
            }
        }
        EXPECT_EQ(commands, c.commands);
    }
}

// Runs every case once with activeNew off and once with it on; only the plain open item follows
// the setting, the background item never activates, and a script or empty link opens nothing.
TEST_F(PageContextMenuTest, OpenLinkItemsGoThroughTheOpenPageOperation) {
    for (const bool activeNew : {false, true}) {
        SCOPED_TRACE(activeNew);
        // Drops the previous round's frame so that this round's setting is in place before its
        // page is opened.
        frame_.reset();
        settings_.activeNew = activeNew;
        CChildFrame* page = openPage("A", true);
        const struct {
            int command;
            std::string link;
            bool opens;
            bool activated;
        } cases[] = {
            {cmd::OpenLink, url("B"), true, activeNew},
            {cmd::OpenLinkBackground, url("C"), true, false},
            {cmd::OpenLink, "javascript:steal()", false, false},
            {cmd::OpenLink, "", false, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.link);
            // An activating open moved the focus in the previous case, so the source page is made
            // active again and run() lets that settle before the windows are counted.
            wm().activateWindow(page);
            run();
            const std::size_t before = wm().allWindows().size();
            fakeEngine(page).raiseContextMenuCommand(c.command, on(c.link));
            run();
            // Fatal here because back() below must be the window this command just added.
            ASSERT_EQ(wm().allWindows().size(), before + (c.opens ? 1 : 0));
            if (!c.opens) continue;
            CChildFrame* opened = wm().allWindows().back().get();
            EXPECT_EQ(opened->view().nav.requestedAddress(), c.link);
            EXPECT_GE(wm().findTab(opened), 0);
            EXPECT_EQ(wm().activeWindow() == opened, c.activated);
        }
        // Exactly one navigation, the page's own first load, so no menu command loaded a link into
        // the source page.
        EXPECT_EQ(fakeEngine(page).navigations().size(), 1u) << "the page itself stays";
    }
}

TEST_F(PageContextMenuTest, AddToContentFilterOffersTheElementsAddress) {
    CChildFrame* page = openPage("A");
    // Reads the starting text of the newest question dialog, which is what the filter command
    // offered.
    auto offered = [this] { return fake_.dialogs.questions().back().initial; };

    // A cancelled answer: the offer is still recorded, but nothing joins the filter list.
    fake_.dialogs.answerInput(std::nullopt);
    fakeEngine(page).raiseContextMenuCommand(cmd::AddToContentFilter, on(url("L"), url("ad.gif")));
    run();
    EXPECT_EQ(offered(), url("ad.gif")) << "the image before the link around it";

    // This time the user edits the offer into a pattern, which lands at the end of the content
    // filter list.
    fake_.dialogs.answerInput(url("L*"));
    fakeEngine(page).raiseContextMenuCommand(cmd::AddToContentFilter, on(url("L")));
    run();
    EXPECT_EQ(offered(), url("L"));
    EXPECT_EQ(frame().filters().lists().contentFilter().back(), url("L*"));

    // From elsewhere (the menu bar, a menu opened on plain text) the last offer comes again.
    fake_.dialogs.answerInput(std::nullopt);
    command(cmd::AddToContentFilter);
    EXPECT_EQ(offered(), url("L"));
    fake_.dialogs.answerInput(std::nullopt);
    fakeEngine(page).raiseContextMenuCommand(cmd::AddToContentFilter, on({}, {}, true));
    run();
    EXPECT_EQ(offered(), url("L"));
    // Each of the four queued answers met a dialog, so all four offers were made.
    EXPECT_EQ(fake_.dialogs.pendingAnswers(), 0u);
}

}  // namespace
}  // namespace velvane
