/*
 * Backs the group dialog. It holds the group names from the GroupList, the members of the selected
 * group loaded from its GroupFile, and the start group and two switches copied from AppSettings.
 * load fills members and keeps a copy in loaded_. saveCurrent compares the two and rewrites the
 * file only when they differ; it runs before each group switch and in accept. current_ names the
 * group whose members are shown, so it must follow renames for saves to reach the right file.
 */
#include "windows/SetGroupsModel.h"

#include <algorithm>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "platform/Dialogs.h"
#include "text/TextFunctions.h"
#include "windows/GroupFile.h"

namespace velvane {

SetGroupsModel::SetGroupsModel(GroupList groups, const AppSettings& settings, IDialogs& dialogs)
    : list_(std::move(groups)),
      dialogs_(dialogs),
      defaultFlags_(settings.defaultProperty),
      groups_(list_.names()),
      startGroup_(settings.startGroup) {
    showMember = settings.groupMenuShowMember != 0;
    closeAllBefore = settings.closeAllBeforeNewGroup != 0;
    // With groups present the first one is shown at once; an empty list leaves selectedGroup_ at
    // -1 and nothing loaded.
    if (!groups_.empty()) load(0);
}

void SetGroupsModel::load(int index) {
    members.clear();
    loaded_.clear();
    current_.clear();
    // An index out of range, such as -1 after the last group is deleted, clears the selection and
    // leaves members empty.
    selectedGroup_ = index >= 0 && index < static_cast<int>(groups_.size()) ? index : -1;
    if (selectedGroup_ < 0) return;
    current_ = groups_[static_cast<std::size_t>(selectedGroup_)];
    loaded_ = GroupFile(list_.pathOf(current_)).listMembers();
    members = GroupMemberRows(loaded_);
}

void SetGroupsModel::saveCurrent() {
    // An unchanged list leaves its file as it is.
    if (current_.empty() || members.rows() == loaded_) return;
    // loaded_ moves only after a successful rewrite, so a failed write is tried again by the next
    // save while the group stays current.
    if (GroupFile(list_.pathOf(current_)).rewrite(members.rows())) loaded_ = members.rows();
}

void SetGroupsModel::selectGroup(int index) {
    // Reselecting the group being shown keeps its unsaved edits; a row chosen while no group is
    // current still loads.
    if (index == selectedGroup_ && hasCurrentGroup()) return;
    saveCurrent();
    load(index);
}

bool SetGroupsModel::isStartGroup(int index) const {
    return index >= 0 && index < static_cast<int>(groups_.size()) &&
           groups_[static_cast<std::size_t>(index)] == startGroup_;
}

void SetGroupsModel::setStartGroup(int index, bool checked) {
    if (index < 0 || index >= static_cast<int>(groups_.size())) return;
    if (checked) {
        startGroup_ = groups_[static_cast<std::size_t>(index)];
    } else if (isStartGroup(index)) {
        startGroup_.clear();
    }
}

int SetGroupsModel::insertGroup() {
    const std::string base = str(ids::NewGroupName);
    auto listed = [this](const std::string& name) {
        const std::string lower = lowerAscii(name);
        return std::any_of(groups_.begin(), groups_.end(),
                           [&](const std::string& each) { return lowerAscii(each) == lower; });
    };
    std::string name = base;
    // Names compare without case: with base and base (1) already listed in any case, the loop
    // settles on base (2).
    for (int n = 1; listed(name); ++n) name = base + " (" + std::to_string(n) + ")";
    groups_.push_back(name);
    // The file exists before selectGroup, which saves the previously shown group and then loads
    // this empty one.
    GroupFile(list_.pathOf(name)).create();
    selectGroup(static_cast<int>(groups_.size()) - 1);
    return selectedGroup_;
}

bool SetGroupsModel::renameGroup(int index, const std::string& text) {
    if (index < 0 || index >= static_cast<int>(groups_.size())) return false;
    std::string& row = groups_[static_cast<std::size_t>(index)];
    const std::string name = trimmed(text);
    // list_.rename decides whether the name is taken; on refusal groups_, startGroup_ and current_
    // stay as they were.
    if (!list_.rename(row, name)) return false;
    if (startGroup_ == row) startGroup_ = name;
    // current_ follows the rename so the next saveCurrent writes to the renamed file.
    if (current_ == row) current_ = name;
    row = name;
    return true;
}

void SetGroupsModel::deleteSelectedGroup() {
    const int index = selectedGroup_;
    if (index < 0) return;
    if (messageBox(dialogs_, ids::AskDeleteGroup, MessageBox::YesNo | MessageBox::IconQuestion) !=
        MessageBox::IdYes)
        return;
    const std::string name = groups_[static_cast<std::size_t>(index)];
    // A file the system keeps leaves the list as it was.
    if (!list_.remove(name)) return;
    groups_.erase(groups_.begin() + index);
    // The deleted group's members went with its file: nothing is saved.
    if (startGroup_ == name) startGroup_.clear();
    // Selects the row that moved into the deleted one's place, or the new last row; with no groups
    // left, -1 clears the selection.
    load(std::min(index, static_cast<int>(groups_.size()) - 1));
}

bool SetGroupsModel::dropMember(int memberRow, int groupIndex, bool copy) {
    if (memberRow < 0 || memberRow >= static_cast<int>(members.rows().size())) return false;
    if (groupIndex < 0 || groupIndex >= static_cast<int>(groups_.size()) ||
        groupIndex == selectedGroup_)
        return false;
    const GroupMember member = members.rows()[static_cast<std::size_t>(memberRow)];
    const auto added =
        GroupFile(list_.pathOf(groups_[static_cast<std::size_t>(groupIndex)])).add(member);
    // A member that could not be written stays where it is, so a move never loses it.
    if (added == GroupFile::AddResult::WriteFailed) return false;
    if (!copy) {
        // The removal is made through the selection and reaches the file only when saveCurrent
        // runs.
        members.select(memberRow);
        members.removeSelected();
    }
    return true;
}

void SetGroupsModel::accept(AppSettings& settings) {
    // Member changes are written before the settings take the dialog's values.
    saveCurrent();
    settings.startGroup = startGroup_;
    settings.groupMenuShowMember = showMember ? 1 : 0;
    settings.closeAllBeforeNewGroup = closeAllBefore ? 1 : 0;
}

TranslatableDialog SetGroupsModel::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{
        kSection,
        "Set Groups",
        {{kGroupsLabelId, Kind::Static, "Existing Groups:", {}, -1},
         {kMembersLabelId, Kind::Static, "Group Member:", {}, -1},
         {kInsertGroupId, Kind::Button, "Insert", {}, -1},
         {kDeleteGroupId, Kind::Button, "Delete", {}, -1},
         {kInsertMemberId, Kind::Button, "Insert", {}, -1},
         {kDeleteMemberId, Kind::Button, "Delete", {}, -1},
         {kEditMemberId, Kind::Button, "Edit", {}, -1},
         {kShowMemberId, Kind::Check, "Show Member in Group Menu", {}, -1},
         {kCloseAllId, Kind::Check, "Close All Before Open New Group", {}, -1},
         {kNoteId,
          Kind::Static,
          "Note: Checked group item will be set as startup group, checked group member will be "
          "open when open group",
          {},
          -1},
         {1, Kind::Button, "&OK", {}, -1},
         {2, Kind::Button, "&Cancel", {}, -1}}};
    DialogTranslator(language).translate(dialog);
    return dialog;
}

std::vector<std::string> SetGroupsModel::memberColumnTitles(const Language& language) const {
    return {language.string(ids::ColumnName), language.string(ids::ColumnUrl)};
}

}  // namespace velvane
