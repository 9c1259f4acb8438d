/*
 * Edits a private copy of the engine rows for the search-engine dialog. select copies a row into
 * the public fields, insert and update validate the trimmed fields through check and write them
 * back, and remove and move rearrange rows. selected_ is the shared state: insert, update, remove
 * and move all act at it, and -1 means no selection. accept runs update, and result then copies
 * the rows into a new list, while dialog builds the translatable control texts without touching
 * the rows.
 */
#include "search/SearchEngineDialogModel.h"

#include <algorithm>
#include <utility>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

// A template passes only when it holds one of the two keyword markers that
// SearchEngineList::fillTemplate replaces.
bool holdsPlaceholder(const std::string& path) {
    return path.find("%s") != std::string::npos || path.find("%u") != std::string::npos;
}

}  // namespace

SearchEngineDialogModel::SearchEngineDialogModel(SearchEngineList list)
    : rows_(std::move(list.engines())) {}

void SearchEngineDialogModel::setChecked(int row, bool checked) {
    // Out-of-range rows are ignored, so no error can come back from a check-box click.
    if (row >= 0 && row < static_cast<int>(rows_.size())) rows_[row].checked = checked;
}

void SearchEngineDialogModel::select(int row) {
    // Any out-of-range row, -1 included, clears both the selection and the fields.
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        selected_ = -1;
        fields = {};
        return;
    }
    selected_ = row;
    fields = {rows_[row].name, rows_[row].urlTemplate, rows_[row].icon};
}

int SearchEngineDialogModel::check(const std::string& name, const std::string& path) const {
    // A separator row named -- needs no path, so it passes before the placeholder test.
    if (name == "--") return 0;
    if (!holdsPlaceholder(path)) return ids::SearchPathNeedsKeyword;
    // Order matters: an empty name with a path lacking a marker reports the path message, not the
    // name message.
    if (name.empty()) return ids::ProxyNameRequired;
    return 0;
}

int SearchEngineDialogModel::insert() {
    const std::string name = trimmed(fields.name);
    const std::string path = trimmedEnd(fields.path);
    if (const int problem = check(name, path)) return problem;
    // Separators may repeat, but any other trimmed name must not equal a stored name.
    if (name != "--" && std::any_of(rows_.begin(), rows_.end(),
                                    [&name](const SearchEngine& e) { return e.name == name; }))
        return ids::NameExists;
    // The new row goes right after the selection, or at the end when there is none: with rows 0-4
    // and row 2 selected, it lands at 3 and becomes selected.
    const int at = selected_ >= 0 ? selected_ + 1 : static_cast<int>(rows_.size());
    rows_.insert(rows_.begin() + at, SearchEngine{false, name, path, trimmed(fields.icon)});
    selected_ = at;
    // The fields are cleared after a successful insert, while update leaves them as typed.
    fields = {};
    return 0;
}

int SearchEngineDialogModel::update() {
    // With no selection, update reports success and changes nothing, so accept then returns 0 as
    // well.
    if (selected_ < 0) return 0;
    const std::string name = trimmed(fields.name);
    const std::string path = trimmedEnd(fields.path);
    // Before the shared check, an empty name or a non-separator path shorter than 2 characters
    // gets the path message. Unlike insert, update does not test names for duplicates.
    if (name.empty() || (name != "--" && path.size() < 2)) return ids::SearchPathNeedsKeyword;
    if (const int problem = check(name, path)) return problem;
    SearchEngine& row = rows_[selected_];
    row.name = name;
    row.urlTemplate = path;
    row.icon = trimmed(fields.icon);
    return 0;
}

void SearchEngineDialogModel::remove() {
    if (selected_ < 0) return;
    rows_.erase(rows_.begin() + selected_);
    // The row that moved into the erased index becomes selected and fills the fields. Removing the
    // last row selects the new last row, and removing the only row gives min(0, -1) = -1, which
    // clears the fields.
    select(std::min(selected_, static_cast<int>(rows_.size()) - 1));
}

void SearchEngineDialogModel::move(int step) {
    const int to = selected_ + step;
    // A move with no selection, or one that would leave the list, does nothing; otherwise the
    // selection follows the moved row.
    if (selected_ < 0 || to < 0 || to >= static_cast<int>(rows_.size())) return;
    std::swap(rows_[selected_], rows_[to]);
    selected_ = to;
}

int SearchEngineDialogModel::accept() {
    return update();
}

TranslatableDialog SearchEngineDialogModel::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{
        kSection,
        "Set Search Engine",
        {{kNameColumnId, Kind::Static, "Name", {}, -1},
         {kPathColumnId, Kind::Static, "Search Engine", {}, -1},
         {kIconColumnId, Kind::Static, "Icon", {}, -1},
         {kNameLabelId, Kind::Static, "Name:", {}, -1},
         {kPathLabelId, Kind::Static, "Path:", {}, -1},
         {kIconLabelId, Kind::Static, "Icon:", {}, -1},
         {kInsertId, Kind::Button, "&Insert", {}, -1},
         {kUpdateId, Kind::Button, "&Update", {}, -1},
         {kDeleteId, Kind::Button, "&Delete", {}, -1},
         {kCleanId, Kind::Button, "&Clean", {}, -1},
         {kNoteId,
          Kind::Static,
          "Note: 1. Engine path must use %s or %u to indicate the keyword.\n"
          "2. In the path, you can add multiple search path by separator \"|\"\n"
          "3. If you want to insert a separator, please set name as --",
          {},
          -1},
         {1, Kind::Button, "&OK", {}, -1},
         {2, Kind::Button, "&Cancel", {}, -1}}};
    // When the language is not enabled, the English texts above are returned as they are.
    if (language.enabled()) DialogTranslator(language).translate(dialog);
    return dialog;
}

SearchEngineList SearchEngineDialogModel::result() const {
    SearchEngineList list;
    // Rows go through add one by one, in display order, keeping their check marks.
    for (const SearchEngine& row : rows_) list.add(row);
    return list;
}

}  // namespace velvane
