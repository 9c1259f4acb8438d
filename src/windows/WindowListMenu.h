#pragma once
#include <string>
#include <vector>

#include "ui/MenuItem.h"

namespace velvane {

class CTabBar;

// The window list of the "&Window" submenu: one item per tab in tab order, the selected tab's
// item drawn bold, rebuilt each time the submenu opens.
class WindowListMenu {
  public:
    // The fixed items the layout puts before the list ("&Cascade" to the separator after
    // "Current Visiting &Pages...").
    static constexpr std::size_t kFixedItems = 9;
    static constexpr int kMaxItems = 250;

    // One item per tab, captions cut to captionBytes.
    static std::vector<MenuItem> items(const CTabBar& tabs, int captionBytes);
    // Appends items() to the submenu holding the fixed items.
    static void append(std::vector<MenuItem>& submenu, const CTabBar& tabs, int captionBytes);
};

}  // namespace velvane
