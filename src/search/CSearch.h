#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "platform/PlatformServices.h"
#include "search/FindScripts.h"
#include "search/KeywordHistory.h"
#include "search/PageFindState.h"
#include "search/SearchBarView.h"
#include "search/SearchEngineList.h"
#include "ui/MenuItem.h"

namespace velvane {

class CFixedHtmlView;
class CWindowManager;
class CommandTable;
class DynamicMenus;
class SearchEngineDialogModel;

// Search engines and keyword search: the engine list and its file, the Search command with its
// one-shot modes, the keyword history, find and highlight in the page and the search menus.
class CSearch {
  public:
    // One-shot modes of the Search command.
    enum Mode { Normal = 0, WebSearch = 1, Find = 2, Highlight = 4 };
    // Where the next keyword comes from.
    enum class Source { SearchBox = 1, AddressBar = 2, DraggedText = 3 };

    struct Hooks {
        // The address bar's edit text.
        std::function<std::string()> addressText;
        // The options dialog opened on the page of typed addresses and keywords.
        std::function<void()> openKeywordOptions;
    };
    // The Set Search Engine dialog on a copy of the list; true on OK. Greyed while empty.
    std::function<bool(SearchEngineDialogModel&)> engineDialog;

    CSearch(PlatformServices& platform, const AppPaths& paths, AppSettings& settings,
            CWindowManager& windows);
    ~CSearch();
    CSearch(const CSearch&) = delete;
    CSearch& operator=(const CSearch&) = delete;

    Hooks hooks;

    void registerCommands(CommandTable& commands);
    // The "Searc&h" menu and the "All &Search" submenu of the text drag menu.
    void registerMenus(DynamicMenus& menus);
    void setView(ISearchBarView* view);
    // The main frame's delayed start: the keyword history.
    void loadHistory();

    const SearchEngineList& engines() const { return engines_; }
    // The dialog's OK: the new list, the search bar's buttons and the file (written on a worker).
    void replaceEngines(SearchEngineList engines);
    KeywordHistory& history() { return history_; }
    // The work of saving the keyword history, for the general writer.
    std::function<void()> historySaveTask() const;

    // ---- for the address bar and the other features
    void setSearchText(const std::string& text);
    std::string searchText() const;
    // The Search command with a one-shot mode.
    void runSearch(int mode);
    void focusSearchBox();
    // Find Keyword in Page towards the next or the previous match.
    void findInPage(bool backwards);
    // Searches text with the checked engines, or with engine index alone.
    void searchText(const std::string& text);
    void searchTextWithEngine(int index, const std::string& text);
    // Highlights (or, the second time, un-highlights) a keyword in the active page.
    void highlightKeyword(const std::string& keyword);
    // The text of a text drag, used by the "All &Search" items (30720 + i).
    void setDraggedText(const std::string& text) { draggedText_ = text; }
    // "Clean Typed Search Keyword": history, drop-down list and search box emptied and saved.
    void cleanTypedKeywords();
    // The drop-down's Delete on entry index; the entry to highlight next, -1 none.
    int deleteKeyword(int index);
    // The options page's list replaces the history.
    void replaceKeywords(std::vector<std::string> keywords);
    // Text dropped on the search bar over target.
    void onDrop(const std::string& text, const SearchBarDropTarget& target);
    // The Search button's drop-down shows the "Searc&h" menu with this source.
    void setSource(Source source) { source_ = source; }
    // The engine items of a menu (menu ids from base), cut captions, "--" as separators.
    std::vector<MenuItem> engineItems(int base) const;
    // A new page: find and highlight start afresh.
    static void resetPage(CFixedHtmlView& view);

    // Algorithm pieces kept apart for their tests.
    // Find's target index from the view's state; the state's keyword and index updated.
    static int findTarget(PageFindState& state, const std::string& keyword, bool matchCase,
                          bool backwards);

  private:
    void search();
    void webSearch(int id);
    void find();
    void highlight();
    void searchOne(const std::string& keyword, const std::string& urlTemplate);
    void addToHistory(const std::string& keyword);
    // The keyword of find and highlight by the source; empty after the message.
    std::string pageKeyword();
    void focusPageIfSearchBoxHasIt();
    void runSelectedTextCommand(int mode, bool backwards);
    void updateList();
    MatchOptions matchOptions() const;
    CFixedHtmlView* activeView() const;
    void status(const std::string& text);

    PlatformServices& platform_;
    const AppPaths& paths_;
    AppSettings& settings_;
    CWindowManager& windows_;
    ISearchBarView* view_ = nullptr;
    SearchEngineList engines_;
    KeywordHistory history_;
    std::string boxText_;  // the search box's text while there is no view
    std::string draggedText_;
    Source source_ = Source::SearchBox;
    int mode_ = Normal;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velvane
