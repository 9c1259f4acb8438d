/*
 * Keeps the tab strip's model: one item per page window in a vector, plus the selected index, the
 * tab that shows the close icon, and the strongest layout request still pending. Insert, remove
 * and move shift selected_ and closeIconTab_ so that they keep naming the same tab. Any change
 * that can alter a tab's width calls requestLayout, which keeps the strongest request until
 * relayout computes the layout and clears it. Every change ends in notify, which calls changed
 * when a view has set it.
 */
#include "windows/CTabBar.h"

#include <algorithm>

#include "app/language/Utf8Text.h"
#include "windows/CChildFrame.h"

namespace velvane {

CChildFrame* CTabBar::window(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return items_[static_cast<std::size_t>(index)].window;
}

int CTabBar::find(const CChildFrame* window) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].window == window) return static_cast<int>(i);
    return -2;
}

int CTabBar::insert(int index, CChildFrame* window) {
    // Example: with 3 tabs, an index of 7 becomes 3 (the end). With tab 1 selected, inserting at 1
    // moves the selection to 2, so it still names the same window; a selection of -1 stays -1.
    index = std::clamp(index, 0, count());
    items_.insert(items_.begin() + index, Item{{}, {}, TabIcon::None, window});
    if (selected_ >= index) ++selected_;
    if (closeIconTab_ >= index) ++closeIconTab_;
    requestLayout(TabRelayout::NewWidth);
    // Only the new tab's text is set here; tabs after it keep their old numbers until renumberFrom
    // runs.
    updateText(index);
    return index;
}

void CTabBar::remove(int index) {
    if (index < 0 || index >= count()) return;
    items_.erase(items_.begin() + index);
    // Removing the selected tab leaves no selection. A selection after the removed tab moves down:
    // selected 4, remove 2 gives 3.
    if (selected_ == index) {
        selected_ = -1;
    } else if (selected_ > index) {
        --selected_;
    }
    if (closeIconTab_ == index) {
        closeIconTab_ = -1;
    } else if (closeIconTab_ > index) {
        --closeIconTab_;
    }
    requestLayout(TabRelayout::NewWidth);
    notify();
}

void CTabBar::move(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to) return;
    // The selected window is remembered rather than its index and found again after the move,
    // because every tab between from and to shifts by one. The close icon is dropped instead of
    // shifted.
    const CChildFrame* selectedWindow = window(selected_);
    Item moving = items_[static_cast<std::size_t>(from)];
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(moving));
    selected_ = selectedWindow ? find(selectedWindow) : -1;
    closeIconTab_ = -1;
    requestLayout(TabRelayout::KeepWidth);
    notify();
}

void CTabBar::select(int index) {
    selected_ = index >= 0 && index < count() ? index : -1;
    // A single scrolled row brings the selected tab into view, now or at the next layout.
    revealSelected_ = selected_ >= 0 && !(layout_.count() == count() && !layoutPending());
    if (selected_ >= 0 && !revealSelected_) layout_.ensureVisible(selected_);
    notify();
}

int CTabBar::setIcon(int index, int icon) {
    if (index < 0 || index >= count()) return TabIcon::None;
    // Without the read icon, "read" simply shows no icon.
    if (icon == TabIcon::Read && !options_.showRead) icon = TabIcon::None;
    int& current = items_[static_cast<std::size_t>(index)].icon;
    // A tab that gains or loses its icon makes room for it or gives the room back.
    if ((current >= 0) != (icon >= 0)) requestLayout(TabRelayout::KeepWidth);
    current = icon;
    notify();
    return icon;
}

std::string CTabBar::tabText(const std::string& title, const std::string& fixedTitle, int position,
                             const TextOptions& options) {
    std::string text;
    if (!fixedTitle.empty()) {
        text = fixedTitle;
    } else {
        // Example: title "News" at position 2 with showIndex gives "3-News". A fixed title is
        // never numbered. A negative tabSize is treated as 0.
        text = title.empty() ? std::string("about:blank") : title;
        if (options.showIndex) text = std::to_string(position + 1) + "-" + text;
    }
    return cutUtf8(text, static_cast<std::size_t>(std::max(options.tabSize, 0)));
}

