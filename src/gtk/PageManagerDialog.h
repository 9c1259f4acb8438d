#pragma once
#include <gtkmm.h>

#include <string>

#include "windows/PageManagerModel.h"

namespace velvane {

// The "Page Manager" dialog: four tabs over one checked list, the buttons at the right and the
// tab icons of the skin beside the titles. A thin view over PageManagerModel.
class PageManagerDialog : public IPageManagerView {
  public:
    PageManagerDialog(Gtk::Window* parent, std::string skinFolder, std::string skinName);
    void run(PageManagerModel& model) override;

  private:
    Gtk::Window* parent_;
    std::string skinFolder_;
    std::string skinName_;
};

}  // namespace velvane
