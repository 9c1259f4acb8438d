#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velvane {

// One link of a page: its text and its address.
struct LinkRecord {
    std::string title;
    std::string url;
};

// The link list: the links of the page last collected, the rows shown of them (after a filter
// and cuts), which rows are ticked and which is selected.
class LinkListModel {
  public:
    enum class FilterField { Title, Address };

    // A link's text as the list shows it: trimmed, CR and LF as "\r" and "\n", quote marks
    // after a backslash.
    static std::string listTitle(std::string_view text);

    // The collected links; every one is shown, none ticked or selected.
    void setLinks(std::vector<LinkRecord> links);
    const std::vector<LinkRecord>& links() const { return links_; }

    // Shows the links whose title (or address) holds text, case-sensitively, in order; an
    // empty text shows them all. Ticks and the selection are cleared.
    void filter(FilterField field, std::string_view text);

    std::size_t rowCount() const { return rows_.size(); }
    const LinkRecord& row(std::size_t index) const { return links_[rows_[index]]; }
    bool ticked(std::size_t index) const { return ticked_[index] != 0; }
    void setTicked(std::size_t index, bool on);
    std::optional<std::size_t> selected() const { return selected_; }
    void select(std::optional<std::size_t> index);

    void tickAll() {
        tickWhere([](std::size_t) { return true; });
    }
    void tickNone() {
        tickWhere([](std::size_t) { return false; });
    }
    // Rows from the first to the selected one; none without a selection.
    void tickPrevious();
    // Rows from the selected one to the last; all without a selection.
    void tickNext();
    // The 1st, 3rd, ... rows (Odd) or the 2nd, 4th, ... (Even); the others are unticked.
    void tickOdd() {
        tickWhere([](std::size_t i) { return i % 2 == 0; });
    }
    void tickEven() {
        tickWhere([](std::size_t i) { return i % 2 == 1; });
    }

    // The ticked rows' addresses in order; without ticked rows the selected row's.
    std::vector<std::string> addressesToOpen() const;
    // Removes the ticked rows (or the selected one) from the rows shown.
    void cut();
    // Copy URL: each ticked row's address and CR LF (with titles: the title and ten blanks
    // before it); without ticked rows the selected row's, without the line end. Nothing when
    // there is nothing to copy.
    std::optional<std::string> copyText(bool withTitles) const;

    // "<prefix><shown>/<total>".
    std::string caption(std::string_view prefix) const;

  private:
    template <typename Pick>
    void tickWhere(Pick pick) {
        for (std::size_t i = 0; i < ticked_.size(); ++i) ticked_[i] = pick(i) ? 1 : 0;
    }
    std::vector<std::size_t> tickedRows() const;

    std::vector<LinkRecord> links_;
    std::vector<std::size_t> rows_;
    std::vector<char> ticked_;
    std::optional<std::size_t> selected_;
};

}  // namespace velvane
