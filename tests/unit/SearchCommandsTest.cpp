/*
 * Drives the search bar's commands through the window fixture. Each test writes or inherits a
 * SearchEngine.ini, attaches a fake search box, issues command ids and reads back the requested
 * address of every tab, the status text or the engine check marks. The default list holds One
 * (checked), a "--" separator, Two (checked, two addresses joined by '|') and Three (unchecked),
 * so a plain search opens three pages. Ctrl and Shift are set through hold() before a command,
 * because the engine and find commands change meaning with them. Page scripts are answered by the
 * fake page engine, from fixed results or from threeMatches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "WindowManagerFixture.h"
#include "fake/FakePageEngine.h"
#include "navigation/CAddressController.h"
#include "search/CSearch.h"
#include "ui/CommandIds.h"
#include "ui/MenuLayouts.h"

namespace velvane {
namespace {

// Records what the search controller pushes to the view, so tests can read and set it directly.
// text_ is what the controller reads as the typed keyword.
class FakeSearchBar : public ISearchBarView {
  public:
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }
    void focus() override { focused_ = true; }
    bool hasFocus() const override { return focused_; }
    void setItems(const std::vector<std::string>& items) override { items_ = items; }
    void setEngines(const SearchEngineList& engines) override {
        engineCount_ = static_cast<int>(engines.engines().size());
    }

    std::string text_;
    bool focused_ = false;
    std::vector<std::string> items_;
    // Stays -1 until setEngines is called, then holds the number of entries, separators included.
    int engineCount_ = -1;
};

// A page of three matches as the find script would see it: the target it was asked for,
// wrapped the way the script wraps it.
std::optional<ScriptResult> threeMatches(const std::string& code) {
    // Matches the tail that a find script call ends with, such as ", 3, false)", capturing the
    // requested index and the backwards flag.
    static const std::regex call(R"(, (-?\d+), (true|false)\)$)");
    std::smatch found;
    // Any other script gets nullopt and is left unanswered.
    if (code.find("velvaneMatches") == std::string::npos) return std::nullopt;
    // Every highlight script, whether it colours or removes colours, reports three matches.
    if (code.find("data-velvane-highlight") != std::string::npos)
        return ScriptResult{true, R"({"count": 3})"};
    if (!std::regex_search(code, found, call)) return std::nullopt;
    int index = std::stoi(found[1]);
    const bool backwards = found[2] == "true";
    // A request for -2 is taken as the last match, index 2.
    if (index == -2) index = 2;
    // Out-of-range indexes wrap: forwards past 2 goes back to 0, and backwards below 0 goes to 2.
    // A forward request for index 3 gives 0, which the status shows as 1/3.
    if (index >= 3 || index < 0) index = backwards ? 2 : 0;
    return ScriptResult{true, R"({"total": 3, "index": )" + std::to_string(index) + "}"};
}

class SearchCommandsTest : public WindowManagerFixture {
  protected:
    SearchCommandsTest() {
        // N1 is a separator with no address, and Three has no C key, so it starts unchecked.
        IniTestFolder::put(paths_.userFolder + "SearchEngine.ini",
                           "[SearchEngine]\r\nN0=One\r\nS0=http://one.test/?q=%u\r\nC0=1\r\n"
                           "N1=--\r\nN2=Two\r\nS2=http://two.test/%s|http://three.test/%s\r\n"
                           "C2=1\r\nN3=Three\r\nS3=http://four.test/?q=%u\r\n");
        // Result pages go to the end of the tab row, in the order they open.
        settings_.newSequence = 0;
    }
    // Attaches the fake bar on the first call only; later calls just return the frame's search
    // controller.
    CSearch& search() {
        if (!attached_) {
            frame().search().setView(&bar_);
            attached_ = true;
        }
        return frame().search();
    }
    // Returns the requested address of every tab in tab order, which with newSequence 0 is the
    // order they opened.
    std::vector<std::string> addresses() {
        std::vector<std::string> all;
        for (int i = 0; i < wm().windowCount(); ++i)
            all.push_back(wm().tabWindow(i)->view().nav.requestedAddress());
        return all;
    }
    // Sets Ctrl and Shift for the commands that follow; the third modifier stays released.
    void hold(bool control, bool shift) { fake_.modifierKeys.set(control, shift, false); }
    // The cast relies on every page in the fixture running on a FakePageEngine.
    FakePageEngine& engine(CChildFrame* window) {
        return static_cast<FakePageEngine&>(window->view().engine());
    }

    FakeSearchBar bar_;
    bool attached_ = false;
};

TEST_F(SearchCommandsTest, SearchButtonSearchesEveryCheckedEngineInOrder) {
    search();
    bar_.text_ = "  red car ";
    command(cmd::Search);
    // The keyword is trimmed and its space becomes %20 under both placeholders. Two's two
    // addresses open one after the other, and Three stays shut because it is unchecked.
    EXPECT_EQ(addresses(),
              (std::vector<std::string>{"http://one.test/?q=red%20car", "http://two.test/red%20car",
                                        "http://three.test/red%20car"}));
    // The trimmed keyword is the only history entry.
    EXPECT_EQ(bar_.items_, std::vector<std::string>{"red car"});
}

TEST_F(SearchCommandsTest, WithNoCheckedEngineNothingOpensButTheKeywordIsKept) {
    // This list has no C keys, so no engine is checked.
    IniTestFolder::put(paths_.userFolder + "SearchEngine.ini",
                       "[SearchEngine]\r\nN0=One\r\nS0=http://one.test/?q=%u\r\n");
    search();
    bar_.text_ = "word";
    command(cmd::Search);
    EXPECT_EQ(wm().windowCount(), 0);
    EXPECT_EQ(bar_.items_, std::vector<std::string>{"word"});

    // With notSaveKeyword set, "secret" is not added to the history.
    settings_.notSaveKeyword = 1;
    bar_.text_ = "secret";
    command(cmd::Search);
    EXPECT_EQ(bar_.items_, std::vector<std::string>{"word"});
}

TEST_F(SearchCommandsTest, WithoutEnginesEverySearchSaysSo) {
    IniTestFolder::put(paths_.userFolder + "SearchEngine.ini", "");
    search();
    bar_.text_ = "word";
    // The fake dialogs are primed to answer OK to the message about having no search engine.
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "No search engine");
    command(cmd::Search);
    EXPECT_EQ(wm().windowCount(), 0);
}

TEST_F(SearchCommandsTest, EngineItemsToggleWithCtrlMakeTheOnlyOneWithShiftElseSearchAlone) {
    search();
    bar_.text_ = "k";
    const auto checked = [this] {
        std::vector<bool> all;
        for (const SearchEngine& engine : search().engines().engines())
            all.push_back(engine.checked);
        return all;
    };
    hold(true, false);
    // Ctrl toggles the item's check, so Three turns on, and focus moves to the search box.
    command(cmd::SearchEngineBase + 3);
    EXPECT_EQ(checked(), (std::vector<bool>{true, false, true, true}));
    EXPECT_TRUE(bar_.focused_);
    hold(false, true);
    // Shift leaves One as the only checked engine and opens nothing. The separator at index 1
    // stays unchecked throughout.
    command(cmd::SearchEngineBase + 0);
    EXPECT_EQ(checked(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(wm().windowCount(), 0);

    hold(false, false);
    // Without modifiers, the item searches with that engine alone, whether or not it is checked.
    command(cmd::SearchEngineBase + 3);
    EXPECT_EQ(addresses(), std::vector<std::string>{"http://four.test/?q=k"});
}

TEST_F(SearchCommandsTest, EngineMenusShowTheEnginesWithSeparatorsAndCheckMarks) {
    search();
    const auto engineMenu = frame().submenuItems(menu_marker::SearchEngines);
    // Three fixed items come before the four engine entries: index 3 is One, 4 is the separator
    // and 5 is Two.
    ASSERT_EQ(engineMenu.size(), 3u + 4u);
    EXPECT_EQ(engineMenu[3].id, cmd::SearchEngineBase);
    EXPECT_EQ(engineMenu[4].kind, MenuItem::Kind::Separator);
    EXPECT_EQ(engineMenu[5].caption, "Two");

    const auto dragMenu = frame().submenuItems(menu_marker::AllSearch);
    // The drag menu has one entry per engine, and its check marks follow the C keys: Two (index 2)
    // is checked, Three is not.
    ASSERT_EQ(dragMenu.size(), 4u);
    EXPECT_EQ(dragMenu[2].id, cmd::DragSearchEngineBase + 2);
    EXPECT_TRUE(frame().commands().isChecked(cmd::DragSearchEngineBase + 2));
    EXPECT_FALSE(frame().commands().isChecked(cmd::DragSearchEngineBase + 3));

    // The dragged text goes through the engine it was dropped on.
    search().setDraggedText(" dragged ");
    command(cmd::DragSearchEngineBase + 3);
    EXPECT_EQ(addresses(), std::vector<std::string>{"http://four.test/?q=dragged"});
    // The trimmed dragged text also lands in the search box.
    EXPECT_EQ(bar_.text_, "dragged");
}

TEST_F(SearchCommandsTest, FindStepsThroughTheMatchesAndWrapsBothWays) {
    CChildFrame* page = openPage("a", true);
    engine(page).setScriptHandler(threeMatches);
    search();
    bar_.text_ = "word";
    // Holding Shift makes the find go backwards.
    const auto find = [this](bool backwards) {
        hold(false, backwards);
        command(cmd::FindKeyword);
        return view_.statusText;
    };
    EXPECT_EQ(find(false), "Find Keyword Current/Total: 1/3");
    EXPECT_EQ(find(false), "Find Keyword Current/Total: 2/3");
    EXPECT_EQ(find(false), "Find Keyword Current/Total: 3/3");
    // Past the third match, a forward find wraps to the first.
    EXPECT_EQ(find(false), "Find Keyword Current/Total: 1/3");
    // Going backwards from the first match wraps to the third.
    EXPECT_EQ(find(true), "Find Keyword Current/Total: 3/3");

    // Another keyword starts from the start again; going backwards reaches the last match.
    bar_.text_ = "other";
    EXPECT_EQ(find(true), "Find Keyword Current/Total: 3/3");
    // Match Case empties the last keyword: the next find counts afresh from the first.
    command(cmd::MatchCase);
    EXPECT_EQ(settings_.searchMatchCase, 1);
    EXPECT_EQ(find(false), "Find Keyword Current/Total: 1/3");
}

TEST_F(SearchCommandsTest, FindWithNoMatchShowsZeroAndAnEmptyKeywordAsksForOne) {
    CChildFrame* page = openPage("a", true);
    // Every script containing velvaneMatches answers with no matches, shown as 0/0.
    engine(page).setScriptResult("velvaneMatches", true, R"({"total": 0, "index": -1})");
    search();
    bar_.text_ = "absent";
    command(cmd::FindKeyword);
    EXPECT_EQ(view_.statusText, "Find Keyword Current/Total: 0/0");

    bar_.text_ = "  ";
    // A keyword that is blank after trimming brings up this message instead of a highlight.
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "Please input keyword first");
    command(cmd::HighlightKeyword);
}

TEST_F(SearchCommandsTest, HighlightingTheSameKeywordAgainRemovesTheColours) {
    CChildFrame* page = openPage("a", true);
    engine(page).setScriptHandler(threeMatches);
    search();
    bar_.text_ = "word";
    bar_.focused_ = true;
    command(cmd::HighlightKeyword);
    EXPECT_EQ(view_.statusText, "Highlight Keyword Count: 3");
    // The first highlight of a keyword runs the script with a false flag and shows the count.
    EXPECT_NE(engine(page).scripts().back().find(", false)"), std::string::npos);
    command(cmd::HighlightKeyword);
    // Highlighting the same keyword again sends true, which removes the colours, and the count is
    // shown negated.
    EXPECT_EQ(view_.statusText, "Highlight Keyword Count: -3");
    EXPECT_NE(engine(page).scripts().back().find(", true)"), std::string::npos);

    // Another keyword colours again, and so does the first one after it.
    bar_.text_ = "other";
    command(cmd::HighlightKeyword);
    // A different keyword sends false again.
    EXPECT_NE(engine(page).scripts().back().find(", false)"), std::string::npos);

    // A new page forgets what was found and highlighted.
    page->view().navigate(url("b"));
    run();
    EXPECT_TRUE(page->view().find.lastHighlightKeyword.empty());
}

TEST_F(SearchCommandsTest, SelectedTextCommandsUseTheTrimmedSelection) {
    CChildFrame* page = openPage("a", true);
    // The selection script returns the JSON string "  picked ", which the command trims before
    // putting it in the box.
    engine(page).setScriptResult("toString().trim()", true, R"("  picked ")");
    search();
    command(cmd::SearchSelectedText);
    EXPECT_EQ(bar_.text_, "picked");
    const auto opened = addresses();
    // The selection is searched with the checked engines, including Two's second address.
    EXPECT_NE(std::find(opened.begin(), opened.end(), "http://three.test/picked"), opened.end());

    // An empty selection changes neither the box nor the tabs.
    engine(page).setScriptResult("toString().trim()", true, R"("")");
    const int pages = wm().windowCount();
    bar_.text_ = "kept";
    command(cmd::SearchSelectedText);
    EXPECT_EQ(bar_.text_, "kept");
    EXPECT_EQ(wm().windowCount(), pages);
}

TEST_F(SearchCommandsTest, CleanTypedSearchEmptiesListBoxAndSection) {
    search();
    bar_.text_ = "one";
    command(cmd::Search);
    command(cmd::CleanTypedSearch);
    EXPECT_TRUE(bar_.items_.empty());
    EXPECT_TRUE(bar_.text_.empty());
    KeywordHistory saved;
    // The keyword history saved in the settings file is empty too.
    saved.load(paths_.settingsFile);
    EXPECT_TRUE(saved.keywords().empty());
}

TEST_F(SearchCommandsTest, TheAddressBarHandsKeywordsToTheSearchBox) {
    search();
    // Words that are not an address go to the search box and run through the checked engines:
    // One's page opens first, three pages in all.
    frame().address().go("typed words", Modifiers{});
    run();
    EXPECT_EQ(bar_.text_, "typed words");
    EXPECT_EQ(addresses().front(), "http://one.test/?q=typed%20words");
    EXPECT_EQ(addresses().size(), 3u);
}

}  // namespace
}  // namespace velvane
