/*
 * Runs the search bar: web searches through the engine list, and find and highlight in the active
 * page. The engine list is read from the user folder at construction and rewritten in the
 * background whenever replaced. The keyword history lives in the settings file, and boxText_ holds
 * the box text while no view is attached. mode_ and source_ are one-shot inputs: callers set them
 * just before search, webSearch or pageKeyword, which read them and reset them at once. Find,
 * highlight and selected-text work runs as asynchronous page scripts whose callbacks first check
 * the shared alive_ flag and, where they touch a window, its serial.
 */
#include "search/CSearch.h"

#include <algorithm>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "platform/Guard.h"
#include "search/KeywordEncoder.h"
#include "search/SearchEngineDialogModel.h"
#include "text/Json.h"
#include "text/TextFunctions.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/DynamicMenus.h"
#include "ui/MenuCaption.h"
#include "ui/MenuColumns.h"
#include "ui/MenuLayouts.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CWindowManager.h"

namespace velvane {
namespace {

constexpr const char* kEngineFile = "SearchEngine.ini";

bool inEngineRange(int offset, int count) {
    return offset >= 0 && offset < count;
}

// Whether the page window a script ran in is still the one it was.
bool stillOpen(const CWindowManager& windows, const CChildFrame* window, std::uint64_t serial) {
    // A window at the same address but with a different serial is a newer window, so the result is
    // dropped.
    for (const auto& open : windows.allWindows())
        if (open.get() == window) return window->serial == serial;
    return false;
}

}  // namespace

CSearch::CSearch(PlatformServices& platform, const AppPaths& paths, AppSettings& settings,
                 CWindowManager& windows)
    : platform_(platform), paths_(paths), settings_(settings), windows_(windows) {
    engines_ = SearchEngineList::read(paths_.userFolder + kEngineFile);
}

CSearch::~CSearch() {
    *alive_ = false;
}

void CSearch::setView(ISearchBarView* view) {
    view_ = view;
    if (!view_) return;
    // A newly attached view takes over the text, engines and history kept so far.
    view_->setText(boxText_);
    view_->setEngines(engines_);
    updateList();
}

void CSearch::loadHistory() {
    history_.load(paths_.settingsFile);
    updateList();
}

std::function<void()> CSearch::historySaveTask() const {
    return history_.saveTask(paths_.settingsFile);
}

void CSearch::replaceEngines(SearchEngineList engines) {
    engines_ = std::move(engines);
    if (view_) view_->setEngines(engines_);
    engines_.writeInBackground(paths_.userFolder + kEngineFile);
}

void CSearch::updateList() {
    if (view_) view_->setItems(history_.keywords());
}

// ---- commands

void CSearch::registerCommands(CommandTable& commands) {
    // Page commands are enabled only while a page window is active.
    const auto hasPage = [this] { return activeView() != nullptr; };
    commands.registerCommand(cmd::Search, [this] { search(); });
    commands.registerCommand(
        cmd::SetSearchEngine,
        [this] {
            SearchEngineDialogModel model(engines_);
            // The engines are replaced only when the dialog reports acceptance; the model works on
            // a copy.
            if (engineDialog && engineDialog(model)) replaceEngines(model.result());
        },
        [this] { return static_cast<bool>(engineDialog); });
    commands.registerCommand(
        cmd::FindKeyword, [this] { find(); }, hasPage);
    // Ctrl+F: into the search box; with a keyword there, on to its next match in the page.
    commands.registerCommand(
        cmd::Find,
        [this] {
            focusSearchBox();
            if (trimmed(searchText()).empty()) return;
            source_ = Source::SearchBox;
            find();
        },
        hasPage);
    commands.registerCommand(
        cmd::HighlightKeyword, [this] { highlight(); }, hasPage);
    commands.registerCommand(
        cmd::SearchSelectedText, [this] { runSelectedTextCommand(Normal, false); }, hasPage);
    commands.registerCommand(
        cmd::HighlightSelectedText, [this] { runSelectedTextCommand(Highlight, false); }, hasPage);
    commands.registerCommand(
        cmd::FindNextSelectedText, [this] { runSelectedTextCommand(Find, false); }, hasPage);
    commands.registerCommand(
        cmd::FindPreviousSelectedText, [this] { runSelectedTextCommand(Find, true); }, hasPage);
    const auto toggleMatch = [this](int& setting) {
        setting = setting ? 0 : 1;
        // The next find counts afresh with the new rule.
        if (CFixedHtmlView* view = activeView()) view->find.lastFindKeyword.clear();
    };
    commands.registerCommand(
        cmd::MatchCase, [this, toggleMatch] { toggleMatch(settings_.searchMatchCase); }, {},
        [this] { return settings_.searchMatchCase != 0; });
    commands.registerCommand(
        cmd::MatchWholeWord, [this, toggleMatch] { toggleMatch(settings_.searchMatchWhole); }, {},
        [this] { return settings_.searchMatchWhole != 0; });
    commands.registerCommand(
        cmd::NotSaveKeyword,
        [this] { settings_.notSaveKeyword = settings_.notSaveKeyword ? 0 : 1; }, {},
        [this] { return settings_.notSaveKeyword != 0; });
    commands.registerCommand(cmd::CleanTypedSearch, [this] { cleanTypedKeywords(); });
    commands.registerCommand(
        cmd::DeleteKeyword,
        [this] {
            if (hooks.openKeywordOptions) hooks.openKeywordOptions();
        },
        [this] { return static_cast<bool>(hooks.openKeywordOptions); });
    const auto engineChecked = [this](int offset) {
        return inEngineRange(offset, static_cast<int>(engines_.engines().size())) &&
               engines_.engines()[offset].checked;
    };
    // Offsets index the engine list directly, and the checked mark shows on the matching command.
    commands.registerRange(
        cmd::SearchEngineBase, cmd::SearchEngineCount,
        [this](int offset) { webSearch(cmd::SearchEngineBase + offset); }, {}, engineChecked);
    commands.registerRange(
        cmd::DragSearchEngineBase, cmd::DragSearchEngineCount,
        [this](int offset) {
            source_ = Source::DraggedText;
            webSearch(cmd::DragSearchEngineBase + offset);
        },
        {}, engineChecked);
}

std::vector<MenuItem> CSearch::engineItems(int base) const {
    std::vector<MenuItem> items;
    const auto& all = engines_.engines();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // A "--" engine becomes a separator but still uses its index, so command ids stay aligned
        // with engine positions.
        if (all[i].name == "--") {
            items.push_back(MenuItem::separator());
            continue;
        }
        items.push_back(
            MenuItem::command(base + static_cast<int>(i),
                              literalMenuCaption(cutMenuCaption(all[i].name, settings_.menuSize))));
    }
    return items;
}

