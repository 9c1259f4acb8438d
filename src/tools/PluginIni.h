#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velvane {

// What a plug-in folder's "plugin.ini" says of the plug-in (section General).
struct PluginInfo {
    enum class Module { Script, Program };
    Module module = Module::Script;
    // The script file or the program, relative to the plug-in folder (never leaving it).
    std::string fileName;
    std::string name;
    // The tooltip; "\n" in the file stands for a line break.
    std::string comments;
    // HotIcon, else Icon; relative to the plug-in folder, empty when none.
    std::string icon;
};

// The plug-in the file text describes; nothing when Type or ModuleType is not one of ours, the
// file name is missing, or it points outside the plug-in folder.
std::optional<PluginInfo> parsePluginIni(std::string_view bytes);

// Whether a command names a plug-in file: its file name, in lower case, begins "plugin.ini".
bool namesPluginFile(std::string_view command);

}  // namespace velvane
