/*
 * Keeps one option-page list as shown, with a selection that is -1 or a valid row. Insert, Delete
 * and Edit change the items, and entries() turns them into stored form through
 * FilterEntry::normalise.
 */
#include "filters/FilterListEditor.h"

#include "filters/FilterEntry.h"

namespace velvane {

FilterListEditor::FilterListEditor(std::vector<std::string> items) : items_(std::move(items)) {}

void FilterListEditor::select(int row) {
    selected_ = row >= 0 && row < static_cast<int>(items_.size()) ? row : -1;
}

int FilterListEditor::insert() {
    items_.emplace_back(kNewItem);
    selected_ = static_cast<int>(items_.size()) - 1;
    return selected_;
}

void FilterListEditor::removeSelected() {
    if (selected_ < 0) return;
    items_.erase(items_.begin() + selected_);
    // Example: with three items, removing row 2 leaves size 2, so row 1 is selected. Removing the
    // only item selects -1.
    select(selected_ < static_cast<int>(items_.size()) ? selected_ : selected_ - 1);
}

void FilterListEditor::edit(int row, std::string text) {
    if (row < 0 || row >= static_cast<int>(items_.size())) return;
    items_[static_cast<std::size_t>(row)] = std::move(text);
}

std::vector<std::string> FilterListEditor::entries() const {
    std::vector<std::string> entries;
    for (const std::string& item : items_) {
        // Only spaces and tabs count as blank here.
        if (item.find_first_not_of(" \t") == std::string::npos) continue;
        entries.push_back(FilterEntry::normalise(item));
    }
    return entries;
}

}  // namespace velvane