void CSearch::registerMenus(DynamicMenus& menus) {
    menus.registerFiller(menu_marker::SearchEngines, [this](int, std::vector<MenuItem>& menu) {
        const auto items = engineItems(cmd::SearchEngineBase);
        menu.insert(menu.end(), items.begin(), items.end());
    });
    // The all-search menu is rebuilt from scratch and split into columns that fit the screen.
    menus.registerFiller(menu_marker::AllSearch, [this](int, std::vector<MenuItem>& menu) {
        menu.clear();
        menu = engineItems(cmd::DragSearchEngineBase);
        splitMenuIntoColumns(menu, 0, MenuColumnMetrics::fromScreen(platform_.screen));
    });
}

// ---- the search box

void CSearch::setSearchText(const std::string& text) {
    boxText_ = text;
    if (view_) view_->setText(text);
}

std::string CSearch::searchText() const {
    // While a view exists, it holds the live text and boxText_ may be stale.
    return view_ ? view_->text() : boxText_;
}

void CSearch::focusSearchBox() {
    if (view_) view_->focus();
}

void CSearch::focusPageIfSearchBoxHasIt() {
    if (!view_ || !view_->hasFocus()) return;
    if (CFixedHtmlView* view = activeView()) platform_.frame.focusPage(view->engine());
}

