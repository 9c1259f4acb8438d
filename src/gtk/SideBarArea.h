#pragma once
#include <gtkmm.h>
#include <functional>
#include <map>
#include <string>

#include "platform/FrameView.h"

namespace velvane {

// The side bar at the left of the pages: a caption with a close button over one page per panel.
// The panels' owners create their widgets and add them here.
class SideBarArea : public Gtk::Box {
  public:
    using Panel = IFrameView::SidePanel;

    SideBarArea();

    void addPanel(Panel panel, Gtk::Widget& widget, const std::string& caption);
    bool hasPanel(Panel panel) const { return panels_.count(panel) != 0; }
    void showPanel(Panel panel);

    // The close button was pressed.
    std::function<void()> closeRequested;

  private:
    Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 4};
    Gtk::Label caption_;
    Gtk::Button close_;
    Gtk::Stack stack_;
    std::map<Panel, std::string> panels_;
};

}  // namespace velvane
