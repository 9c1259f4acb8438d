// Any plugin.ini parses without a crash, and a plug-in's file never points outside its folder.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzScratch.h"
#include "tools/PluginIni.h"

namespace {

// Returns true for an empty path, an absolute one, or any '/'-separated part that is ".." once
// spaces and tabs at both ends are trimmed. For example, "a/ .. /b" counts as leaving.
bool leavesFolder(std::string_view path) {
    if (path.empty() || path.front() == '/') return true;
    for (std::string_view part : velvane::fuzz::splitInput(path, '/')) {
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t'))
            part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
        if (part == "..") return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto plugin = velvane::parsePluginIni(bytes);
    if (!plugin) return 0;
    if (leavesFolder(plugin->fileName)) std::abort();
    // The icon is only checked for a leading '/'; an empty icon is allowed.
    if (!plugin->icon.empty() && plugin->icon.front() == '/') std::abort();
    return 0;
}
