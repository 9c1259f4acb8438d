// Search engines, highlight and find in the whole program, on pages served on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "gtk/GtkProgram.h"
#include "gtk/MainWindow.h"
#include "gtk/SearchBar.h"
#include "search/CSearch.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane::gui {
namespace {

// Each test starts a program from a fresh folder whose search-engine list holds three loopback
// engines, and waits until the start page shows; a fatal failure here skips the test body.
class SearchGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.serveHtml("/start.html", "Start",
                          "<p>An apple, a <b>banana</b> and <i>apple</i> pie.</p>"
                          "<p>Pineapple is no whole apple.</p>");
        server_.serveHtml("/a", "Engine A", "<p>results of a</p>");
        server_.serveHtml("/b", "Engine B", "<p>results of b</p>");
        // The list is written with CRLF line ends; entries 0 and 1 carry C=1 and entry 2 has no C
        // key, and the first test expects only the first two to be requested.
        folder_.writeFile("program/User/SearchEngine.ini",
                          "[SearchEngine]\r\nN0=Engine A\r\nS0=" + server_.url("/a?q=%u") +
                              "\r\nC0=1\r\nN1=Engine B\r\nS1=" + server_.url("/b?q=%s") +
                              "\r\nC1=1\r\nN2=Unchecked\r\nS2=" + server_.url("/c?q=%s") + "\r\n");
        program_ = folder_.startProgram(server_.url("/start.html"));
        frame_ = program_->app().frame();
        ASSERT_TRUE(waitUntil(
            [&] { return frame_->activePage() && frame_->activePage()->title == "Start"; }));
    }
    void TearDown() override {
        if (program_) program_->app().exitSequence(true);
    }
    // Reaches the engine of whichever page is active, so it relies on the active page that SetUp
    // waited for.
    IPageEngine& page() { return frame_->activePage()->view().engine(); }
    int highlighted() {
        // The script's result comes back as text: the number of spans the highlight inserted.
        const std::string count =
            script(page(), "document.querySelectorAll('span[data-velvane-highlight]').length");
        // An empty result turns into -1 rather than a std::stoi exception, so the waits below keep
        // polling.
        return count.empty() ? -1 : std::stoi(count);
    }

    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
    CMainFrame* frame_ = nullptr;
};

TEST_F(SearchGuiTest, EnterInTheSearchBoxOpensAResultPageForEachCheckedEngine) {
    SearchBar& bar = program_->window().searchBar();
    bar.entry().set_text("red car");
    bar.entry().activate();
    // Exactly one request per checked engine; a second would mean the keyword was searched twice.
    ASSERT_TRUE(waitUntil([&] {
        return server_.requestsFor("/a").size() == 1 && server_.requestsFor("/b").size() == 1;
    }));
    // The `%u` and `%s` placeholders both end up as the keyword with its space percent-encoded.
    EXPECT_EQ(server_.requestsFor("/a")[0].query, "q=red%20car");
    EXPECT_EQ(server_.requestsFor("/b")[0].query, "q=red%20car");
    // The start page plus one result page for each of the two checked engines.
    ASSERT_TRUE(waitUntil([&] { return frame_->windows().windowCount() == 3; }));
    EXPECT_TRUE(server_.requestsFor("/c").empty());
}

