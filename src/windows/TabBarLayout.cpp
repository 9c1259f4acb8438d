#include "windows/TabBarLayout.h"

#include <algorithm>

namespace velvane {
namespace {

// Flat buttons keep 3 pixels of padding on either side plus their border, and a gap between
// them; framed tabs touch each other and leave a small margin at the bar's edges.
constexpr int ButtonExtra = 8;
constexpr int ButtonGap = 3;
constexpr int FramedLeft = 2;
constexpr int FramedTop = 2;
constexpr int FramedRightReserve = 3;

bool buttons(int style) {
    return style == TabStyle::FlatButton;
}

}  // namespace

int TabBarLayout::autoTabWidth(int barWidth, int count, int style, int minWidth, int maxWidth) {
    if (count <= 0) return maxWidth;
    const int share = buttons(style) ? barWidth / count - 11 : (barWidth - 5) / count;
    // The maximum wins over the minimum when the two conflict.
    return std::min(std::max(share, minWidth), maxWidth);
}

int TabBarLayout::tabHeight() const {
    return options_.tabHeight > 0 ? options_.tabHeight : DefaultTabHeight;
}

int TabBarLayout::height() const {
    const int rowsHeight = rows_ * tabHeight();
    switch (options_.style) {
        case TabStyle::Normal:
            return rowsHeight + 5;
        case TabStyle::FlatButton:
            return rowsHeight + (rows_ > 1 ? 3 : 0);
        default:
            return rowsHeight + 4;
    }
}

int TabBarLayout::available() const {
    return buttons(options_.style) ? barWidth_ : barWidth_ - FramedLeft - FramedRightReserve;
}

void TabBarLayout::compute(int count, int barWidth, int parameter,
                           const std::function<int(int index)>& naturalWidth) {
    count = std::max(count, 0);
    barWidth_ = barWidth;
    if (options_.autoTab && (parameter != 0 || !autoWidthKnown_)) {
        autoWidth_ = autoTabWidth(barWidth, count, options_.style, options_.minTabWidth,
                                  options_.maxTabWidth);
        autoWidthKnown_ = true;
    }
    const int extra = buttons(options_.style) ? ButtonExtra : 0;
    widths_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        int width = options_.autoTab ? autoWidth_
                    : naturalWidth   ? naturalWidth(i)
                                     : options_.maxTabWidth;
        widths_[static_cast<std::size_t>(i)] = std::max(width, IconAreaWidth) + extra;
    }
    rects_.assign(static_cast<std::size_t>(count), TabRect{});
    place();
}

// Footprint of the tabs from first on, each with the gap that follows it.
int TabBarLayout::lastFirst() const {
    const int gap = buttons(options_.style) ? ButtonGap : 0;
    const int room = clipRight_ - (buttons(options_.style) ? 0 : FramedLeft);
    int used = 0;
    int first = count();
    while (first > 0) {
        const int next = used + widths_[static_cast<std::size_t>(first - 1)] + (used ? gap : 0);
        if (next > room) break;
        used = next;
        --first;
    }
    return std::min(first, std::max(count() - 1, 0));
}

void TabBarLayout::place() {
    const bool asButtons = buttons(options_.style);
    const int gap = asButtons ? ButtonGap : 0;
    const int left = asButtons ? 0 : FramedLeft;
    const int top = asButtons ? 0 : FramedTop;
    const int height = tabHeight();
    const int room = available();
    const int n = count();

    int total = 0;
    for (int i = 0; i < n; ++i) total += widths_[static_cast<std::size_t>(i)] + (i ? gap : 0);

    // A bar that has no width yet keeps everything in one row rather than one row per tab.
    const bool unknownWidth = room <= 0;
    scrolls_ = !options_.multiLine && !unknownWidth && total > room;
    clipRight_ = scrolls_ ? std::max(barWidth_ - 2 * ArrowWidth, left) : std::max(barWidth_, 0);
    first_ = scrolls_ ? std::clamp(first_, 0, lastFirst()) : 0;

    rows_ = 1;
    int x = left;
    int row = 0;
    for (int i = 0; i < n; ++i) {
        const int width = widths_[static_cast<std::size_t>(i)];
        if (i < first_) continue;  // scrolled out: keeps an empty rectangle
        const bool wrap =
            options_.multiLine && !unknownWidth && x > left && x + width > left + room;
        if (wrap) {
            ++row;
            x = left;
        }
        rects_[static_cast<std::size_t>(i)] = TabRect{x, top + row * height, width, height};
        x += width + gap;
    }
    rows_ = row + 1;
}

int TabBarLayout::hitTest(int x, int y) const {
    if (x >= clipRight_) return -1;
    // Rows go top to bottom: once a tab starts below the point, none of the rest can hold it.
    for (int i = first_; i < count(); ++i) {
        const TabRect& r = rects_[static_cast<std::size_t>(i)];
        if (r.contains(x, y)) return i;
        if (r.y > y) break;
    }
    return -1;
}

bool TabBarLayout::onIcon(int index, int x, int y) const {
    if (index < 0 || index >= count()) return false;
    const TabRect& r = rect(index);
    return r.contains(x, y) && x < r.x + IconAreaWidth;
}

TabRect TabBarLayout::arrowRect(int direction) const {
    if (!scrolls_) return {};
    const int x = clipRight_ + (direction < 0 ? 0 : ArrowWidth);
    return TabRect{x, 0, ArrowWidth, height()};
}

int TabBarLayout::arrowAt(int x, int y) const {
    if (arrowRect(-1).contains(x, y)) return -1;
    if (arrowRect(1).contains(x, y)) return 1;
    return 0;
}

bool TabBarLayout::scrollBy(int delta) {
    if (!scrolls_) return false;
    const int wanted = std::clamp(first_ + delta, 0, lastFirst());
    if (wanted == first_) return false;
    first_ = wanted;
    std::fill(rects_.begin(), rects_.end(), TabRect{});
    place();
    return true;
}

bool TabBarLayout::ensureVisible(int index) {
    if (!scrolls_ || index < 0 || index >= count()) return false;
    if (index < first_) return scrollBy(index - first_);
    int delta = 0;
    // Move the start right until the tab ends before the arrows.
    int end = rect(index).x + rect(index).width;
    const int gap = buttons(options_.style) ? ButtonGap : 0;
    while (end > clipRight_ && first_ + delta < index) {
        end -= widths_[static_cast<std::size_t>(first_ + delta)] + gap;
        ++delta;
    }
    return delta != 0 && scrollBy(delta);
}

}  // namespace velvane
