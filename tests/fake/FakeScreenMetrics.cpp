/*
 * Lets a test replace the screen and its work area together.
 */
#include "fake/FakeScreenMetrics.h"

namespace velvane {

void FakeScreenMetrics::set(Rect screen, Rect workArea) {
    screen_ = screen;
    workArea_ = workArea;
}

}  // namespace velvane
