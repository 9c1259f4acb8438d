#pragma once
#include <string>
#include <vector>

#include "app/language/DialogTranslator.h"

namespace velvane {

class AliasTable;
class Language;

// The "Set URL Alias" dialog without a toolkit: a two-column list of aliases with Insert, Edit
// and Delete; OK rebuilds the table from the list.
class AliasListModel {
  public:
    static constexpr const char* kSection = "DialogAlias";
    static constexpr int kListId = 1000;
    static constexpr int kInsertId = 1001;
    static constexpr int kDeleteId = 1002;
    static constexpr int kEditId = 1003;
    static constexpr int kAliasColumnWidth = 60;

    struct Row {
        std::string alias;
        std::string address;
        bool operator==(const Row&) const = default;
    };

    explicit AliasListModel(const AliasTable& table);

    const std::vector<Row>& rows() const { return rows_; }
    int selected() const { return selected_; }
    void select(int row);

    // Insert and Edit take the pair of the "Input URL Alias" dialog; they change nothing unless
    // both texts, trimmed at their end, are non-empty. True when the list changed.
    bool insert(const std::string& alias, const std::string& address);
    bool editSelected(const std::string& alias, const std::string& address);
    // Removes the selected row and selects the row now at its place (or the new last one).
    void removeSelected();

    // OK: the table becomes the list's rows (aliases trimmed at both ends).
    void apply(AliasTable& table) const;

    TranslatableDialog dialog(const Language& language) const;
    std::vector<std::string> columnTitles(const Language& language) const;

  private:
    std::vector<Row> rows_;
    int selected_ = -1;
};

}  // namespace velvane
