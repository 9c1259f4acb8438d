/*
 * Keeps the icon's shown state, tip and handlers, and runs a press handler only while the icon is
 * shown and a handler is set.
 */
#include "fake/FakeTrayIcon.h"

namespace velvane {

void FakeTrayIcon::show(const std::string& tip) {
    shown_ = true;
    tip_ = tip;
    // Counts every show, including repeats while already shown.
    ++showCount_;
}

void FakeTrayIcon::setHandlers(std::function<void()> leftPress, std::function<void()> rightPress) {
    leftPress_ = std::move(leftPress);
    rightPress_ = std::move(rightPress);
}

bool FakeTrayIcon::pressLeft() {
    return press(leftPress_);
}

bool FakeTrayIcon::pressRight() {
    return press(rightPress_);
}

bool FakeTrayIcon::press(const std::function<void()>& handler) {
    if (!shown_ || !handler) return false;
    // A copy: the handler may replace the handlers.
    const std::function<void()> run = handler;
    run();
    return true;
}

}  // namespace velvane
