/*
 * Replaces menu captions from a language section by walking the tree level by level, and reads a
 * command's shown text back out of a main menu. Submenus are keyed by their position path, so the
 * tree must still be in its layout order when it is translated.
 */
#include "ui/MenuTranslator.h"

#include <algorithm>

#include "app/language/Language.h"
#include "app/language/StringIds.h"

namespace velvane {
namespace {

// Searches depth first, so when a command appears twice the first one in menu order gives the
// text.
const MenuItem* findCommand(const std::vector<MenuItem>& items, int id) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command && item.id == id) return &item;
        if (item.kind == MenuItem::Kind::Submenu) {
            if (const MenuItem* found = findCommand(item.children, id)) return found;
        }
    }
    return nullptr;
}

}  // namespace

void MenuTranslator::translate(std::vector<MenuItem>& menu, std::string_view section) const {
    if (!language_.enabled()) return;
    translateLevel(menu, section, "");
}

void MenuTranslator::translateLevel(std::vector<MenuItem>& items, std::string_view section,
                                    const std::string& parentPath) const {
    for (std::size_t position = 0; position < items.size(); ++position) {
        MenuItem& item = items[position];
        switch (item.kind) {
            case MenuItem::Kind::Separator:
                break;
            case MenuItem::Kind::Submenu: {
                // In the main menu the Encode submenu gets "X2X14" and its More submenu
                // "X2X14X14", since each level appends its own position.
                const std::string path = parentPath + "X" + std::to_string(position);
                if (auto value = language_.translation(section, path)) {
                    item.caption = Language::expandTabs(*value);
                }
                translateLevel(item.children, section, path);
                break;
            }
            case MenuItem::Kind::Command:
                if (auto value = language_.translation(section, std::to_string(item.id))) {
                    item.caption = Language::expandTabs(*value);
                }
                break;
        }
    }
}

std::string commandText(const std::vector<MenuItem>& mainMenu, int id) {
    if (id == 0) return str(ids::None);
    const MenuItem* item = findCommand(mainMenu, id);
    if (!item) return {};
    // Without a tab, find gives npos and the whole caption stays; "&Close\tCtrl+W" yields "Close".
    std::string text = item->caption.substr(0, item->caption.find('\t'));
    std::erase(text, '&');
    return text;
}

}  // namespace velvane
