/*
 * Keeps the rows of one Page Manager tab at a time and turns each button into calls on the owner's
 * actions. show fills rows_ through actions.rows and resets the focus. The focused row and the
 * check marks then choose what the open and delete buttons act on, through openRows and
 * removeRows. confirm decides from the list shown what OK does, and the remaining functions give
 * the translated texts a toolkit view needs.
 */
#include "windows/PageManagerModel.h"

#include <algorithm>
#include <iterator>

#include "app/language/Language.h"
#include "app/language/StringIds.h"

namespace velvane {

// list_ is set here and again by show, which also fetches the rows, so construction calls
// actions.rows exactly once.
PageManagerModel::PageManagerModel(Actions actions, PageList first)
    : actions_(std::move(actions)), list_(first) {
    show(first);
}

void PageManagerModel::show(PageList list) {
    list_ = list;
    // Without a rows action the list stays empty and the focus becomes -1.
    rows_ = actions_.rows ? actions_.rows(list) : std::vector<Row>{};
    // Opened on the last visit, OK reopens all of it.
    if (list == PageList::LastVisiting) checkAll(true);
    focused_ = rows_.empty() ? -1 : 0;
}

void PageManagerModel::focus(int row) {
    // An index outside the rows clears the focus instead of clamping it: with 3 rows, focus(3)
    // leaves focused_ at -1.
    focused_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
}

void PageManagerModel::check(int row, bool checked) {
    if (row >= 0 && row < static_cast<int>(rows_.size()))
        rows_[static_cast<std::size_t>(row)].checked = checked;
}

void PageManagerModel::checkAll(bool checked) {
    for (Row& row : rows_) row.checked = checked;
}

PageManagerModel::Row* PageManagerModel::focusedRow() {
    if (focused_ < 0 || focused_ >= static_cast<int>(rows_.size())) return nullptr;
    return &rows_[static_cast<std::size_t>(focused_)];
}

// Rows with an empty address are dropped, and open is not called at all when none remains, so an
// empty selection opens no window.
void PageManagerModel::openRows(const std::vector<Row>& rows) {
    std::vector<PageEntry> pages;
    for (const Row& row : rows)
        if (!row.page.url.empty()) pages.push_back(row.page);
    if (!pages.empty() && actions_.open) actions_.open(pages);
}

void PageManagerModel::openCurrent() {
    const Row* row = focusedRow();
    if (!row) return;
    // A "Current Visiting" row stands for a window that is already open, so that window is
    // activated by its serial instead of being opened a second time.
    if (list_ == PageList::CurrentVisiting) {
        if (actions_.activate) actions_.activate(row->window);
        return;
    }
    openRows({*row});
}

// On "Current Visiting" this answers false and opens nothing; on the other lists it answers true
// even when no row is checked.
bool PageManagerModel::openSelected() {
    if (!canOpenSelected()) return false;
    std::vector<Row> checked;
    std::copy_if(rows_.begin(), rows_.end(), std::back_inserter(checked),
                 [](const Row& row) { return row.checked; });
    openRows(checked);
    return true;
}

// Keeps the rows that pick rejects. The focus moves to the first removed row's position in the new
// list, which is the row that followed it. Example: rows A B C D, remove B and C: kept A D,
// newFocus 1, so D.
void PageManagerModel::removeRows(const std::function<bool(int index, const Row&)>& pick) {
    std::vector<Row> kept;
    int newFocus = -1;
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const Row& row = rows_[static_cast<std::size_t>(i)];
        bool remove = pick(i, row);
        // A locked page window stays open, so it stays in the list of open pages.
        if (remove && list_ == PageList::CurrentVisiting)
            remove = actions_.close && actions_.close(row.window);
        if (!remove) {
            kept.push_back(row);
        } else if (newFocus < 0) {
            newFocus = static_cast<int>(kept.size());
        }
    }
    rows_ = std::move(kept);
    if (newFocus >= 0) focused_ = newFocus;
    // Example: rows A B, focus 1, B removed: newFocus 1 is past the single row, so the focus
    // becomes 0; an emptied list gives -1.
    if (focused_ >= static_cast<int>(rows_.size())) focused_ = static_cast<int>(rows_.size()) - 1;
}

void PageManagerModel::deleteCurrent() {
    const int focused = focused_;
    // Without a focused row nothing is removed.
    if (!focusedRow()) return;
    removeRows([focused](int index, const Row&) { return index == focused; });
}

void PageManagerModel::deleteSelected() {
    removeRows([](int, const Row& row) { return row.checked; });
}

void PageManagerModel::editTitle() {
    Row* row = focusedRow();
    if (!row || !actions_.input) return;
    // A cancelled input leaves the title as it was; an empty text that is returned becomes the
    // title.
    if (auto text = actions_.input(str(ids::InputTitlePrompt), row->page.title))
        row->page.title = *text;
}

void PageManagerModel::editUrl() {
    Row* row = focusedRow();
    if (!row || !actions_.input) return;
    // An address emptied here makes the row skipped by openRows.
    if (auto text = actions_.input(str(ids::InputUrlPrompt), row->page.url)) row->page.url = *text;
}

void PageManagerModel::confirm() {
    switch (list_) {
        case PageList::CurrentVisiting: {
            std::vector<PageEntry> pages;
            // Every remaining row is saved, checked or not, in list order, so only deleted rows
            // leave the file.
            for (const Row& row : rows_) pages.push_back(row.page);
            if (actions_.saveCurrentVisit) actions_.saveCurrentVisit(pages);
            return;
        }
        case PageList::CurrentClosed: {
            // The checked rows open first; then all remaining rows, checked or not, become the
            // undo-close list.
            openSelected();
            // The list shows the newest first; the undo-close list takes them oldest first.
            std::vector<PageEntry> oldestFirst;
            // Example: rows shown C B A (newest first) give oldestFirst A B C.
            for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
                oldestFirst.push_back(it->page);
            if (actions_.replaceClosed) actions_.replaceClosed(oldestFirst);
            return;
        }
        case PageList::LastVisiting:
        case PageList::LastClosed:
            openSelected();
            return;
    }
}

TranslatableDialog PageManagerModel::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{kSection,
                              "Page Manager",
                              {{kSelectAllId, Kind::Button, "Select &All", {}, -1},
                               {kSelectNoneId, Kind::Button, "Select &None", {}, -1},
                               {kOpenCurrentId, Kind::Button, "Open Current", {}, -1},
                               {kOpenSelectedId, Kind::Button, "Open Selected", {}, -1},
                               {kDeleteCurrentId, Kind::Button, "Delete Current", {}, -1},
                               {kDeleteSelectedId, Kind::Button, "Delete Selected", {}, -1},
                               {kEditTitleId, Kind::Button, "Edit &Title", {}, -1},
                               {kEditUrlId, Kind::Button, "Edit &URL", {}, -1},
                               {1, Kind::Button, "&OK", {}, -1},
                               {2, Kind::Button, "&Cancel", {}, -1}}};
    DialogTranslator(language).translate(dialog);
    return dialog;
}

std::vector<std::string> PageManagerModel::tabCaptions(const Language& language) {
    // The order matches the PageList enumerators, so a tab index can be used directly as a
    // PageList.
    return {language.string(ids::PageListLastVisiting), language.string(ids::PageListLastClosed),
            language.string(ids::PageListCurrentVisiting),
            language.string(ids::PageListCurrentClosed)};
}

std::vector<std::string> PageManagerModel::columnTitles(const Language& language) {
    return {language.string(ids::ColumnTitle), language.string(ids::ColumnUrl)};
}

}  // namespace velvane
