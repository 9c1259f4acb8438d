#pragma once
#include <string>

namespace velvane {

// One page of a group: its caption, the address to open, whether it opens with the group and the
// download-control flags it is opened with (-1: the page's normal flags).
struct GroupMember {
    std::string name;
    std::string url;
    bool opens = true;
    int download = -1;
    bool operator==(const GroupMember&) const = default;
};

}  // namespace velvane
