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
    bool help = false;
    bool version = false;
    // The first "-word" or "--word" the program does not know; empty when none.
    std::string unknownSwitch;

    // workingFolder: the starting process's folder, against which a relative file argument is
    // resolved (see resolveArgument); empty leaves the argument as given.
    static CommandLine parse(const std::vector<std::string>& args,
                             const std::string& workingFolder = {});

    // A relative path that names an existing file, or that starts with "./" or "../", becomes an
    // absolute path below workingFolder. Addresses ("scheme:..."), absolute paths and other
    // words ("example.org") are returned unchanged.
    static std::string resolveArgument(const std::string& argument,
                                       const std::string& workingFolder);

    // Switches that end the process at once, reporting success, without opening a window.
    bool endsAtOnce() const { return regServer || unregServer || embedding || automation; }

    // What --help prints: the argument and the switches the program takes.
    static std::string usage(const std::string& programName);
    // What --version prints.
    static std::string versionText();
};

}  // namespace velvane