void CTabBar::updateText(int index) {
    if (index < 0 || index >= count()) return;
    Item& item = items_[static_cast<std::size_t>(index)];
    const std::string title = item.window ? item.window->title : std::string();
    const std::string fixed = item.window ? item.window->fixedTitle : std::string();
    const std::string text = tabText(title, fixed, index, options_);
    std::string tooltip = tooltipText(item.window);
    // Nothing is notified when neither the text nor the tooltip changed.
    if (text == item.text && tooltip == item.tooltip) return;
    // Without automatic widths a new text may change the tab's width.
    if (text != item.text) requestLayout(TabRelayout::KeepWidth);
    item.text = text;
    item.tooltip = std::move(tooltip);
    notify();
}

void CTabBar::renumberFrom(int index) {
    for (int i = std::max(index, 0); i < count(); ++i) {
        const CChildFrame* w = window(i);
        // A fixed title carries no number, so its text does not depend on the tab's position.
        if (w && !w->fixedTitle.empty()) continue;
        updateText(i);
    }
}

void CTabBar::refreshTooltips() {
    bool any = false;
    for (Item& item : items_) {
        // Windows already closing keep their last tooltip.
        if (item.window && item.window->view().nav.closing()) continue;
        std::string tooltip = tooltipText(item.window);
        if (tooltip == item.tooltip) continue;
        item.tooltip = std::move(tooltip);
        any = true;
    }
    if (any) notify();
}

std::string CTabBar::tooltipText(const CChildFrame* window) {
    // The full page title, whatever the tab shows; a page without one shows what its tab says.
    if (!window) return "about:blank";
    if (!window->title.empty()) return window->title;
    return window->fixedTitle.empty() ? std::string("about:blank") : window->fixedTitle;
}

void CTabBar::showCloseIcon(int index) {
    const int tab = index >= 0 && index < count() ? index : -1;
    // Showing the icon again on the same tab, or -1 when none shows it, changes nothing.
    if (tab == closeIconTab_) return;
    // The close icon may stand where the tab has none.
    if ((tab >= 0 && icon(tab) < 0) || (closeIconTab_ >= 0 && icon(closeIconTab_) < 0))
        requestLayout(TabRelayout::KeepWidth);
    closeIconTab_ = tab;
    notify();
}

int CTabBar::shownIcon(int index) const {
    if (index == closeIconTab_) return TabIcon::Close;
    return icon(index);
}

void CTabBar::requestLayout(TabRelayout strength) {
    // Strengths are KeepWidth 0, NewWidth 1 and NewWidthAndHeight 2, with -1 meaning none.
    // Example: KeepWidth then NewWidth leaves 1, and a later KeepWidth keeps 1.
    pendingLayout_ = std::max(pendingLayout_, static_cast<int>(strength));
    notify();
}

void CTabBar::relayout(int barWidth, int parameter,
                       const std::function<int(int index)>& naturalWidth) {
    pendingLayout_ = -1;
    layout_.compute(count(), barWidth, parameter, naturalWidth);
    if (revealSelected_ && selected_ >= 0) layout_.ensureVisible(selected_);
    revealSelected_ = false;
}

int CTabBar::hitTest(int x, int y) const {
    const int index = layout_.hitTest(x, y);
    // After a removal and before the next relayout, the layout can still answer with an index past
    // the last item; that index is reported as -1.
    return index < count() ? index : -1;
}

bool CTabBar::onIcon(int index, int x, int y) const {
    return index >= 0 && index < count() && layout_.onIcon(index, x, y);
}

bool CTabBar::scrollBy(int delta) {
    if (!layout_.scrollBy(delta)) return false;
    notify();
    return true;
}

void CTabBar::notify() {
    if (changed) changed();
}

}  // namespace velvane
