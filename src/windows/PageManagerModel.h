#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/language/DialogTranslator.h"
#include "windows/PageEntry.h"

namespace velvane {

class Language;

// The four lists of the Page Manager, in the order of its tabs.
enum class PageList { LastVisiting, LastClosed, CurrentVisiting, CurrentClosed };

// The "Page Manager" dialog without a toolkit: one list per tab with check boxes, a focused
// row, and the buttons' work. The lists are read and the pages opened, activated, closed and
// saved through the actions its owner gives.
class PageManagerModel {
  public:
    static constexpr const char* kSection = "DialogPageManager";
    static constexpr int kListId = 1000;
    static constexpr int kSelectAllId = 1001;
    static constexpr int kSelectNoneId = 1002;
    static constexpr int kOpenCurrentId = 1003;
    static constexpr int kOpenSelectedId = 1004;
    static constexpr int kDeleteCurrentId = 1005;
    static constexpr int kDeleteSelectedId = 1006;
    static constexpr int kEditTitleId = 1007;
    static constexpr int kEditUrlId = 1008;
    static constexpr int kTitleColumnWidth = 200;

    struct Row {
        PageEntry page;
        bool checked = false;
        // The open page window a row of "Current Visiting" stands for (its serial), else 0.
        std::uint64_t window = 0;
    };

    struct Actions {
        // The rows of a list as it is now.
        std::function<std::vector<Row>(PageList)> rows;
        // Opens pages in new page windows, in their order at the end of the tab row.
        std::function<void(const std::vector<PageEntry>&)> open;
        std::function<void(std::uint64_t window)> activate;
        // Closes an open page window; false when it stays open (locked).
        std::function<bool(std::uint64_t window)> close;
        std::function<void(const std::vector<PageEntry>&)> saveCurrentVisit;
        // The undo-close list becomes these pages, oldest first.
        std::function<void(const std::vector<PageEntry>&)> replaceClosed;
        // The input dialog: the edited text, or nothing when cancelled.
        std::function<std::optional<std::string>(const std::string& prompt,
                                                 const std::string& initial)>
            input;
    };

    PageManagerModel(Actions actions, PageList first);

    PageList list() const { return list_; }
    // Switching tabs refills the list; "Last Visiting" starts with every row checked.
    void show(PageList list);
    const std::vector<Row>& rows() const { return rows_; }
    int focused() const { return focused_; }
    void focus(int row);
    void check(int row, bool checked);
    void checkAll(bool checked);

    // "Open Current" (and a double click): opens the focused row, or on "Current Visiting"
    // activates its window.
    void openCurrent();
    bool canOpenSelected() const { return list_ != PageList::CurrentVisiting; }
    // "Open Selected": opens every checked row in list order; the dialog then closes (true).
    bool openSelected();
    // Remove the focused or the checked rows; on "Current Visiting" their windows close too
    // (locked ones stay open and stay listed).
    void deleteCurrent();
    void deleteSelected();
    // "Edit Title" and "Edit URL" of the focused row.
    void editTitle();
    void editUrl();
    // OK: opens the checked rows, or on "Current Visiting" saves the current-visit file; on
    // "Current Closed" the undo-close list then becomes the rows, oldest first.
    void confirm();

    TranslatableDialog dialog(const Language& language) const;
    // The captions of the four tabs, in PageList order, and of the two columns.
    static std::vector<std::string> tabCaptions(const Language& language);
    static std::vector<std::string> columnTitles(const Language& language);

  private:
    void openRows(const std::vector<Row>& rows);
    void removeRows(const std::function<bool(int index, const Row&)>& pick);
    Row* focusedRow();

    Actions actions_;
    PageList list_;
    std::vector<Row> rows_;
    int focused_ = -1;
};

// The toolkit's dialog over the model; modal, it returns when the user closed it.
class IPageManagerView {
  public:
    virtual ~IPageManagerView() = default;
    virtual void run(PageManagerModel& model) = 0;
};

}  // namespace velvane
