/*
 * Edits the two lists behind the typed-entries page: removal and in-place editing mark a list as
 * changed and report which row should be current next. The page itself only builds its translated
 * control texts.
 */
#include "search/TypedEntriesPage.h"

#include <algorithm>

#include "app/language/Language.h"
#include "text/TextFunctions.h"

namespace velvane {

int TypedEntryList::removeRows(std::vector<int> rows) {
    // Sorting and removing duplicates means each row is erased once, and erasing from the highest
    // index down keeps the lower indexes valid.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int first = -1;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (*row < 0 || *row >= static_cast<int>(entries_.size())) continue;
        entries_.erase(entries_.begin() + *row);
        changed_ = true;
        // Because erasing runs downwards, first ends as the lowest row actually removed.
        first = *row;
    }
    // The result is -1 when the list is now empty or when no given row was in range.
    if (entries_.empty() || first < 0) return entries_.empty() ? -1 : first;
    // For entries a,b,c,d,e with rows {3,1,3}: rows 3 and then 1 are erased, first is 1 and three
    // entries remain, so row 1 is next. Removing row 4 alone gives min(4, 3) = 3.
    return std::min(first, static_cast<int>(entries_.size()) - 1);
}

int TypedEntryList::removeRow(int row) {
    return removeRows({row});
}

void TypedEntryList::removeAll() {
    if (!entries_.empty()) changed_ = true;
    entries_.clear();
}

bool TypedEntryList::edit(int row, const std::string& text) {
    if (row < 0 || row >= static_cast<int>(entries_.size())) return false;
    std::string clean = trimmed(text);
    if (clean.size() > TypedEntriesPage::kMaxEntryLength) {
        // Never end inside a UTF-8 sequence.
        std::size_t cut = TypedEntriesPage::kMaxEntryLength;
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80) --cut;
        clean.resize(cut);
    }
    if (clean.empty()) {
        // An entry trimmed to nothing is removed, which counts as a change.
        removeRow(row);
        return true;
    }
    // Re-entering the same text leaves changed_ as it was and reports no change.
    if (clean == entries_[row]) return false;
    entries_[row] = clean;
    changed_ = true;
    return true;
}

TranslatableDialog TypedEntriesPage::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{kSection,
                              "Typed Address and Keyword",
                              {{kAddressGroup, Kind::Group, "Delete Typed Address", {}, -1},
                               {kKeywordGroup, Kind::Group, "Delete Typed Search Keyword", {}, -1},
                               {kDeleteSelected, Kind::Button, "Delete Selected", {}, -1},
                               {kDeleteCurrent, Kind::Button, "Delete Current", {}, -1},
                               {kDeleteAll, Kind::Button, "Delete All", {}, -1},
                               {kEdit, Kind::Button, "Edit", {}, -1}}};
    if (language.enabled()) DialogTranslator(language).translate(dialog);
    return dialog;
}

}  // namespace velvane