void CSearch::addToHistory(const std::string& keyword) {
    const std::string key = trimmed(keyword);
    if (key.empty() || settings_.notSaveKeyword) return;
    // The list is refreshed only when the history reports a change.
    if (history_.add(key)) updateList();
}

int CSearch::deleteKeyword(int index) {
    const int next = history_.remove(index);
    updateList();
    return next;
}

void CSearch::replaceKeywords(std::vector<std::string> keywords) {
    for (std::string& keyword : keywords)
        if (keyword.size() > 259) keyword.resize(259);
    history_.replace(std::move(keywords));
    updateList();
    history_.saveTask(paths_.settingsFile)();
}

void CSearch::cleanTypedKeywords() {
    history_.clear();
    updateList();
    // Clearing the typed history also empties the box, and the result is saved immediately.
    setSearchText("");
    history_.saveTask(paths_.settingsFile)();
}

CFixedHtmlView* CSearch::activeView() const {
    CChildFrame* window = windows_.activeWindow();
    return window ? &window->view() : nullptr;
}

void CSearch::status(const std::string& text) {
    platform_.frame.setStatusText(text);
}

MatchOptions CSearch::matchOptions() const {
    return {settings_.searchMatchCase != 0, settings_.searchMatchWhole != 0};
}

// ---- the Search command and web search

void CSearch::runSearch(int mode) {
    mode_ = mode;
    search();
}

void CSearch::search() {
    // mode_ is consumed before dispatch, so any later call defaults to Normal unless runSearch
    // sets it again.
    const int mode = mode_;
    mode_ = Normal;
    switch (mode) {
        case Normal: {
            source_ = Source::SearchBox;
            const bool control = platform_.keys.control();
            const bool shift = platform_.keys.shift();
            // In Normal mode, Ctrl+Shift highlights, Ctrl or Shift alone finds, and no modifier
            // searches with every checked engine.
            if (control && shift) {
                highlight();
            } else if (control || shift) {
                find();
            } else {
                webSearch(0);
            }
            break;
        }
        case WebSearch:
            webSearch(0);
            break;
        case Find:
            find();
            break;
        case Highlight:
            highlight();
            break;
        default:
            break;
    }
}

void CSearch::searchOne(const std::string& keyword, const std::string& urlTemplate) {
    // One window is opened for each address the engine template yields for the keyword.
    const std::string codePage = KeywordEncoder::resolveCodePage(settings_.systemCodePage);
    for (const std::string& address :
         SearchEngineList::resultAddresses(urlTemplate, keyword, codePage))
        windows_.open({.url = address});
}

void CSearch::webSearch(int id) {
    const Source source = source_;
    source_ = Source::SearchBox;
    if (engines_.empty()) {
        messageBox(platform_.dialogs, ids::NoSearchEngine,
                   MessageBox::Ok | MessageBox::IconWarning);
        return;
    }
    std::string keyword;
    // Any drag-range id takes the dragged text, whatever source_ says.
    if (id >= cmd::DragSearchEngineBase || source == Source::DraggedText) {
        keyword = trimmed(draggedText_);
        if (!keyword.empty()) setSearchText(keyword);
    } else if (source == Source::AddressBar) {
        keyword = trimmed(hooks.addressText ? hooks.addressText() : std::string());
        if (!keyword.empty()) setSearchText(keyword);
    } else {
        keyword = searchText();
    }
    keyword = trimmed(keyword);
    // The keyword enters the history even when the click below only toggles a check mark. Unlike
    // pageKeyword, an empty keyword is not refused here.
    addToHistory(keyword);

    const auto& all = engines_.engines();
    // Id 0 means every checked engine.
    if (id == 0) {
        for (const SearchEngine& engine : all)
            if (engine.checked) searchOne(keyword, engine.urlTemplate);
    } else {
        const int index = id >= cmd::DragSearchEngineBase ? id - cmd::DragSearchEngineBase
                                                          : id - cmd::SearchEngineBase;
        if (!inEngineRange(index, static_cast<int>(all.size()))) return;
        const bool control = platform_.keys.control();
        const bool shift = platform_.keys.shift();
        // Ctrl toggles that engine's check mark, and Shift makes it the only checked one; neither
        // searches.
        if (control) {
            engines_.engines()[index].checked = !all[index].checked;
            focusSearchBox();
            return;
        }
        if (shift) {
            for (SearchEngine& engine : engines_.engines()) engine.checked = false;
            engines_.engines()[index].checked = true;
            focusSearchBox();
            return;
        }
        searchOne(keyword, all[index].urlTemplate);
    }
    focusPageIfSearchBoxHasIt();
}

