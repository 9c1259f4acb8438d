#pragma once

namespace velvane {

// Private messages of the main frame, as its peers and timers name them.
namespace FrameMessage {
inline constexpr int OpenRequest = 0x1400;
inline constexpr int RelayoutTabs = 0x1402;
inline constexpr int RefreshTabTips = 0x1403;
inline constexpr int DeferredActivate = 0x1405;
inline constexpr int DelayedInit = 0x1406;
inline constexpr int ActivateSelectedTab = 0x1407;
inline constexpr int TrayNotify = 0x0403;
}  // namespace FrameMessage

// Timers of the main frame.
namespace FrameTimer {
inline constexpr int Status = 1530;  // every 750 ms
inline constexpr int StatusPeriodMs = 750;
inline constexpr int Gesture = 99;  // every 250 ms
inline constexpr int GesturePeriodMs = 250;
inline constexpr int OpenQueue = 1000;
}  // namespace FrameTimer

}  // namespace velvane
