#pragma once
#include <string>
#include <vector>

namespace velvane {

// What the program was started with: one file or address argument and a few switches.
struct CommandLine {
    std::string fileArgument;  // first argument that is not a switch; empty when none
    bool regServer = false;
    bool unregServer = false;
    bool embedding = false;
    bool automation = false;
    // Leave once the first page has been shown; used to measure start-up.
    bool exitAfterLoad = false;

    static CommandLine parse(const std::vector<std::string>& args);

    // Switches that end the process at once, reporting success, without opening a window.
    bool endsAtOnce() const { return regServer || unregServer || embedding || automation; }
};

}  // namespace velvane
