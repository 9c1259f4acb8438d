// Visited pages in the real History side bar and the address bar's completion.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "gtk/AddressBar.h"
#include "gtk/GtkProgram.h"
#include "gtk/HistoryPanel.h"
#include "ui/CommandIds.h"
#include "ui/SideBar.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CMainFrame.h"

namespace velvane::gui {
namespace {

// Exact, whole-string match by linear search, so a row or address only counts when it equals the
// expected text in full.
bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

class HistoryGuiTest : public ::testing::Test {
  protected:
    // Both pages are registered before the program starts, since it loads alpha at once; waiting
    // for alpha's title means the first visit has happened before any test body runs.
    void SetUp() override {
        server_.serveHtml("/alpha.html", "Alpha page", "<p>alpha</p>");
        server_.serveHtml("/beta.html", "Beta page", "<p>beta</p>");
        program_ = folder_.startProgram(server_.url("/alpha.html"));
        ASSERT_TRUE(program_);
        frame_ = program_->app().frame();
        ASSERT_TRUE(waitUntil([&] { return activeTitle() == "Alpha page"; }));
    }

    // program_ stays null when startProgram failed and SetUp's ASSERT returned early, so there is
    // nothing to shut down.
    void TearDown() override {
        if (program_) program_->app().exitSequence(true);
    }

    // With no active page this gives an empty title, so the waits in this test keep polling
    // instead of reading through a null pointer.
    std::string activeTitle() {
        CChildFrame* page = frame_->activePage();
        return page ? page->title : std::string();
    }

    HistoryPanel& panel() { return *program_->historyPanel(); }

    // The panel's rows as "Day" and "Day/Page" lines; pages of closed days are not listed.
    std::vector<std::string> shownRows() {
        std::vector<std::string> rows;
        // Days are the top-level rows of the tree's model and pages are their children; column 0
        // holds the text of both.
        for (const auto& day : panel().tree().get_model()->children()) {
            Glib::ustring caption;
            day.get_value(0, caption);
            rows.push_back(caption);
            for (const auto& page : day.children()) {
                Glib::ustring text;
                page.get_value(0, text);
                if (!text.empty()) rows.push_back(caption + "/" + text);
            }
        }
        return rows;
    }

    // Puts text into the empty address field as typed keys; returns the completions offered.
    std::vector<std::string> typeIntoAddressField(const std::string& text) {
        AddressBar& bar = program_->window().addressBar();
        // The field is emptied and focused first so the keys sent to the top-level window land in
        // it and the completion is built from this text alone.
        bar.entry().set_text("");
        bar.entry().grab_focus();
        GtkWidget* window = GTK_WIDGET(program_->window().window().gobj());
        for (const char letter : text) keyEvent(window, gdk_unicode_to_keyval(letter));
        // EXPECT rather than ASSERT, because a gtest ASSERT can only return from a function that
        // returns void.
        EXPECT_TRUE(waitUntil([&] { return bar.text() == text; })) << bar.text();
        std::vector<std::string> offered;
        // Each row of the completion's model is read through its text column, giving the addresses
        // it offers.
        for (const auto& row : bar.entry().get_completion()->get_model()->children()) {
            Glib::ustring address;
            row.get_value(bar.entry().get_completion()->get_text_column(), address);
            offered.push_back(address);
        }
        return offered;
    }

    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
    CMainFrame* frame_ = nullptr;
};

TEST_F(HistoryGuiTest, VisitedPagesShowUnderTodayAndCompleteUntilCleaned) {
    frame_->onCommand(cmd::SideBarHistory);
    ASSERT_EQ(frame_->sideBar().current(), IFrameView::SidePanel::History);
    ASSERT_TRUE(waitUntil([&] { return contains(shownRows(), "Today/Alpha page"); }));

    // A failed load shows an error page, which is no visited page.
    frame_->activePage()->view().navigate("http://127.0.0.1:39999/missing.html");
    // Nothing is expected to listen on port 39999, so the load fails; the exact row list checked
    // below then shows that the error page was not recorded as a visit.
    ASSERT_TRUE(waitUntil([&] { return activeTitle() == "Page not loaded"; })) << activeTitle();

    // The open panel follows a later visit.
    frame_->activePage()->view().navigate(server_.url("/beta.html"));
    ASSERT_TRUE(waitUntil([&] { return contains(shownRows(), "Today/Beta page"); }));
    // Visits within the same second have no order of their own.
    std::vector<std::string> rows = shownRows();
    // Sorting puts "Today" before "Today/Alpha page" before "Today/Beta page", so the check holds
    // whichever order two visits in the same second get.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"Today", "Today/Alpha page", "Today/Beta page"}));

    const std::string host = server_.url("/").substr(std::string("http://").size());
    const std::vector<std::string> byAddress = typeIntoAddressField(host.substr(0, 5));
    EXPECT_TRUE(contains(byAddress, server_.url("/alpha.html")));
    EXPECT_TRUE(contains(byAddress, server_.url("/beta.html")));
    // "bet" occurs only in the beta page's address and title, so exactly one completion is
    // expected.
    EXPECT_EQ(typeIntoAddressField("bet"), std::vector<std::string>{server_.url("/beta.html")});

    frame_->onCommand(cmd::CleanHistory);
    ASSERT_TRUE(waitUntil([&] { return shownRows().empty(); }));
    // After cleaning, the same prefix that matched both addresses offers nothing.
    EXPECT_TRUE(typeIntoAddressField(host.substr(0, 5)).empty());
}

}  // namespace
}  // namespace velvane::gui
