#pragma once
#include <gtkmm.h>

namespace velvane {

class AddFavoriteModel;
struct AddUrlHereModel;

// The favourite dialogs: views over their models. Modal; true on OK.
class FavoriteDialogs {
  public:
    // Name, folder tree of the favorites folder (folders load as they are expanded) and a
    // button for a new folder below the selected one.
    static bool addFavorite(Gtk::Window* parent, AddFavoriteModel& model);
    // "Add to Favorite": name, address, the folder and the download control.
    static bool addUrlHere(Gtk::Window* parent, AddUrlHereModel& model);
};

}  // namespace velvane
