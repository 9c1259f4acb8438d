/*
 * Holds an editable copy of an AliasTable's pairs as rows plus one selected index that Edit and
 * Delete act on; the table changes only when apply writes the rows back. Rows start in the map's
 * order, sorted by alias.
 */
#include "navigation/AliasListModel.h"

#include <algorithm>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "navigation/AliasTable.h"
#include "navigation/InputAliasModel.h"
#include "text/TextFunctions.h"

namespace velvane {

AliasListModel::AliasListModel(const AliasTable& table) {
    for (const auto& [alias, address] : table.entries()) rows_.push_back({alias, address});
}

void AliasListModel::select(int row) {
    // Any index outside the rows, -1 included, clears the selection.
    selected_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
}

bool AliasListModel::insert(const std::string& alias, const std::string& address) {
    if (!InputAliasModel::acceptable(alias, address)) return false;
    // Only trailing blanks go here; leading ones of the alias go in apply. The new row becomes
    // selected.
    rows_.push_back({trimmedEnd(alias), trimmedEnd(address)});
    selected_ = static_cast<int>(rows_.size()) - 1;
    return true;
}

bool AliasListModel::editSelected(const std::string& alias, const std::string& address) {
    if (selected_ < 0 || !InputAliasModel::acceptable(alias, address)) return false;
    rows_[static_cast<std::size_t>(selected_)] = {trimmedEnd(alias), trimmedEnd(address)};
    return true;
}

void AliasListModel::removeSelected() {
    if (selected_ < 0) return;
    rows_.erase(rows_.begin() + selected_);
    // With three rows and the last selected, the selection moves to index 1; removing the only row
    // gives min(0, -1) = -1.
    select(std::min(selected_, static_cast<int>(rows_.size()) - 1));
}

void AliasListModel::apply(AliasTable& table) const {
    table.clear();
    // set replaces an equal alias, so of rows whose aliases match after trimming the last one
    // wins.
    for (const Row& row : rows_) table.set(trimmed(row.alias), row.address);
}

TranslatableDialog AliasListModel::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{kSection,
                              "Set URL Alias",
                              {{kInsertId, Kind::Button, "&Insert", {}, -1},
                               {kDeleteId, Kind::Button, "&Delete", {}, -1},
                               {kEditId, Kind::Button, "&Edit", {}, -1},
                               {1, Kind::Button, "&OK", {}, -1},
                               {2, Kind::Button, "&Cancel", {}, -1}}};
    // Controls 1 and 2 are OK and Cancel; their captions are translated in place before returning.
    DialogTranslator(language).translate(dialog);
    return dialog;
}

std::vector<std::string> AliasListModel::columnTitles(const Language& language) const {
    return {language.string(ids::ColumnAlias), language.string(ids::ColumnUrl)};
}

}  // namespace velvane
