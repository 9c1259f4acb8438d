#pragma once
#include <string>
#include <vector>

namespace velvane {

// One entry of the external tool list.
struct ExternalTool {
    std::string name;
    // Program, document or plugin.ini path, as the user gave it (in double quotes).
    std::string command;
    // Words for the program; "$current_url" stands for the current page's address.
    std::string parameters;
    // Working folder; empty: the command's own folder.
    std::string folder;
    bool autoStart = false;
    bool autoClose = false;
    bool selected = false;

    // A name beginning with "--" makes the entry a separator.
    bool isSeparator() const { return name.rfind("--", 0) == 0; }
    bool operator==(const ExternalTool&) const = default;
};

using ExternalToolList = std::vector<ExternalTool>;

}  // namespace velvane
