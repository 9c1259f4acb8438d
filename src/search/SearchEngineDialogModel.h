#pragma once
#include <string>
#include <vector>

#include "app/language/DialogTranslator.h"
#include "search/SearchEngineList.h"

namespace velvane {

// The Set Search Engine dialog's behaviour on a copy of the engine list: rows with check marks,
// the three fields, and Insert, Update, Delete, Clean and moving a row.
class SearchEngineDialogModel {
  public:
    static constexpr const char* kSection = "DialogSearch";
    enum ControlId {
        kNameColumnId = 1000,
        kPathColumnId,
        kIconColumnId,
        kNameLabelId,
        kPathLabelId,
        kIconLabelId,
        kInsertId,
        kUpdateId,
        kDeleteId,
        kCleanId,
        kNoteId,
    };
    // The dialog's texts, translated.
    TranslatableDialog dialog(const Language& language) const;

    struct Fields {
        std::string name;
        std::string path;
        std::string icon;
    };

    explicit SearchEngineDialogModel(SearchEngineList list);

    const std::vector<SearchEngine>& rows() const { return rows_; }
    void setChecked(int row, bool checked);
    // The selected row, -1 when none; selecting copies its texts into the fields.
    int selected() const { return selected_; }
    void select(int row);

    Fields fields;

    // Each returns 0, or the id of the message that explains why nothing changed.
    int insert();
    int update();
    void remove();
    void clean() { fields = {}; }
    // Moves the selected row one up (-1) or down (+1).
    void move(int step);
    // OK: the selected row is updated first; then the rows are the engine list.
    int accept();
    SearchEngineList result() const;

  private:
    // The "%s"/"%u" rule and the name rules shared by Insert and Update.
    int check(const std::string& name, const std::string& path) const;

    std::vector<SearchEngine> rows_;
    int selected_ = -1;
};

}  // namespace velvane
