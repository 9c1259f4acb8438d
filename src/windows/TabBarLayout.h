#pragma once
#include <functional>
#include <vector>

namespace velvane {

// Tab bar looks.
namespace TabStyle {
inline constexpr int Normal = 0;
inline constexpr int Flat = 1;
inline constexpr int FlatButton = 2;
}  // namespace TabStyle

struct TabRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    bool operator==(const TabRect&) const = default;
};

// Where the tabs of the bar go: their widths, rows, the bar height and hit testing. Knows no
// toolkit: the view measures texts and hands in the bar width and the tab height.
class TabBarLayout {
  public:
    struct Options {
        int style = TabStyle::Flat;
        bool multiLine = true;
        bool autoTab = true;
        int minTabWidth = 50;
        int maxTabWidth = 100;
        int tabHeight = 0;  // 0: not known, DefaultTabHeight is used
    };

    static constexpr int DefaultTabHeight = 19;
    static constexpr int ArrowWidth = 16;  // each of the two scroll arrows of a single row
    static constexpr int IconLeft = 3;
    static constexpr int IconTop = 3;
    static constexpr int IconSize = 16;
    // A press this far from a tab's left edge is on its icon.
    static constexpr int IconAreaWidth = IconLeft + IconSize + 1;

    // The common width of every tab with automatic widths: the share of the bar, clamped to the
    // minimum and maximum, the maximum winning when the two conflict.
    static int autoTabWidth(int barWidth, int count, int style, int minWidth, int maxWidth);

    void setOptions(const Options& options) { options_ = options; }
    const Options& options() const { return options_; }

    // Lays out count tabs in a bar barWidth pixels wide. With parameter 0 the automatic width
    // of the last layout is kept; any other value computes it again. naturalWidth gives the
    // width a tab's contents ask for (used without automatic widths; may be empty then too).
    void compute(int count, int barWidth, int parameter,
                 const std::function<int(int index)>& naturalWidth = {});

    int count() const { return static_cast<int>(rects_.size()); }
    // Rectangle of tab index; empty (width 0) while a single row is scrolled past it.
    const TabRect& rect(int index) const { return rects_.at(static_cast<std::size_t>(index)); }
    int rows() const { return rows_; }
    int tabHeight() const;
    // The height the bar wants for its rows.
    int height() const;
    int autoWidth() const { return autoWidth_; }

    // Index of the tab under the point, or -1.
    int hitTest(int x, int y) const;
    // True when the point lies on the icon area of tab index.
    bool onIcon(int index, int x, int y) const;

    // ---- scrolling of a single row that is wider than the bar
    bool scrolls() const { return scrolls_; }
    int firstVisible() const { return first_; }
    // Right edge of the tabs' part of the bar (the arrows follow it when scrolling).
    int clipRight() const { return clipRight_; }
    // -1 on the left arrow, 1 on the right arrow, 0 elsewhere.
    int arrowAt(int x, int y) const;
    TabRect arrowRect(int direction) const;
    // Scrolls by delta tabs; false when nothing moved.
    bool scrollBy(int delta);
    // Scrolls so that tab index is wholly shown; false when nothing moved.
    bool ensureVisible(int index);

  private:
    void place();
    int lastFirst() const;
    int available() const;

    Options options_;
    int barWidth_ = 0;
    int autoWidth_ = 100;
    bool autoWidthKnown_ = false;
    std::vector<int> widths_;
    std::vector<TabRect> rects_;
    int rows_ = 1;
    bool scrolls_ = false;
    int first_ = 0;
    int clipRight_ = 0;
};

}  // namespace velvane