TEST_F(SearchGuiTest, CtrlLHighlightsEveryOccurrenceAndAgainRemovesThem) {
    program_->window().searchBar().entry().set_text("apple");
    GtkWidget* window = GTK_WIDGET(program_->window().window().gobj());
    // Ctrl+L on the toplevel window, with the keyword already in the box, toggles the highlight.
    keyEvent(window, GDK_KEY_l, GDK_CONTROL_MASK);
    // "Pineapple" holds the word too: three matches across the elements, four with it.
    ASSERT_TRUE(waitUntil([&] { return highlighted() == 4; })) << highlighted();
    // script returns values JSON-encoded, hence the quotes around the colour string.
    EXPECT_EQ(script(page(),
                     "getComputedStyle(document.querySelector("
                     "'span[data-velvane-highlight]')).backgroundColor"),
              "\"rgb(255, 255, 0)\"");
    // The spans wrap the matches without changing the text, so the sentence still reads whole
    // across the b and i elements.
    EXPECT_EQ(script(page(),
                     "document.body.innerText.includes('An apple, a banana and apple "
                     "pie.')"),
              "true");

    // A second Ctrl+L removes every span again.
    keyEvent(window, GDK_KEY_l, GDK_CONTROL_MASK);
    ASSERT_TRUE(waitUntil([&] { return highlighted() == 0; }));

    // With Match Whole Word, "Pineapple" is no match.
    frame_->onCommand(cmd::MatchWholeWord);
    keyEvent(window, GDK_KEY_l, GDK_CONTROL_MASK);
    ASSERT_TRUE(waitUntil([&] { return highlighted() == 3; })) << highlighted();
    // Switches Match Whole Word back, so the option is as it was before the test.
    frame_->onCommand(cmd::MatchWholeWord);
}

TEST_F(SearchGuiTest, FindSelectsTheMatchesInTurn) {
    program_->window().searchBar().entry().set_text("apple");
    // With whole words only, "Pineapple" is skipped: the first match is "apple" in the first p,
    // the next is the one inside the i element.
    frame_->settings().searchMatchWhole = 1;
    // Gives the tag of the selected text's parent element and the selected text, or an empty
    // string when nothing is selected.
    const auto selection = [&] {
        return script(page(),
                      "(() => { const r = getSelection().rangeCount ? "
                      "getSelection().getRangeAt(0) : null; return r ? "
                      "r.startContainer.parentElement.tagName + ':' + r.toString() : ''; "
                      "})()");
    };
    frame_->onCommand(cmd::FindKeyword);
    ASSERT_TRUE(waitUntil([&] { return selection() == "\"P:apple\""; })) << selection();
    frame_->onCommand(cmd::FindKeyword);
    ASSERT_TRUE(waitUntil([&] { return selection() == "\"I:apple\""; })) << selection();
    frame_->settings().searchMatchWhole = 0;
}

// The key goes to the open list's menu, as a user's key does while the list has the keyboard.
TEST_F(SearchGuiTest, DeleteInTheOpenKeywordListRemovesTheHighlightedKeyword) {
    // The keyword history is replaced by three entries, in this order, before the list opens.
    frame_->search().replaceKeywords({"one", "two", "three"});
    SearchBar& bar = program_->window().searchBar();
    bar.box().popup();
    ASSERT_TRUE(waitUntil([&] { return bar.box().property_popup_shown().get_value(); }));
    // The popup's menu widget is reached through the combo box's popup accessible object.
    AtkObject* accessible = gtk_combo_box_get_popup_accessible(GTK_COMBO_BOX(bar.box().gobj()));
    GtkWidget* menu = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
    ASSERT_TRUE(menu && GTK_IS_MENU_SHELL(menu));
    // Reads the menu's children afresh on each call, since a Delete changes them; only the list is
    // freed, not the items.
    const auto itemAt = [menu](int index) {
        GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
        auto* item = static_cast<GtkWidget*>(g_list_nth_data(items, static_cast<guint>(index)));
        g_list_free(items);
        return item;
    };
    ASSERT_TRUE(waitUntil([&] { return itemAt(1) != nullptr; }));
    // Highlights "two", the entry at index 1.
    gtk_menu_shell_select_item(GTK_MENU_SHELL(menu), itemAt(1));
    EXPECT_TRUE(keyEvent(menu, GDK_KEY_Delete));
    EXPECT_EQ(frame_->search().history().keywords(), (std::vector<std::string>{"one", "three"}));
    // The entry now at that place is highlighted, so Delete goes on with it.
    EXPECT_EQ(gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu)), itemAt(1));
    // "three" moved up to index 1, so this Delete removes it, leaving only "one".
    EXPECT_TRUE(keyEvent(menu, GDK_KEY_Delete));
    EXPECT_EQ(frame_->search().history().keywords(), std::vector<std::string>{"one"});
    bar.box().popdown();
}

}  // namespace
}  // namespace velvane::gui
