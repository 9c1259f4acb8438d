#pragma once
#include <string>
#include <vector>

#include "app/language/DialogTranslator.h"
#include "windows/GroupList.h"
#include "windows/GroupMemberRows.h"

namespace velvane {

class IDialogs;
class Language;
struct AppSettings;

// The "Set Groups" dialog without a toolkit. Group rows act on their files at once (insert,
// rename, delete, members dropped on another group, members saved when the selection moves to
// another group); OK saves the current group's members and hands back the start group and the
// two switches, which Cancel drops together with the unsaved member changes.
class SetGroupsModel {
  public:
    static constexpr const char* kSection = "DialogGroup";
    static constexpr int kGroupsLabelId = 1000;
    static constexpr int kMembersLabelId = 1001;
    static constexpr int kInsertGroupId = 1002;
    static constexpr int kDeleteGroupId = 1003;
    static constexpr int kInsertMemberId = 1004;
    static constexpr int kDeleteMemberId = 1005;
    static constexpr int kEditMemberId = 1006;
    static constexpr int kShowMemberId = 1007;
    static constexpr int kCloseAllId = 1008;
    static constexpr int kNoteId = 1009;
    static constexpr int kNameColumnWidth = 100;

    SetGroupsModel(GroupList groups, const AppSettings& settings, IDialogs& dialogs);

    // ---- groups
    const std::vector<std::string>& groups() const { return groups_; }
    int selectedGroup() const { return selectedGroup_; }
    // Saves the members of the current group, then loads those of the group selected (-1: none).
    void selectGroup(int index);
    const std::string& startGroup() const { return startGroup_; }
    // The check box of a group row: checking makes it the start group, unchecking the start
    // group leaves none.
    void setStartGroup(int index, bool checked);
    bool isStartGroup(int index) const;
    // "Insert": a new group "New Group" (or "New Group (n)") with an empty file, appended and
    // selected; the view then starts renaming it. Returns its row.
    int insertGroup();
    // End of renaming a row: the file is renamed to the trimmed text; false, leaving the row as
    // it was, when the file system refuses.
    bool renameGroup(int index, const std::string& text);
    // "Delete": asks, then deletes the selected group's file and selects the row now at its place.
    void deleteSelectedGroup();

    // ---- members of the current group
    GroupMemberRows members;
    // The download control a member without flags of its own shows (DefaultProperty).
    int defaultFlags() const { return defaultFlags_; }
    bool hasCurrentGroup() const { return !current_.empty(); }
    // Drops member row onto group row: the member is added to that group's file; without copy it
    // leaves the current group. False when nothing happened (same group, or the write failed).
    bool dropMember(int memberRow, int groupIndex, bool copy);

    // ---- switches
    bool showMember = true;
    bool closeAllBefore = false;

    // OK: the current group's members are saved and the settings take the dialog's values.
    void accept(AppSettings& settings);

    TranslatableDialog dialog(const Language& language) const;
    std::vector<std::string> memberColumnTitles(const Language& language) const;

  private:
    void saveCurrent();
    void load(int index);

    GroupList list_;
    IDialogs& dialogs_;
    int defaultFlags_ = 0;
    std::vector<std::string> groups_;
    int selectedGroup_ = -1;
    std::string startGroup_;
    // The group the member list belongs to, and its members as loaded.
    std::string current_;
    std::vector<GroupMember> loaded_;
};

}  // namespace velvane
