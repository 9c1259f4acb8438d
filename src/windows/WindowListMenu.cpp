/*
 * Builds the window-list items of the Window submenu from the tab bar: items() makes one command
 * item per tab in tab order, and append() adds them after the submenu's fixed items.
 */
#include "windows/WindowListMenu.h"

#include <algorithm>

#include "ui/CommandIds.h"
#include "ui/MenuCaption.h"
#include "windows/CChildFrame.h"
#include "windows/CTabBar.h"

namespace velvane {

std::vector<MenuItem> WindowListMenu::items(const CTabBar& tabs, int captionBytes) {
    std::vector<MenuItem> list;
    // At most kMaxItems tabs are listed, so with 300 tabs only the first 250 get items.
    const int count = std::min(tabs.count(), kMaxItems);
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const CChildFrame* window = tabs.window(i);
        std::string caption;
        // A fixed title wins over the page title, and a missing window or empty title shows as
        // about:blank.
        if (window) caption = window->fixedTitle.empty() ? window->title : window->fixedTitle;
        if (caption.empty()) caption = "about:blank";
        MenuItem item = MenuItem::command(
            cmd::WindowListBase + i, literalMenuCaption(cutMenuCaption(caption, captionBytes)));
        item.bold = i == tabs.selected();
        list.push_back(std::move(item));
    }
    return list;
}

void WindowListMenu::append(std::vector<MenuItem>& submenu, const CTabBar& tabs, int captionBytes) {
    for (MenuItem& item : items(tabs, captionBytes)) submenu.push_back(std::move(item));
}

}  // namespace velvane
