#pragma once
#include <cstddef>
#include <vector>

#include "ui/MenuItem.h"

namespace velvane {

class IScreenMetrics;

// What decides how many items fit in one column of a menu.
struct MenuColumnMetrics {
    int itemHeight = 20;      // one line of the menu font plus its padding, at least 20
    int availableHeight = 0;  // the screen height less room for a few title bars

    static MenuColumnMetrics fromScreen(const IScreenMetrics& screen);
};

// Positions (in items) at which a new column starts, for a menu of itemCount items preceded by
// leadCount items that are not part of the split (a drop-down's button, a favorites menu's fixed
// entries). Empty when everything fits.
std::vector<std::size_t> menuColumnStarts(std::size_t itemCount, int leadCount,
                                          const MenuColumnMetrics& metrics);

// Marks the first item of every new column.
void splitMenuIntoColumns(std::vector<MenuItem>& items, int leadCount,
                          const MenuColumnMetrics& metrics);

}  // namespace velvane
