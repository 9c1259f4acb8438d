#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/ExternalTool.h"
#include "tools/PluginIni.h"

namespace velvane {

// What running a tool comes to, decided without starting anything.
struct ToolLaunch {
    enum class Kind {
        Nothing,   // an empty command
        Script,    // a script plug-in: run the file's script text in the page
        Program,   // start argv in workingFolder
        Document,  // open the file with the desktop's handler
        Invalid,   // the parameters cannot be split (an open quote)
    };
    Kind kind = Kind::Nothing;
    std::vector<std::string> argv;
    std::string workingFolder;
    // The script file of a script plug-in, or the document.
    std::string file;
    std::optional<PluginInfo> plugin;
};

// What the tool needs of its surroundings.
struct ToolContext {
    std::string programFolder;  // ends with "/"
    std::string currentUrl;     // the active page's address, empty when none
    // The plug-in a plugin.ini file describes (nothing when it is none or cannot be read).
    std::function<std::optional<PluginInfo>(const std::string& path)> readPlugin;
    // Whether a path names a program that can be started (an executable file, or a name found
    // on the search path).
    std::function<bool(const std::string& command)> isProgram;
    // Environment strings of a command beginning with "%"; nothing when they cannot be expanded.
    std::function<std::optional<std::string>(const std::string& text)> expand;
};

// The command without its enclosing quotes, environment strings expanded and a leading ".\" or
// "./" turned into the program folder.
std::string preparedToolCommand(const std::string& command, const ToolContext& context);

// The address as a tool gets it: a local page's address becomes its path.
std::string toolPageAddress(const std::string& url);

// Splits the parameters into words as a shell would and puts the page's address in place of
// every word that is exactly "$current_url": each stays one argument, whatever it holds.
std::optional<std::vector<std::string>> toolArguments(const std::string& parameters,
                                                      const std::string& pageAddress);

ToolLaunch planToolLaunch(const ExternalTool& tool, const ToolContext& context);

}  // namespace velvane
