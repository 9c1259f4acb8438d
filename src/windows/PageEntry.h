#pragma once
#include <string>

#include "windows/CTabBar.h"

namespace velvane {

// One page of a session list (visit files, closed pages, the Page Manager): its title, address
// and the tab icon it had, which tells a locked page.
struct PageEntry {
    std::string title;
    std::string url;
    int state = TabIcon::Read;

    bool locked() const { return state == TabIcon::Locked; }
    bool operator==(const PageEntry&) const = default;
};

}  // namespace velvane
