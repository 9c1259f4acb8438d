#pragma once
#include <gtkmm.h>

namespace velvane {

class SaveAsGroupModel;
class SetGroupsModel;
class UrlInGroupModel;

// The group dialogs ("URL in Group", "Select URL", "Set Groups"): views over their models.
class GroupDialogs {
  public:
    // Modal; true on OK.
    static bool runUrlInGroup(Gtk::Window* parent, UrlInGroupModel& model);
    static bool runSaveAsGroup(Gtk::Window* parent, SaveAsGroupModel& model);
    static bool runSetGroups(Gtk::Window* parent, SetGroupsModel& model);
};

}  // namespace velvane
