/*
 * Holds the collected links and a filtered view of them: rows_ lists indices into links_, ticked_
 * holds one flag per row, and selected_ is a row position. Every setLinks or filter rebuilds rows_
 * and clears ticks and selection. Open, copy and cut act on the ticked rows, or on the selected
 * row when none is ticked.
 */
#include "pagedata/LinkListModel.h"

#include "text/TextFunctions.h"

namespace velvane {

// Escapes line breaks and quotes in trimmedView(text) so a title stays on one line; for example,
// a"b becomes a\"b.
std::string LinkListModel::listTitle(std::string_view text) {
    std::string out;
    for (char c : trimmedView(text)) {
        switch (c) {
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\'':
                out += "\\'";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void LinkListModel::setLinks(std::vector<LinkRecord> links) {
    links_ = std::move(links);
    // An empty filter text matches every link, so a new list shows them all.
    filter(FilterField::Title, {});
}

void LinkListModel::filter(FilterField field, std::string_view text) {
    rows_.clear();
    rows_.reserve(links_.size());
    for (std::size_t i = 0; i < links_.size(); ++i) {
        const std::string& value = field == FilterField::Title ? links_[i].title : links_[i].url;
        // The match is a case-sensitive substring test: "org" keeps an address ending ".org" but
        // not one ending ".ORG".
        if (text.empty() || value.find(text) != std::string::npos) rows_.push_back(i);
    }
    ticked_.assign(rows_.size(), 0);
    selected_.reset();
}

void LinkListModel::setTicked(std::size_t index, bool on) {
    if (index < ticked_.size()) ticked_[index] = on ? 1 : 0;
}

void LinkListModel::select(std::optional<std::size_t> index) {
    selected_ = index && *index < rows_.size() ? index : std::nullopt;
}

void LinkListModel::tickPrevious() {
    // With no selection this predicate holds for no row, while tickNext's holds for every row.
    tickWhere([this](std::size_t i) { return selected_ && i <= *selected_; });
}

void LinkListModel::tickNext() {
    tickWhere([this](std::size_t i) { return !selected_ || i >= *selected_; });
}

std::vector<std::size_t> LinkListModel::tickedRows() const {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < ticked_.size(); ++i)
        if (ticked_[i]) rows.push_back(i);
    return rows;
}

std::vector<std::string> LinkListModel::addressesToOpen() const {
    std::vector<std::string> addresses;
    for (std::size_t i : tickedRows()) addresses.push_back(row(i).url);
    if (addresses.empty() && selected_) addresses.push_back(row(*selected_).url);
    return addresses;
}

void LinkListModel::cut() {
    std::vector<std::size_t> gone = tickedRows();
    if (gone.empty() && selected_) gone.push_back(*selected_);
    if (gone.empty()) return;
    std::vector<std::size_t> kept;
    std::vector<char> keptTicks;
    std::size_t next = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // gone is ascending, as tickedRows builds it, so one forward walk drops each listed row;
        // for example, rows_ [0,2,5] with row 1 ticked leaves [0,5]. links_ is untouched, so the
        // caption then shows 2 against the full total.
        if (next < gone.size() && gone[next] == i) {
            ++next;
            continue;
        }
        kept.push_back(rows_[i]);
        keptTicks.push_back(ticked_[i]);
    }
    rows_ = std::move(kept);
    ticked_ = std::move(keptTicks);
    selected_.reset();
}

std::optional<std::string> LinkListModel::copyText(bool withTitles) const {
    auto line = [&](std::size_t i) {
        // Title and address are separated by ten spaces; each ticked row ends with CRLF, while a
        // lone selected row has no line break.
        return withTitles ? row(i).title + std::string(10, ' ') + row(i).url : row(i).url;
    };
    const auto ticked = tickedRows();
    if (!ticked.empty()) {
        std::string text;
        for (std::size_t i : ticked) text += line(i) + "\r\n";
        return text;
    }
    if (selected_) return line(*selected_);
    return std::nullopt;
}

std::string LinkListModel::caption(std::string_view prefix) const {
    // For example, the prefix "Links " with 3 of 10 links shown gives "Links 3/10".
    return std::string(prefix) + std::to_string(rows_.size()) + "/" + std::to_string(links_.size());
}

}  // namespace velvane
