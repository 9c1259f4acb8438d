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
    // Longest caption in bytes before it is cut (the menus' caption setting, built in here).
    static constexpr int kDefaultCaptionBytes = 50;

    static std::vector<MenuItem> items(const CTabBar& tabs,
                                       int captionBytes = kDefaultCaptionBytes);
    // Replaces everything after the fixed items of the menu's window list with items().
    // False when the menu has no window list.
    static bool refresh(std::vector<MenuItem>& menu, const CTabBar& tabs,
                        int captionBytes = kDefaultCaptionBytes);

    // A caption longer than maxBytes is cut (never inside a UTF-8 sequence) and gets "...".
    static std::string cutCaption(const std::string& text, int maxBytes);
};

}  // namespace velvane
