#pragma once

namespace velvane {

// Keeps the program alive when the X server reports an error about a window that is already
// gone (a window destroyed underneath a pending request): such errors are logged and ignored.
// Every other error still goes to the toolkit's own handler.
class XErrorTrap {
  public:
    // Installs the handler once, in front of the toolkit's; does nothing off X11.
    static void install();
    // How many errors were ignored since the start.
    static int ignoredCount();
};

}  // namespace velvane
