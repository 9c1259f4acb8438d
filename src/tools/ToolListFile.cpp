/*
 * Reads and writes the external tool list as numbered keys of one INI section. Reading stops at
 * the first empty name, so write numbers the named tools from 1 without gaps and drops unnamed
 * ones that would otherwise cut the list short. The two sides keep the same quoting rule: the file
 * holds the command without its enclosing quotes, and memory holds it with them.
 */
#include "tools/ToolListFile.h"

#include "app/settings/IniFile.h"

namespace velvane {
namespace {

constexpr std::string_view kSection = "ExUtils";

}  // namespace

ExternalToolList ToolListFile::read(const std::string& settingsFile) {
    const IniFile file(settingsFile);
    ExternalToolList tools;
    // The loop has no upper bound; only an empty or missing name ends it.
    for (int n = 1;; ++n) {
        const std::string number = std::to_string(n);
        ExternalTool tool;
        tool.name = file.readString(kSection, "name" + number, "");
        if (tool.name.empty()) break;
        // The reader dropped the enclosing quotes; the command keeps them in memory.
        const std::string command = file.readString(kSection, "cmds" + number, "");
        // A stored C:\x y.exe becomes "C:\x y.exe" in memory; an empty command stays empty so the
        // launch plan sees nothing to run.
        tool.command = command.empty() ? command : "\"" + command + "\"";
        tool.parameters = file.readString(kSection, "para" + number, "");
        tool.folder = file.readString(kSection, "path" + number, "");
        tool.autoStart = file.readInt(kSection, "sta" + number, 0) != 0;
        // With sta1=1 and no cls1 key, the tool closes automatically; with sta1 missing, it does
        // not.
        tool.autoClose = file.readInt(kSection, "cls" + number, tool.autoStart ? 1 : 0) != 0;
        tool.selected = file.readInt(kSection, "run" + number, 0) != 0;
        tools.push_back(std::move(tool));
    }
    return tools;
}

bool ToolListFile::write(const std::string& settingsFile, const ExternalToolList& tools) {
    std::vector<IniEntry> entries;
    int n = 0;
    for (const ExternalTool& tool : tools) {
        // Skipping here keeps the numbering continuous, so no later tool is lost on reading.
        if (tool.name.empty()) continue;
        const std::string number = std::to_string(++n);
        entries.push_back({"name" + number, tool.name});
        // The reader takes one pair of quotes off and the loader puts them back: the value goes
        // in without them.
        std::string command = tool.command;
        // Only a matching pair at both ends is removed; a lone quote character is written as it
        // is.
        if (command.size() >= 2 && command.front() == '"' && command.back() == '"')
            command = command.substr(1, command.size() - 2);
        entries.push_back({"cmds" + number, command});
        if (!tool.parameters.empty()) entries.push_back({"para" + number, tool.parameters});
        if (!tool.folder.empty()) entries.push_back({"path" + number, tool.folder});
        if (tool.autoStart) entries.push_back({"sta" + number, "1"});
        // Auto close follows auto start when the key is missing.
        if (tool.autoClose)
            entries.push_back({"cls" + number, "1"});
        else if (tool.autoStart)
            entries.push_back({"cls" + number, "0"});
        // Flags that are off are left out, and reading turns a missing key into false.
        if (tool.selected) entries.push_back({"run" + number, "1"});
    }
    // The whole section is replaced, so the keys of tools beyond the new count do not survive to
    // be read back.
    return IniFile(settingsFile).replaceSection(kSection, entries);
}

}  // namespace velvane
