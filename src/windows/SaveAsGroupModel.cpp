/*
 * Prepares the rows and name of the save-as-group dialog and, on OK, appends the checked pages to
 * a group file. The constructor checks every page and puts the current time in as the default
 * name. groupNames_ is read once from the group list, so a group saved meanwhile does not appear.
 * accept checks the name, then writes through GroupFile at the path the group list gives for that
 * name.
 */
#include "windows/SaveAsGroupModel.h"

#include <cstdio>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "platform/Dialogs.h"
#include "windows/GroupFile.h"
#include "windows/GroupList.h"

namespace velvane {

SaveAsGroupModel::SaveAsGroupModel(std::vector<GroupMember> pages, GroupList groups,
                                   IDialogs& dialogs, const LocalTime& now)
    : groups_(std::move(groups)), dialogs_(dialogs), groupNames_(groups_.names()) {
    // Whatever the caller passed, each page starts checked, with download -1.
    for (GroupMember& page : pages) {
        page.opens = true;
        page.download = -1;
    }
    rows = GroupMemberRows(std::move(pages));
    useTime(now);
}

void SaveAsGroupModel::useTime(const LocalTime& now) {
    groupName = timeStamp(now);
}

std::string SaveAsGroupModel::timeStamp(const LocalTime& now) {
    char text[64];
    // Fields are zero-padded to two digits and carry no year. Example: 12 November, 23:45:06 gives
    // "11_12-23.45.06".
    std::snprintf(text, sizeof text, "%02d_%02d-%02d.%02d.%02d", now.month, now.day, now.hour,
                  now.minute, now.second);
    return text;
}

bool SaveAsGroupModel::accept() const {
    // A name that fails either test writes nothing, and the dialog stays open.
    if (GroupList::hasForbiddenCharacter(groupName) || !GroupList::storableName(groupName)) {
        messageBox(dialogs_, ids::GroupNameForbidden, MessageBox::IconWarning);
        return false;
    }
    std::vector<GroupMember> checked;
    // Only checked rows are saved. With none checked, append still runs with an empty list.
    for (const GroupMember& row : rows.rows())
        if (row.opens) checked.push_back({row.name, row.url, true, row.download});
    if (!GroupFile(groups_.pathOf(groupName)).append(checked)) {
        // The message depends on the folder: if it exists the name is blamed, otherwise the
        // missing path is.
        messageBox(dialogs_,
                   groups_.folderExists() ? ids::GroupNameForbidden : ids::GroupPathMissing,
                   MessageBox::IconWarning);
        return false;
    }
    return true;
}

TranslatableDialog SaveAsGroupModel::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{kSection,
                              "Select URL",
                              {{kNameLabelId, Kind::Static, "Group Name:", {}, -1},
                               {kGetTimeId, Kind::Button, "Get &Time", {}, -1},
                               {kSelectAllId, Kind::Button, "Select &All", {}, -1},
                               {kSelectNoneId, Kind::Button, "Select &None", {}, -1},
                               {kEditId, Kind::Button, "&Edit", {}, -1},
                               {1, Kind::Button, "&OK", {}, -1},
                               {2, Kind::Button, "&Cancel", {}, -1}}};
    DialogTranslator(language).translate(dialog);
    return dialog;
}

std::vector<std::string> SaveAsGroupModel::columnTitles(const Language& language) const {
    return {language.string(ids::ColumnName), language.string(ids::ColumnUrl)};
}

}  // namespace velvane
