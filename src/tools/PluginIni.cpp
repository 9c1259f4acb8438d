/*
 * Turns the General section of a plugin.ini text into a PluginInfo and recognises commands that
 * name such a file. Paths from the file are trimmed and given forward slashes by relative, then
 * checked by staysInside. As a result the file name and the icon can only point at or below the
 * plug-in folder.
 */
#include "tools/PluginIni.h"

#include "app/settings/IniDocument.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

// A relative path that stays inside its folder: no absolute path, no ".." part.
bool staysInside(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    // A second character ':' marks a drive path such as "C:x" and is refused.
    if (path.size() > 1 && path[1] == ':') return false;
    std::size_t start = 0;
    // Checks every part between slashes, trimmed, so " .. " is refused too; "a/../b" fails at its
    // second part.
    while (start <= path.size()) {
        const auto end = path.find_first_of("/\\", start);
        const auto part =
            path.substr(start, end == std::string_view::npos ? path.npos : end - start);
        if (trimmedView(part) == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

std::string relative(std::string_view path) {
    std::string text(trimmedView(path));
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

}  // namespace

std::optional<PluginInfo> parsePluginIni(std::string_view bytes) {
    const IniDocument document = IniDocument::parse(bytes);
    const auto value = [&](std::string_view key) {
        const auto found = document.find("General", key);
        return found ? std::string(*found) : std::string();
    };
    const std::string type = value("Type");
    if (type != "BUTTON" && type != "KorvePlugin_BUTTON") return std::nullopt;
    PluginInfo info;
    const std::string module = value("ModuleType");
    if (module == "SCRIPT")
        info.module = PluginInfo::Module::Script;
    else if (module == "EXE")
        info.module = PluginInfo::Module::Program;
    else
        return std::nullopt;
    info.fileName = relative(value("FileName"));
    // An empty or escaping file name rejects the whole plug-in, while an escaping or empty icon is
    // only dropped.
    if (info.fileName.empty() || !staysInside(info.fileName)) return std::nullopt;
    info.name = value("Name");
    info.comments = replaceAll(value("Comments"), "\\n", "\n");
    std::string icon = value("HotIcon");
    if (trimmedView(icon).empty()) icon = value("Icon");
    icon = relative(icon);
    if (staysInside(icon)) info.icon = icon;
    return info;
}

bool namesPluginFile(std::string_view command) {
    const auto slash = command.find_last_of("/\\");
    const std::string name =
        lowerAscii(slash == std::string_view::npos ? command : command.substr(slash + 1));
    // A prefix test, so "Plugin.INI" and "plugin.ini.bak" both count.
    return name.rfind("plugin.ini", 0) == 0;
}

}  // namespace velvane
