/*
 * Plans how an external tool runs without starting anything. The command is trimmed, unquoted,
 * expanded and anchored to the program folder. A plugin.ini file may then turn it into a script or
 * into the plug-in's own file. The result is either a document for the desktop's handler or an
 * argv for a program, with the current page's address substituted into the parameters. Everything
 * outside this code comes through ToolContext's callbacks: an empty readPlugin or expand skips its
 * step, while an empty isProgram makes every command a document.
 */
#include "tools/ToolLaunch.h"

#include "text/TextFunctions.h"
#include "tools/ShellWords.h"

namespace velvane {
namespace {

// Keeps everything up to and including the last slash or backslash, so "a/b/plugin.ini" gives
// "a/b/"; a bare name gives an empty folder.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string preparedToolCommand(const std::string& command, const ToolContext& context) {
    std::string prepared(trimmedView(command));
    // Each quote is dropped on its own, so a command with only an opening quote loses it as well.
    if (!prepared.empty() && prepared.front() == '"') prepared.erase(0, 1);
    if (!prepared.empty() && prepared.back() == '"') prepared.pop_back();
    // Expansion is tried only after the quotes are gone; a failed expansion leaves the text as it
    // was.
    if (!prepared.empty() && prepared.front() == '%' && context.expand) {
        if (auto expanded = context.expand(prepared)) prepared = *expanded;
    }
    // programFolder already ends with "/", so "./tool" with "/opt/v/" becomes "/opt/v/tool".
    if (prepared.rfind(".\\", 0) == 0 || prepared.rfind("./", 0) == 0)
        prepared = context.programFolder + prepared.substr(2);
    return prepared;
}

std::string toolPageAddress(const std::string& url) {
    if (url.rfind("file://", 0) != 0) return url;
    std::string path = url.substr(7);
    // "file://host/path": only the local host's files are ours to name.
    if (!path.empty() && path.front() != '/') {
        const auto slash = path.find('/');
        if (path.substr(0, slash) != "localhost") return url;
        path = slash == std::string::npos ? "/" : path.substr(slash);
    }
    return percentDecoded(path);
}

std::optional<std::vector<std::string>> toolArguments(const std::string& parameters,
                                                      const std::string& pageAddress) {
    auto words = splitShellWords(parameters);
    // A parameter string that cannot be split makes the whole launch Invalid.
    if (!words) return std::nullopt;
    for (std::string& word : *words)
        if (word == "$current_url") word = pageAddress;
    return words;
}

ToolLaunch planToolLaunch(const ExternalTool& tool, const ToolContext& context) {
    ToolLaunch launch;
    std::string command = preparedToolCommand(tool.command, context);
    // An empty command leaves the kind at Nothing.
    if (command.empty()) return launch;
    if (namesPluginFile(command) && context.readPlugin) {
        launch.plugin = context.readPlugin(command);
        // A plugin.ini that cannot be read leaves plugin empty and the command unchanged.
        if (launch.plugin) {
            const std::string pluginFolder = folderOf(command);
            if (launch.plugin->module == PluginInfo::Module::Script) {
                launch.kind = ToolLaunch::Kind::Script;
                launch.file = pluginFolder + launch.plugin->fileName;
                return launch;
            }
            // A non-script plug-in's file, relative to the plug-in's folder, replaces the command
            // and goes on to the program or document test.
            command = pluginFolder + launch.plugin->fileName;
        }
    }
    // A folder shorter than two characters counts as unset; then the command's own folder is used,
    // which is empty for a bare name.
    launch.workingFolder = tool.folder.size() >= 2 ? tool.folder : folderOf(command);
    if (!context.isProgram || !context.isProgram(command)) {
        // A document: the desktop's handler opens it; parameters belong to programs only.
        launch.kind = ToolLaunch::Kind::Document;
        launch.file = command;
        return launch;
    }
    auto arguments = toolArguments(tool.parameters, toolPageAddress(context.currentUrl));
    if (!arguments) {
        launch.kind = ToolLaunch::Kind::Invalid;
        return launch;
    }
    launch.kind = ToolLaunch::Kind::Program;
    // argv[0] is the command itself, followed by one element per parameter word.
    launch.argv.push_back(command);
    launch.argv.insert(launch.argv.end(), arguments->begin(), arguments->end());
    return launch;
}

}  // namespace velvane
