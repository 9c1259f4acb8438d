/*
 * Keeps the engine's latest report for the pointer's place and copies it into each press, so
 * linkAt can answer for a press point after the pointer moved on; a report that arrives before any
 * further movement also updates the last press.
 */
#include "engine/PointerLinks.h"

namespace velvane {

void PointerLinks::pointerMoved(int x, int y) {
    // A repeated position is not movement, so a report still due for the last press keeps reaching
    // it.
    if (x == pointerX_ && y == pointerY_) return;
    pointerX_ = x;
    pointerY_ = y;
    movedSincePress_ = true;
}

void PointerLinks::targetReported(const std::string& link, bool editable) {
    link_ = link;
    editable_ = editable;
    // Late news of the place the pointer still rests on is news of the last press too.
    if (!movedSincePress_ && !presses_.empty()) {
        presses_.back().link = link;
        presses_.back().editable = editable;
    }
}

void PointerLinks::pressed(int x, int y) {
    pointerMoved(x, y);
    movedSincePress_ = false;
    presses_.push_back(Press{x, y, link_, editable_});
    if (presses_.size() > kPressesKept) presses_.pop_front();
}

std::string PointerLinks::linkAt(int x, int y) const {
    for (auto press = presses_.rbegin(); press != presses_.rend(); ++press) {
        if (press->x == x && press->y == y) return press->link;
    }
    if (x == pointerX_ && y == pointerY_) return link_;
    return {};
}

void PointerLinks::clear() {
    presses_.clear();
    link_.clear();
    editable_ = false;
}

}  // namespace velvane