void CSearch::searchText(const std::string& text) {
    setSearchText(trimmed(text));
    source_ = Source::SearchBox;
    mode_ = WebSearch;
    search();
}

void CSearch::searchTextWithEngine(int index, const std::string& text) {
    // index counts from the start of the drag range.
    draggedText_ = text;
    source_ = Source::DraggedText;
    webSearch(cmd::DragSearchEngineBase + index);
}

// ---- find and highlight

std::string CSearch::pageKeyword() {
    const Source source = source_;
    source_ = Source::SearchBox;
    std::string keyword;
    if (source == Source::AddressBar) {
        keyword = trimmed(hooks.addressText ? hooks.addressText() : std::string());
        if (!keyword.empty()) setSearchText(keyword);
    } else if (source == Source::DraggedText) {
        keyword = trimmed(draggedText_);
        if (!keyword.empty()) setSearchText(keyword);
    } else {
        keyword = trimmed(searchText());
    }
    // An empty keyword shows a warning and returns empty, which every caller treats as stop.
    if (keyword.empty()) {
        messageBox(platform_.dialogs, ids::InputKeywordFirst,
                   MessageBox::Ok | MessageBox::IconWarning);
        return {};
    }
    addToHistory(keyword);
    return keyword;
}

int CSearch::findTarget(PageFindState& state, const std::string& keyword, bool matchCase,
                        bool backwards) {
    // A changed keyword restarts counting unless match-case is off and only letter case differs.
    // For example, after "Foo" at match 4, typing "foo" keeps 4 and the next forward target is 5.
    if (keyword != state.lastFindKeyword) {
        if (matchCase || lowerAscii(keyword) != lowerAscii(state.lastFindKeyword))
            state.currentMatch = -1;
        state.lastFindKeyword = keyword;
    }
    if (!backwards) return state.currentMatch + 1;
    // Going backwards with no current match asks for the last match.
    return state.currentMatch == -1 ? FindScripts::kLastMatch : state.currentMatch - 1;
}

void CSearch::findInPage(bool backwards) {
    if (CFixedHtmlView* view = activeView()) view->find.findBackwards = backwards;
    find();
}

void CSearch::find() {
    CFixedHtmlView* view = activeView();
    if (!view) return;
    const std::string keyword = pageKeyword();
    if (keyword.empty()) return;
    // The stored backwards flag is one-shot, set by findInPage or a selected-text command, and
    // Shift also reverses.
    const bool backwards = view->find.findBackwards || platform_.keys.shift();
    view->find.findBackwards = false;
    const int target = findTarget(view->find, keyword, settings_.searchMatchCase != 0, backwards);
    CChildFrame* window = &view->window();
    const std::uint64_t serial = window->serial;
    view->engine().runScript(
        FindScripts::find(keyword, matchOptions(), target, backwards),
        [this, alive = alive_, window, serial, keyword](bool ok, const std::string& json) {
            guard("CSearch::find", [&] {
                if (!*alive || !ok || !stillOpen(windows_, window, serial)) return;
                const auto result = FindScripts::parseFind(json);
                if (!result) return;
                PageFindState& state = window->view().find;
                // A newer find with another keyword has begun, so this older result is discarded.
                if (state.lastFindKeyword != keyword) return;
                state.currentMatch = result->total > 0 ? result->index : -1;
                // For example, index 0 of 3 matches shows "1/3", and no match shows "0/0".
                const std::string position =
                    result->total > 0
                        ? std::to_string(result->index + 1) + "/" + std::to_string(result->total)
                        : "0/0";
                status(str(ids::FindPosition) + position);
            });
        });
}

