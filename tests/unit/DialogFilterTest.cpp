/*
 * Checks when the dialog filter kills a script dialog raised by a page, driving it through the
 * frame's page hooks in a fixture with a fake clock and live settings. Each table case sets the
 * two dialog settings, an optional recent click in a separate active page, the dialog kind, the
 * page address and whether the user pressed in that page. It then expects the dialog's kill flag
 * and the filtered count to agree. A second test covers the path where the user is asked first and
 * answers no.
 */
#include <gtest/gtest.h>

#include "AdFilterFixture.h"
#include "filters/DialogFilter.h"

namespace velvane {
namespace {

class DialogFilterTest : public AdFilterFixture {};

// Sentinel for clickMsAgo: no input is recorded in the active page for that case.
constexpr int kNoClick = -1;

TEST_F(DialogFilterTest, Decisions) {
    using DialogKind = ScriptDialogInfo::Kind;
    // Designated initializers let each case name only what differs from the defaults (an alert on
    // a site.test page, filter and click exception on, no click, page untouched); killed has no
    // default, so every case states it.
    const struct {
        const char* name;
        int clickMsAgo = kNoClick;  // in the active page
        int useDialogFilter = 1;
        int notFilterClickDialog = 1;
        DialogKind kind = DialogKind::Alert;
        const char* page = "http://site.test/page";
        bool touched = false;  // the user pressed in the page since it loaded
        bool killed;
    } cases[] = {
        {.name = "no click", .killed = true},
        {.name = "click long ago", .clickMsAgo = 3000, .killed = true},
        {.name = "click within the bound", .clickMsAgo = 500, .killed = false},
        {.name = "click within the bound, exception off",
         .clickMsAgo = 500,
         .notFilterClickDialog = 0,
         .killed = true},
        {.name = "filter off", .useDialogFilter = 0, .killed = false},
        {.name = "prompt", .kind = DialogKind::Prompt, .killed = false},
        {.name = "confirm", .kind = DialogKind::Confirm, .killed = false},
        {.name = "leaving a page the user worked in",
         .kind = DialogKind::BeforeUnload,
         .touched = true,
         .killed = false},
        {.name = "leaving a page the user never touched",
         .kind = DialogKind::BeforeUnload,
         .killed = true},
        {.name = "leaving an untouched page, a click elsewhere just now",
         .clickMsAgo = 500,
         .kind = DialogKind::BeforeUnload,
         .killed = true},
        {.name = "unfiltered page", .page = "http://trusted.test/page", .killed = false},
    };
    // With this at 1 the filter kills without asking; the second test sets it to 0 and gets a
    // confirmation instead.
    settings_.notConfirmPopupFilter = 1;
    // The second list holds trusted.test, which the "unfiltered page" case expects to let its
    // dialog through.
    filters().lists().setPopupLists({}, {"http://trusted.test/*"});
    CChildFrame* active = openPage("active", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.useDialogFilter = c.useDialogFilter;
        settings_.notFilterClickDialog = c.notFilterClickDialog;
        // Cleared each round so a click recorded for an earlier case cannot count for the next
        // one.
        active->view().nav = NavigationState{};
        if (c.clickMsAgo != kNoClick) inputAgo(active->view(), c.clickMsAgo);
        // Each case gets a fresh page, so a press recorded for one case never carries over.
        CFixedHtmlView& view = openPage(c.name)->view();
        engineOf(view).setLocation(c.page, c.name);
        if (c.touched) view.nav.recordLeftPress(1, 10, 10);
        // The count accumulates over all cases, so only its change is compared: a kill adds
        // exactly one.
        const int countBefore = filteredCount();

        ScriptDialogInfo info;
        info.kind = c.kind;
        frame().pageHooks().scriptDialog(view, info);

        EXPECT_EQ(info.kill, c.killed);
        EXPECT_EQ(filteredCount() - countBefore, c.killed ? 1 : 0);
        // Moves the clock 5000 ms on, past the 3000 ms "long ago" case, so this case's click is
        // stale for the next.
        fake_.clock.advanceMs(5000);
    }
    EXPECT_NE(outputCollector().find("Dialog Filter => http://site.test/page"), std::string::npos);
}

// With notConfirmPopupFilter at 0 the user is asked, with the page's address shown; answering
// false keeps the dialog and counts nothing.
TEST_F(DialogFilterTest, ConfirmationCancelKeepsTheDialog) {
    settings_.notConfirmPopupFilter = 0;
    CFixedHtmlView& view = openPage("page", true)->view();
    dialogs().answerConfirm([](PopupConfirmModel& model) {
        EXPECT_EQ(model.address, url("page"));
        return false;
    });
    ScriptDialogInfo info;
    filters().dialogFilter().check(view, info);
    EXPECT_FALSE(info.kill);
    EXPECT_EQ(filteredCount(), 0);
}

}  // namespace
}  // namespace velvane
