/*
 * Keeps the pointer's path during a gesture and draws it as a round-capped blue line over the
 * pages. start binds the trail to a page widget and begins a fresh path. extend converts each page
 * point into the trail's own coordinates and asks for a redraw. finish unbinds, clears and hides
 * it.
 */
#include "gtk/GestureTrail.h"

namespace velvane {

GestureTrail::GestureTrail() {
    set_name("gesture-trail");
    // Keeps a parent's show_all from revealing the trail; it appears only when start calls show.
    set_no_show_all(true);
    set_can_focus(false);
}

void GestureTrail::start(Gtk::Widget& page, int x, int y) {
    page_ = &page;
    points_.clear();
    extend(x, y);
    show();
}

void GestureTrail::extend(int x, int y) {
    // Points that arrive before start or after finish are ignored.
    if (!page_) return;
    int atX = 0;
    int atY = 0;
    // From the page view's coordinates to the trail's own.
    if (!page_->translate_coordinates(*this, x, y, atX, atY)) return;
    points_.push_back({static_cast<double>(atX), static_cast<double>(atY)});
    queue_draw();
}

void GestureTrail::finish() {
    page_ = nullptr;
    points_.clear();
    hide();
}

bool GestureTrail::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    // A single point has no segment to stroke.
    if (points_.size() < 2) return true;
    cr->set_source_rgba(0.1, 0.45, 0.95, 0.8);
    cr->set_line_width(3.0);
    cr->set_line_cap(Cairo::LINE_CAP_ROUND);
    cr->set_line_join(Cairo::LINE_JOIN_ROUND);
    cr->move_to(points_.front().x, points_.front().y);
    for (std::size_t i = 1; i < points_.size(); ++i) cr->line_to(points_[i].x, points_[i].y);
    cr->stroke();
    return true;
}

}  // namespace velvane
