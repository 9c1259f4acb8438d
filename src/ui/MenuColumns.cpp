/*
 * Decides where a menu too tall for the screen breaks into columns: fromScreen turns screen
 * metrics into an item height and a usable height, menuColumnStarts turns those into start
 * positions, and splitMenuIntoColumns writes them into the items' columnBreak flags.
 */
#include "ui/MenuColumns.h"

#include <algorithm>

#include "platform/ScreenMetrics.h"

namespace velvane {
namespace {
// Room left for the title bars of the windows around a menu, in title bars.
constexpr int kTitleBarsKept = 4;
constexpr int kTitleBarHeight = 30;
constexpr int kMinItemHeight = 20;
}  // namespace

MenuColumnMetrics MenuColumnMetrics::fromScreen(const IScreenMetrics& screen) {
    MenuColumnMetrics metrics;
    // A menu line height of 14 plus 4 padding gives 18, which the minimum raises to 20.
    metrics.itemHeight = std::max(kMinItemHeight, screen.menuLineHeight() + 4);
    metrics.availableHeight = screen.screen().height - kTitleBarsKept * kTitleBarHeight;
    return metrics;
}

std::vector<std::size_t> menuColumnStarts(std::size_t itemCount, int leadCount,
                                          const MenuColumnMetrics& metrics) {
    std::vector<std::size_t> starts;
    const long long h = std::max(metrics.itemHeight, 1);
    const long long available = metrics.availableHeight;
    const long long total = static_cast<long long>(leadCount) + static_cast<long long>(itemCount);
    if (h * total <= available) return starts;
    // A screen too small for even one item still gets one item per column.
    const long long perColumn = std::max<long long>(available / h, 1);
    // The first column shares its room with the lead items: with perColumn 10 and leadCount 2 the
    // second column starts at item 9, and later ones follow every 11 items.
    long long start = perColumn + 1 - leadCount;
    if (start < 1) start = 1;
    while (start < static_cast<long long>(itemCount)) {
        starts.push_back(static_cast<std::size_t>(start));
        if (h * (total - start) <= available) break;
        start += perColumn + 1;
    }
    return starts;
}

void splitMenuIntoColumns(std::vector<MenuItem>& items, int leadCount,
                          const MenuColumnMetrics& metrics) {
    // Clearing first means a second split leaves no breaks from an earlier one.
    for (MenuItem& item : items) item.columnBreak = false;
    for (std::size_t start : menuColumnStarts(items.size(), leadCount, metrics))
        items[start].columnBreak = true;
}

}  // namespace velvane
