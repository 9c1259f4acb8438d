#include "windows/CTabBar.h"

#include <algorithm>

#include "app/Utf8Text.h"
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
    index = std::clamp(index, 0, count());
    items_.insert(items_.begin() + index, Item{{}, {}, TabIcon::None, window});
    if (selected_ >= index) ++selected_;
    updateText(index);
    return index;
}

void CTabBar::remove(int index) {
    if (index < 0 || index >= count()) return;
    items_.erase(items_.begin() + index);
    if (selected_ == index) {
        selected_ = -1;
    } else if (selected_ > index) {
        --selected_;
    }
    notify();
}

void CTabBar::move(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to) return;
    const CChildFrame* selectedWindow = window(selected_);
    Item moving = items_[static_cast<std::size_t>(from)];
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(moving));
    selected_ = selectedWindow ? find(selectedWindow) : -1;
    notify();
}

void CTabBar::select(int index) {
    selected_ = index >= 0 && index < count() ? index : -1;
    notify();
}

int CTabBar::setIcon(int index, int icon) {
    if (index < 0 || index >= count()) return TabIcon::None;
    // Without the read icon, "read" simply shows no icon.
    if (icon == TabIcon::Read && !options_.showRead) icon = TabIcon::None;
    items_[static_cast<std::size_t>(index)].icon = icon;
    notify();
    return icon;
}

std::string CTabBar::tabText(const std::string& title, const std::string& fixedTitle, int position,
                             const TextOptions& options) {
    std::string text;
    if (!fixedTitle.empty()) {
        text = fixedTitle;
    } else {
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
    item.text = tabText(title, fixed, index, options_);
    item.tooltip = fixed.empty() ? (title.empty() ? std::string("about:blank") : title) : fixed;
    notify();
}

void CTabBar::renumberFrom(int index) {
    for (int i = std::max(index, 0); i < count(); ++i) {
        const CChildFrame* w = window(i);
        if (w && !w->fixedTitle.empty()) continue;
        updateText(i);
    }
}

void CTabBar::notify() {
    if (changed) changed();
}

}  // namespace velvane
