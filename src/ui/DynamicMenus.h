#pragma once
#include <functional>
#include <vector>

#include "ui/MenuItem.h"

namespace velvane {

// The fillers of the submenus that are built each time they open (the window list, undo close,
// favorites folders, groups ...). A submenu carries a negative marker as its id; its filler gets
// the marker and the submenu holding the layout's fixed items, appends its own items and may
// split the whole submenu into columns.
class DynamicMenus {
  public:
    using Filler = std::function<void(int marker, std::vector<MenuItem>& menu)>;

    // Registers (or replaces) the filler of one marker.
    void registerFiller(int marker, Filler filler);
    // Registers a filler for every marker from lowest to highest (both negative, lowest first),
    // e.g. one marker per favorites folder. A single marker wins over a range.
    void registerFillerRange(int lowest, int highest, Filler filler);

    bool has(int marker) const;
    // Runs the marker's filler on menu. A failing filler (logged) leaves the fixed items only.
    void fill(int marker, std::vector<MenuItem>& menu) const;

  private:
    struct Range {
        int lowest;
        int highest;
        Filler filler;
    };
    const Filler* find(int marker) const;

    std::vector<std::pair<int, Filler>> single_;
    std::vector<Range> ranges_;
};

}  // namespace velvane
