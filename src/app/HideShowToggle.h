#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/PlatformServices.h"

namespace velvane {

class CChildFrame;

// The main frame's hide/show toggle (hot key, tray icon, menu command, a second start), with the
// protect password of the active page window guarding every way back to the screen.
class HideShowToggle {
  public:
    // pageOpen tells whether a page window (with that serial) is still open.
    HideShowToggle(PlatformServices& platform, std::function<CChildFrame*()> activePage,
                   std::function<bool()> monitorVisible,
                   std::function<bool(const CChildFrame*, std::uint64_t serial)> pageOpen);

    void toggle();
    // Hiding is allowed only when there is a way back: a hot key, the tray icon or the monitor.
    bool hideAllowed() const;
    void hide();
    // Restoring a minimised frame: asks the protect password first when the active page has one.
    // False when the password was wrong or not given (the frame then stays minimised).
    bool restoreMinimized();
    // The frame leaves the screen (minimised or hidden): a protected active page hides its
    // content now, so whatever brings the frame back shows nothing of it before the password.
    void conceal();

  private:
    // True when no protected page is active or its password was given.
    bool passwordGiven();
    // Shows the frame after the password check; the window system's restore event that follows
    // is not asked again.
    void showChecked();
    void reveal();

    PlatformServices& platform_;
    std::function<CChildFrame*()> activePage_;
    std::function<bool()> monitorVisible_;
    std::function<bool(const CChildFrame*, std::uint64_t)> pageOpen_;
    CChildFrame* concealed_ = nullptr;
    std::uint64_t concealedSerial_ = 0;
    std::int64_t checkedUntilMicros_ = 0;
};

}  // namespace velvane
