#include "windows/WindowListMenu.h"

#include <algorithm>

#include "app/language/Utf8Text.h"
#include "ui/CommandIds.h"
#include "ui/MenuLayouts.h"
#include "windows/CChildFrame.h"
#include "windows/CTabBar.h"

namespace velvane {
namespace {

// A title is shown as it is: an "&" in it is not a mnemonic.
std::string literalCaption(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

}  // namespace

std::string WindowListMenu::cutCaption(const std::string& text, int maxBytes) {
    if (maxBytes <= 0 || text.size() <= static_cast<std::size_t>(maxBytes)) return text;
    return cutUtf8(text, static_cast<std::size_t>(maxBytes)) + "...";
}

std::vector<MenuItem> WindowListMenu::items(const CTabBar& tabs, int captionBytes) {
    std::vector<MenuItem> list;
    const int count = std::min(tabs.count(), kMaxItems);
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const CChildFrame* window = tabs.window(i);
        std::string caption;
        if (window) caption = window->fixedTitle.empty() ? window->title : window->fixedTitle;
        if (caption.empty()) caption = "about:blank";
        MenuItem item = MenuItem::command(cmd::WindowListBase + i,
                                          literalCaption(cutCaption(caption, captionBytes)));
        item.bold = i == tabs.selected();
        list.push_back(std::move(item));
    }
    return list;
}

bool WindowListMenu::refresh(std::vector<MenuItem>& menu, const CTabBar& tabs, int captionBytes) {
    MenuItem* windowMenu = findPlaceholder(menu, menu_marker::WindowList);
    if (!windowMenu) return false;
    auto& children = windowMenu->children;
    if (children.size() > kFixedItems) children.resize(kFixedItems);
    for (MenuItem& item : items(tabs, captionBytes)) children.push_back(std::move(item));
    return true;
}

}  // namespace velvane
