#pragma once
#include <vector>

#include "windows/GroupMember.h"

namespace velvane {

class UrlInGroupModel;

// The member list of the Select URL and Set Groups dialogs: rows with a check mark (opens with
// the group) and flags, one selected row, editing through the URL in Group dialog and moving by
// the spin control.
class GroupMemberRows {
  public:
    GroupMemberRows() = default;
    explicit GroupMemberRows(std::vector<GroupMember> rows) : rows_(std::move(rows)) {}

    const std::vector<GroupMember>& rows() const { return rows_; }
    int selected() const { return selected_; }
    void select(int row);
    void setChecked(int row, bool checked);
    void checkAll(bool checked);

    // The URL in Group dialog for the selected row (name not required).
    UrlInGroupModel editorForSelected(int defaultFlags) const;
    // The dialog's answer becomes the selected row. False without a selection.
    bool applyEdit(const UrlInGroupModel& answer);
    // The dialog's answer as a new row after the selected one (or at the end), then selected.
    void insert(const UrlInGroupModel& answer);
    // Removes the selected row; the row now at its place is selected.
    void removeSelected();
    // The selected row one place up or down; nothing at the ends.
    void moveSelected(int step);

    void clear();

  private:
    GroupMember rowOf(const UrlInGroupModel& answer) const;

    std::vector<GroupMember> rows_;
    int selected_ = -1;
};

}  // namespace velvane
