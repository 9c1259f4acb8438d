/*
 * Edits a working copy of the external tool list for the dialog. select copies a row into the
 * public fields, and toolFromFields builds a tool back from them, which insert and update store.
 * The row operations keep selected_ on the same tool as it moves, or on a neighbour after a
 * removal. readPlugin_ supplies plug-in details when a command or an import names a plugin.ini,
 * and accept hands back the finished list.
 */
#include "tools/ToolDialogModel.h"

#include <algorithm>
#include <filesystem>

#include "text/TextFunctions.h"

namespace velvane {
namespace {

std::string stemOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

}  // namespace

ToolDialogModel::ToolDialogModel(
    ExternalToolList tools, std::function<std::optional<PluginInfo>(const std::string&)> readPlugin)
    : tools_(std::move(tools)), readPlugin_(std::move(readPlugin)) {}

void ToolDialogModel::select(int row) {
    // An out-of-range row clears the selection but leaves the fields as they were.
    if (row < 0 || row >= static_cast<int>(tools_.size())) {
        selected_ = -1;
        return;
    }
    selected_ = row;
    const ExternalTool& tool = tools_[static_cast<std::size_t>(row)];
    // The "Auto Run" field mirrors the tool's selected flag.
    fields = {tool.name,     tool.command,   tool.parameters, tool.folder,
              tool.selected, tool.autoStart, tool.autoClose};
}

void ToolDialogModel::rename(int row, const std::string& name) {
    if (row < 0 || row >= static_cast<int>(tools_.size())) return;
    const std::string trimmedName(trimmedView(name));
    if (trimmedName.empty()) return;
    tools_[static_cast<std::size_t>(row)].name = trimmedName;
    if (row == selected_) fields.name = trimmedName;
}

void ToolDialogModel::setSelectedMark(int row, bool on) {
    if (row < 0 || row >= static_cast<int>(tools_.size())) return;
    tools_[static_cast<std::size_t>(row)].selected = on;
    if (row == selected_) fields.autoRun = on;
}

std::optional<ExternalTool> ToolDialogModel::toolFromFields() const {
    ExternalTool tool;
    tool.name = std::string(trimmedView(fields.name));
    tool.command = std::string(trimmedView(fields.command));
    // A command is needed unless the name starts with "--"; with both empty the name is no
    // separator, so nothing is built. An empty name takes the command, and the parameters are kept
    // untrimmed.
    if (tool.command.empty() && !tool.isSeparator()) return std::nullopt;
    if (tool.name.empty()) tool.name = tool.command;
    tool.parameters = fields.parameters;
    tool.folder = std::string(trimmedView(fields.folder));
    tool.selected = fields.autoRun;
    tool.autoStart = fields.autoStart;
    tool.autoClose = fields.autoClose;
    return tool;
}

bool ToolDialogModel::insert() {
    auto tool = toolFromFields();
    if (!tool) return false;
    tools_.push_back(std::move(*tool));
    // The new row becomes selected; the fields already match it.
    selected_ = static_cast<int>(tools_.size()) - 1;
    return true;
}

bool ToolDialogModel::update() {
    if (selected_ < 0) return false;
    auto tool = toolFromFields();
    if (!tool) return false;
    tools_[static_cast<std::size_t>(selected_)] = std::move(*tool);
    return true;
}

void ToolDialogModel::remove() {
    if (selected_ < 0) return;
    tools_.erase(tools_.begin() + selected_);
    // Selects the row that moved into the gap, or the new last row: removing row 2 of 3 selects
    // row 1, and removing the only row selects -1.
    select(std::min(selected_, static_cast<int>(tools_.size()) - 1));
}

void ToolDialogModel::moveUp() {
    if (selected_ <= 0) return;
    std::swap(tools_[static_cast<std::size_t>(selected_)],
              tools_[static_cast<std::size_t>(selected_ - 1)]);
    // The selection follows the moved tool, so the fields still describe it.
    --selected_;
}

void ToolDialogModel::moveDown() {
    if (selected_ < 0 || selected_ + 1 >= static_cast<int>(tools_.size())) return;
    std::swap(tools_[static_cast<std::size_t>(selected_)],
              tools_[static_cast<std::size_t>(selected_ + 1)]);
    ++selected_;
}

void ToolDialogModel::chooseCommand(const std::string& path) {
    fields.command = "\"" + path + "\"";
    const auto plugin = namesPluginFile(path) && readPlugin_ ? readPlugin_(path) : std::nullopt;
    // For "/opt/tools/run.sh" the name becomes "run"; a plugin.ini that has a name gives that name
    // instead.
    fields.name = plugin && !plugin->name.empty() ? plugin->name : stemOf(path);
}

int ToolDialogModel::importPlugins(const std::string& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> folders;
    // With the error-code overload an unreadable folder gives an empty listing, and the import
    // adds nothing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_directory(error) && lowerAscii(entry.path().filename().string()) != "default")
            folders.push_back(entry.path());
    // The order the user sees in a file manager, not the file system's.
    std::sort(folders.begin(), folders.end());
    int added = 0;
    for (const auto& sub : folders) {
        // Folders whose plugin.ini cannot be read or parsed are skipped and do not count toward
        // kMostImported.
        if (added >= kMostImported) break;
        const std::string ini = (sub / "plugin.ini").string();
        const auto plugin = readPlugin_ ? readPlugin_(ini) : std::nullopt;
        if (!plugin) continue;
        ExternalTool tool;
        tool.name = plugin->name.empty() ? sub.filename().string() : plugin->name;
        tool.command = "\"" + ini + "\"";
        tools_.push_back(std::move(tool));
        ++added;
    }
    return added;
}

ExternalToolList ToolDialogModel::accept() {
    // With no selection or invalid fields, update changes nothing and the list is returned as it
    // stands.
    update();
    return tools_;
}

TranslatableDialog ToolDialogModel::dialog(const Language& language) {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{"DialogExternal", "Set External Toolbar", {}};
    const auto add = [&](int id, Kind kind, const char* text) {
        dialog.controls.push_back({id, kind, text, {}, -1});
    };
    add(kNameColumnId, Kind::Static, "Name");
    add(kCommandColumnId, Kind::Static, "Command");
    add(kNameId, Kind::Static, "Name:");
    add(kCommandId, Kind::Static, "Command:");
    add(kParameterId, Kind::Static, "Parameter:");
    add(kPathId, Kind::Static, "Path:");
    add(kAutoRunId, Kind::Check, "Auto Run");
    add(kAutoStartId, Kind::Check, "Auto Start");
    add(kAutoCloseId, Kind::Check, "Auto Close");
    add(kInsertId, Kind::Button, "&Insert");
    add(kUpdateId, Kind::Button, "&Update");
    add(kDeleteId, Kind::Button, "&Delete");
    add(kCleanId, Kind::Button, "&Clean");
    add(kImportId, Kind::Button, "Import &Plugin...");
    add(kUpId, Kind::Button, "Up");
    add(kDownId, Kind::Button, "Down");
    add(1, Kind::Button, "&OK");
    add(2, Kind::Button, "&Cancel");
    // The controls carry English texts and are translated in one pass before the dialog is
    // returned.
    DialogTranslator(language).translate(dialog);
    return dialog;
}

}  // namespace velvane
