/*
 * Keeps the dialog's rows and the selected index in step. Every edit goes through the selection,
 * with -1 meaning none. Answers from the URL in Group dialog pass through rowOf before they enter
 * the list. Selecting a row outside the list clears the selection rather than clamping it.
 */
#include "windows/GroupMemberRows.h"

#include <algorithm>

#include "text/TextFunctions.h"
#include "windows/UrlInGroupModel.h"

namespace velvane {

void GroupMemberRows::select(int row) {
    selected_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
}

void GroupMemberRows::setChecked(int row, bool checked) {
    if (row >= 0 && row < static_cast<int>(rows_.size()))
        rows_[static_cast<std::size_t>(row)].opens = checked;
}

void GroupMemberRows::checkAll(bool checked) {
    for (GroupMember& row : rows_) row.opens = checked;
}

UrlInGroupModel GroupMemberRows::editorForSelected(int defaultFlags) const {
    // Without a selection the dialog starts empty, opening with the group and with flags -1.
    if (selected_ < 0) return UrlInGroupModel("", "", true, -1, false, defaultFlags);
    const GroupMember& row = rows_[static_cast<std::size_t>(selected_)];
    return UrlInGroupModel(row.name, row.url, row.opens, row.download, false, defaultFlags);
}

GroupMember GroupMemberRows::rowOf(const UrlInGroupModel& answer) const {
    std::string name = trimmed(answer.name);
    if (name.empty()) {
        // "blank1", "blank2", ...: the first that no row carries, whatever its case.
        for (int n = 1;; ++n) {
            std::string candidate = "blank" + std::to_string(n);
            const bool taken = std::any_of(rows_.begin(), rows_.end(), [&](const GroupMember& row) {
                return lowerAscii(row.name) == candidate;
            });
            if (!taken) {
                name = std::move(candidate);
                break;
            }
        }
    }
    // The address less its leading white space; its end stays as typed.
    const std::size_t begin = answer.url.find_first_not_of(kWhitespace);
    // An address of only white space becomes empty.
    std::string url = begin == std::string::npos ? std::string() : answer.url.substr(begin);
    return {std::move(name), std::move(url), answer.opens, answer.flags()};
}

bool GroupMemberRows::applyEdit(const UrlInGroupModel& answer) {
    if (selected_ < 0) return false;
    rows_[static_cast<std::size_t>(selected_)] = rowOf(answer);
    return true;
}

void GroupMemberRows::insert(const UrlInGroupModel& answer) {
    // With rows a, b, c and b selected, the new row goes to index 2 and is selected; with no
    // selection it goes last.
    const int at = selected_ >= 0 ? selected_ + 1 : static_cast<int>(rows_.size());
    rows_.insert(rows_.begin() + at, rowOf(answer));
    selected_ = at;
}

void GroupMemberRows::removeSelected() {
    if (selected_ < 0) return;
    rows_.erase(rows_.begin() + selected_);
    // Removing the last of three rows, at index 2, selects index 1; removing the only row passes
    // -1 and clears the selection.
    select(std::min(selected_, static_cast<int>(rows_.size()) - 1));
}

void GroupMemberRows::moveSelected(int step) {
    const int to = selected_ + step;
    // Without a selection, or when the step would leave the list, nothing moves.
    if (selected_ < 0 || to < 0 || to >= static_cast<int>(rows_.size())) return;
    std::swap(rows_[static_cast<std::size_t>(selected_)], rows_[static_cast<std::size_t>(to)]);
    selected_ = to;
}

void GroupMemberRows::clear() {
    rows_.clear();
    selected_ = -1;
}

}  // namespace velvane
