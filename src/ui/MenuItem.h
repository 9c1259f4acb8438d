#pragma once
#include <string>
#include <vector>

namespace velvane {

// A toolkit-free menu: built from the command table, translated by the language layer and drawn
// by the toolkit. A caption may hold "&" before its mnemonic letter and a tab before the shortcut.
struct MenuItem {
    enum class Kind { Command, Submenu, Separator };
    Kind kind = Kind::Command;
    // Command id of a command item. A submenu that its owner fills at run time carries a
    // placeholder marker (a negative number, see MenuLayouts.h); other submenus carry 0.
    int id = 0;
    std::string caption;
    std::vector<MenuItem> children;  // items of a submenu
    // The menu's default item, drawn bold.
    bool bold = false;
    // The item starts a new column of a menu too tall for the screen.
    bool columnBreak = false;

    static MenuItem command(int id, std::string caption) {
        return MenuItem{Kind::Command, id, std::move(caption), {}};
    }
    static MenuItem submenu(std::string caption, std::vector<MenuItem> children) {
        return MenuItem{Kind::Submenu, 0, std::move(caption), std::move(children)};
    }
    static MenuItem separator() { return MenuItem{Kind::Separator, 0, {}, {}}; }
    // A submenu whose owner appends its run-time items after the fixed ones.
    static MenuItem placeholder(int marker, std::string caption, std::vector<MenuItem> fixed = {}) {
        return MenuItem{Kind::Submenu, marker, std::move(caption), std::move(fixed)};
    }
};

}  // namespace velvane
