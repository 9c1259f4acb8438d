#pragma once
#include <gtkmm.h>

#include <functional>

namespace velvane {

class CMainFrame;

// The monitor window on screen: a 32 x 32 undecorated window kept above the others, with the
// program icon and the load percentage. The left button moves it (and brings the main frame
// up), the right button opens the tray menu, a double click hides or shows the main frame, and
// dropped files open as on the main frame.
class MonitorWindowView {
  public:
    MonitorWindowView();
    void attach(CMainFrame& frame, std::function<void()> popupTrayMenu);
    Gtk::Window& window() { return window_; }
    Gtk::Label& label() { return label_; }

  private:
    bool onButtonPress(GdkEventButton* event);

    CMainFrame* frame_ = nullptr;
    std::function<void()> popupTrayMenu_;
    Gtk::Window window_{Gtk::WINDOW_TOPLEVEL};
    Gtk::Overlay overlay_;
    Gtk::EventBox events_;
    Gtk::Image icon_;
    Gtk::Label label_;
};

}  // namespace velvane
