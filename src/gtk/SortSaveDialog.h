#pragma once
#include <gtkmm.h>

#include "pagedata/SortSaveFolders.h"
#include "platform/PlatformServices.h"

namespace velvane {

// The "Auto Sort Save" dialog: the file name, the folder list of the Auto Sort Save Path and its
// New, Rename, Open, Sort By Date and Auto Save buttons.
class SortSaveDialog : public ISortSaveDialog {
  public:
    SortSaveDialog(Gtk::Window* owner, PlatformServices& platform);
    std::optional<SortSaveAnswer> ask(const SortSaveQuestion& question, SortSaveFolders& folders,
                                      bool& showDialogSwitch) override;

  private:
    Gtk::Window* owner_;
    PlatformServices& platform_;
};

}  // namespace velvane
