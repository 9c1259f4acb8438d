#pragma once
#include <gtkmm.h>

#include <vector>

namespace velvane {

// The thin line that follows the pointer over the pages while a gesture is drawn. It lies over
// the page area, takes no input, and is drawn by the program, so every page shows it alike.
class GestureTrail : public Gtk::DrawingArea {
  public:
    GestureTrail();

    // Starts a trail at a point of the widget's (a page view's) coordinates.
    void start(Gtk::Widget& page, int x, int y);
    void extend(int x, int y);
    void finish();
    bool drawing() const { return page_ != nullptr; }

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

  private:
    struct Point {
        double x;
        double y;
    };
    Gtk::Widget* page_ = nullptr;
    std::vector<Point> points_;
};

}  // namespace velvane
