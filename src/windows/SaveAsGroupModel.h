#pragma once
#include <string>
#include <vector>

#include "app/language/DialogTranslator.h"
#include "platform/Clock.h"
#include "windows/GroupList.h"
#include "windows/GroupMemberRows.h"

namespace velvane {

class IDialogs;
class Language;

// The "Select URL" dialog of Save Windows As Group without a toolkit: the open pages as checked
// rows, and a group name (a time stamp at first, or an existing group's name) to save the checked
// rows under. Saving under an existing name appends to that group.
class SaveAsGroupModel {
  public:
    static constexpr const char* kSection = "DialogGroupSelect";
    static constexpr int kNameLabelId = 1000;
    static constexpr int kGetTimeId = 1001;
    static constexpr int kSelectAllId = 1002;
    static constexpr int kSelectNoneId = 1003;
    static constexpr int kEditId = 1004;
    static constexpr int kNameColumnWidth = 150;

    // pages: title and address of each open page in tab order; every row starts checked.
    SaveAsGroupModel(std::vector<GroupMember> pages, GroupList groups, IDialogs& dialogs,
                     const LocalTime& now);

    GroupMemberRows rows;
    // The group name as typed.
    std::string groupName;
    const std::vector<std::string>& groupNames() const { return groupNames_; }

    // "Get &Time": a fresh time stamp as the name.
    void useTime(const LocalTime& now);
    // "03_05-09.07.02" for 5 March, 09:07:02.
    static std::string timeStamp(const LocalTime& now);

    // OK: saves the checked rows under the name, or shows why it cannot and answers false (the
    // dialog then stays open).
    bool accept() const;

    TranslatableDialog dialog(const Language& language) const;
    std::vector<std::string> columnTitles(const Language& language) const;

  private:
    GroupList groups_;
    IDialogs& dialogs_;
    std::vector<std::string> groupNames_;
};

}  // namespace velvane
