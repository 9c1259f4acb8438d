#pragma once
#include <functional>
#include <string>
#include <vector>

#include "windows/TabBarLayout.h"

namespace velvane {

// How much of the tab bar's layout a change asks to compute again; pendingLayout() gives the
// strongest as its number.
enum class TabRelayout { KeepWidth = 0, NewWidth = 1, NewWidthAndHeight = 2 };

class CChildFrame;

// Icons of the tab strip (indexes into the skin's TaskBar.bmp).
namespace TabIcon {
inline constexpr int None = -1;
inline constexpr int Started = 0;
inline constexpr int Loading1 = 1;  // 1..3: progress / 34 + 1
inline constexpr int Locked = 4;
inline constexpr int Unread = 5;
inline constexpr int Protected = 6;
inline constexpr int Saved = 7;
inline constexpr int Close = 8;
inline constexpr int Read = 9;
inline constexpr int Marked = 10;
}  // namespace TabIcon

// The tab bar's items: one per page window, in the window manager's order. This is the logic of
// the strip; the toolkit widget draws it and reports the mouse.
class CTabBar {
  public:
    struct Item {
        std::string text;     // what the tab shows (numbered and cut)
        std::string tooltip;  // the full title
        int icon = TabIcon::None;
        CChildFrame* window = nullptr;
    };

    // The settings the texts and icons follow.
    struct TextOptions {
        bool showIndex = true;
        int tabSize = 20;
        bool showRead = false;
    };

    void setTextOptions(const TextOptions& options) { options_ = options; }
    const TextOptions& textOptions() const { return options_; }

    int count() const { return static_cast<int>(items_.size()); }
    const Item& item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    CChildFrame* window(int index) const;
    // -2 when the window has no tab (as the window manager's lookup answers).
    int find(const CChildFrame* window) const;

    // Inserts a tab; the index is clamped to [0, count]. Returns the index used.
    int insert(int index, CChildFrame* window);
    void remove(int index);
    // Moves the tab at from so that it lands at to (the item list order after the move).
    void move(int from, int to);

    int selected() const { return selected_; }
    void select(int index);

    // The one way to set an icon: applies the read-icon rule and returns the index actually set.
    int setIcon(int index, int icon);
    int icon(int index) const { return item(index).icon; }

    // Sets the text of one tab from its page window (fixed title, else title, else about:blank;
    // numbered with the index option; cut to the size option without splitting a character).
    void updateText(int index);
    // Sets the text again for every tab from index on whose window has no fixed title.
    void renumberFrom(int index);

    // The text rule on its own: what a tab at position (0-based) shows for a title.
    static std::string tabText(const std::string& title, const std::string& fixedTitle,
                               int position, const TextOptions& options);

    // Every tab whose window is not closing gets its page title as tooltip again.
    void refreshTooltips();

    // ---- the close icon a click-close press shows over a tab's own icon
    // index -1: no tab shows it.
    void showCloseIcon(int index);
    int closeIconTab() const { return closeIconTab_; }
    // The icon the tab shows now: the close icon during a press on it, else its own.
    int shownIcon(int index) const;

    // ---- layout
    // Asks for a re-layout on a later pass; several requests merge into one, keeping the
    // strongest.
    void requestLayout(TabRelayout strength);
    bool layoutPending() const { return pendingLayout_ >= 0; }
    int pendingLayout() const { return pendingLayout_; }
    // Lays the tabs out in a bar barWidth pixels wide and ends any pending request.
    void relayout(int barWidth, int parameter,
                  const std::function<int(int index)>& naturalWidth = {});
    TabBarLayout& layout() { return layout_; }
    const TabBarLayout& layout() const { return layout_; }
    int rowCount() const { return layout_.rows(); }
    // Index of the tab under the point, or -1 (also while the layout is behind the items).
    int hitTest(int x, int y) const;
    bool onIcon(int index, int x, int y) const;
    // -1 or 1 on the scroll arrows of a single row, else 0.
    int arrowAt(int x, int y) const { return layout_.arrowAt(x, y); }
    // Scrolls a single row by delta tabs; false when it did not move.
    bool scrollBy(int delta);

    // Called after every change of items, texts, icons or selection, so a view can redraw.
    std::function<void()> changed;

  private:
    void notify();
    static std::string tooltipText(const CChildFrame* window);

    std::vector<Item> items_;
    int selected_ = -1;
    TextOptions options_;
    TabBarLayout layout_;
    int pendingLayout_ = -1;
    int closeIconTab_ = -1;
    bool revealSelected_ = false;
};

}  // namespace velvane
