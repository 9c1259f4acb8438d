#pragma once
#include <string>
#include <vector>

namespace velvane {

// A toolkit-free menu: built from the command table, translated by the language layer and drawn
// by the toolkit. A caption may hold "&" before its mnemonic letter and a tab before the shortcut.
struct MenuItem {
    enum class Kind { Command, Submenu, Separator };
    Kind kind = Kind::Command;
    int id = 0;  // command id of a command item
    std::string caption;
    std::vector<MenuItem> children;  // items of a submenu

    static MenuItem command(int id, std::string caption) {
        return MenuItem{Kind::Command, id, std::move(caption), {}};
    }
    static MenuItem submenu(std::string caption, std::vector<MenuItem> children) {
        return MenuItem{Kind::Submenu, 0, std::move(caption), std::move(children)};
    }
    static MenuItem separator() { return MenuItem{Kind::Separator, 0, {}, {}}; }
};

}  // namespace velvane