void CSearch::highlightKeyword(const std::string& keyword) {
    draggedText_ = keyword;
    source_ = Source::DraggedText;
    highlight();
}

void CSearch::highlight() {
    CFixedHtmlView* view = activeView();
    if (!view) return;
    const std::string keyword = pageKeyword();
    if (keyword.empty()) return;
    PageFindState& state = view->find;
    if (keyword != state.lastHighlightKeyword) {
        state.lastHighlightKeyword = keyword;
        state.highlightOff = false;
    }
    // The same keyword toggles highlighting on and off, while a new keyword always starts by
    // highlighting. remove is read before the flip.
    const bool remove = state.highlightOff;
    state.highlightOff = !state.highlightOff;
    focusPageIfSearchBoxHasIt();
    view->engine().runScript(FindScripts::highlight(keyword, matchOptions(), remove),
                             [this, alive = alive_, remove](bool ok, const std::string& json) {
                                 guard("CSearch::highlight", [&] {
                                     // This callback touches no window state, so only the alive
                                     // flag is checked.
                                     if (!*alive || !ok) return;
                                     const auto count = FindScripts::parseCount(json);
                                     if (!count) return;
                                     status(str(ids::HighlightCount) +
                                            (remove && *count > 0 ? "-" : "") +
                                            std::to_string(*count));
                                 });
                             });
}

void CSearch::resetPage(CFixedHtmlView& view) {
    view.find.reset();
}

// ---- selected text and drops

void CSearch::runSelectedTextCommand(int mode, bool backwards) {
    CFixedHtmlView* view = activeView();
    if (!view) return;
    CChildFrame* window = &view->window();
    const std::uint64_t serial = window->serial;
    view->engine().runScript(
        FindScripts::selectedText(),
        [this, alive = alive_, window, serial, mode, backwards](bool ok, const std::string& json) {
            guard("CSearch::selectedText", [&] {
                if (!*alive || !ok || !stillOpen(windows_, window, serial)) return;
                const auto value = parseJson(json);
                if (!value || !value->isString()) return;
                const std::string text = trimmed(value->string);
                if (text.empty()) return;
                setSearchText(text);
                // The backwards flag is set only if the window is still active, since find works
                // on the active view.
                if (backwards && windows_.activeWindow() == window)
                    window->view().find.findBackwards = true;
                source_ = Source::SearchBox;
                // Normal is turned into WebSearch so that search does not reinterpret the modifier
                // keys.
                mode_ = mode == Normal ? WebSearch : mode;
                search();
            });
        });
}

void CSearch::onDrop(const std::string& text, const SearchBarDropTarget& target) {
    // The dropped text is placed in the box first, so every branch below searches with it.
    setSearchText(text);
    const bool control = platform_.keys.control();
    const bool shift = platform_.keys.shift();
    source_ = Source::SearchBox;
    if (control && shift) {
        runSearch(Highlight);
    } else if (control) {
        runSearch(Find);
    } else if (shift) {
        // Shift alone only places the text in the box.
        return;
    } else {
        switch (target.kind) {
            case SearchBarDropTarget::Kind::Engine:
                // source_ is SearchBox, so the engine searches the text just placed in the box.
                webSearch(cmd::SearchEngineBase + target.engine);
                break;
            case SearchBarDropTarget::Kind::Highlight:
                runSearch(Highlight);
                break;
            case SearchBarDropTarget::Kind::Find:
                runSearch(Find);
                break;
            case SearchBarDropTarget::Kind::Other:
                runSearch(WebSearch);
                break;
        }
    }
}

}  // namespace velvane
