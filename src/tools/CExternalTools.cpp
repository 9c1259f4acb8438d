/*
 * Keeps the external tool list read from the settings file, with processes_ holding, at the same
 * positions, the process id each tool's auto start began. The command range, the menu filler and
 * click map tool positions to actions; run turns a tool into a launch plan through planToolLaunch
 * with the context built here, then runs a script in the page runner, spawns a program or opens a
 * document. replaceTools keeps processes_ aligned with tools_ and rewrites the file. autoStart
 * spreads program starts over scheduler passes, and autoClose later asks only those tracked
 * processes to close.
 */
#include "tools/CExternalTools.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "navigation/EnvironmentExpander.h"
#include "pagedata/PageScriptRunner.h"
#include "platform/Log.h"
#include "tools/ToolDialogModel.h"
#include "tools/ToolListFile.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/DynamicMenus.h"
#include "ui/MenuCaption.h"
#include "ui/MenuLayouts.h"

namespace velvane {
namespace {

// The environment strings of a command are cut at this many bytes, as the program always did.
constexpr std::size_t kLongestExpansion = 260;

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

CExternalTools::CExternalTools(PlatformServices& platform, AppSettings& settings,
                               const AppPaths& paths, PageScriptRunner& runner)
    : platform_(platform), settings_(settings), paths_(paths), runner_(runner) {
    // processes_ gets one zero per tool because later code indexes both vectors by the same
    // position.
    tools_ = ToolListFile::read(paths_.settingsFile);
    processes_.assign(tools_.size(), 0);
}

// An unreadable or missing file gives nothing; otherwise parsePluginIni decides.
std::optional<PluginInfo> CExternalTools::readPlugin(const std::string& path) {
    const auto text = readFile(path);
    return text ? parsePluginIni(*text) : std::nullopt;
}

// Built afresh on each call, so currentUrl is the active page's address at that moment, empty when
// no page is active.
ToolContext CExternalTools::context() const {
    ToolContext context;
    context.programFolder = paths_.programFolder;
    if (IPageEngine* page = hooks.activePage ? hooks.activePage() : nullptr)
        context.currentUrl = page->locationUrl();
    context.readPlugin = &CExternalTools::readPlugin;
    // A bare name is searched with findProgram; a path must be executable and not a directory:
    // appending "/." resolves only for a directory, which would also pass the X_OK check.
    context.isProgram = [this](const std::string& command) {
        if (command.find('/') == std::string::npos)
            return !platform_.shell.findProgram(command).empty();
        return ::access(command.c_str(), X_OK) == 0 &&
               ::access((command + "/.").c_str(), F_OK) != 0;
    };
    // Expansions are limited to kLongestExpansion (260) bytes.
    context.expand = [](const std::string& text) {
        return EnvironmentExpander::expand(text, kLongestExpansion);
    };
    return context;
}

void CExternalTools::registerCommands(CommandTable& commands) {
    commands.registerCommand(
        cmd::SetExternalTools,
        [this] {
            ToolDialogModel model(tools_, &CExternalTools::readPlugin);
            // The list changes only on OK; accept gives the edited list.
            if (hooks.dialog && hooks.dialog(model)) replaceTools(model.accept());
        },
        [this] { return bool(hooks.dialog); });
    // A null page makes runSelected use the active page, and false means every selected tool runs,
    // programs included.
    commands.registerCommand(cmd::RunSelectedTools, [this] { runSelected(nullptr, false); });
    commands.registerCommand(
        cmd::AutoRunExternal, [this] { settings_.autoRunExternal = !settings_.autoRunExternal; },
        {}, [this] { return settings_.autoRunExternal != 0; });
    // Offsets past the list are disabled; the check mark shows the tool's selected flag.
    commands.registerRange(
        cmd::ExternalToolBase, cmd::ExternalToolCount, [this](int offset) { click(offset); },
        [this](int offset) { return offset < static_cast<int>(tools_.size()); },
        [this](int offset) {
            return offset < static_cast<int>(tools_.size()) &&
                   tools_[static_cast<std::size_t>(offset)].selected;
        });
}

void CExternalTools::registerMenus(DynamicMenus& menus) {
    menus.registerFiller(menu_marker::ExternalTools, [this](int, std::vector<MenuItem>& menu) {
        // Tools past cmd::ExternalToolCount get no item, since they have no command id.
        const int count = std::min<int>(static_cast<int>(tools_.size()), cmd::ExternalToolCount);
        for (int i = 0; i < count; ++i) {
            const ExternalTool& tool = tools_[static_cast<std::size_t>(i)];
            // A separator still takes position i, so menu offset i always matches tool i.
            menu.push_back(tool.isSeparator()
                               ? MenuItem::separator()
                               : MenuItem::command(cmd::ExternalToolBase + i,
                                                   literalMenuCaption(cutMenuCaption(
                                                       tool.name, settings_.menuSize))));
        }
    });
}

void CExternalTools::replaceTools(ExternalToolList tools) {
    // Processes started before stay with the tool of the same place only while the list keeps it.
    std::vector<int> processes(tools.size(), 0);
    // Example: old list [a, b], new [a, c]: a keeps its process, c gets 0, so autoClose never
    // treats b's process as c's.
    for (std::size_t i = 0; i < tools.size() && i < tools_.size(); ++i)
        if (tools[i].command == tools_[i].command) processes[i] = processes_[i];
    tools_ = std::move(tools);
    processes_ = std::move(processes);
    // A failed write is only logged; the new list stays in use until exit.
    if (!ToolListFile::write(paths_.settingsFile, tools_))
        Log::warning("CExternalTools", "the tool list could not be written");
    if (hooks.listChanged) hooks.listChanged();
}

void CExternalTools::click(int index) {
    if (index < 0 || index >= static_cast<int>(tools_.size())) return;
    const bool control = platform_.keys.control();
    const bool shift = platform_.keys.shift();
    // Exactly one of Ctrl and Shift changes the selection; neither or both run the tool.
    if (control != shift) {
        ExternalTool& tool = tools_[static_cast<std::size_t>(index)];
        if (control) {
            tool.selected = !tool.selected;
        } else {
            for (ExternalTool& other : tools_) other.selected = false;
            tool.selected = true;
        }
        // The selection change is only reported so the bar is drawn again; it is not written to
        // the file here.
        if (hooks.listChanged) hooks.listChanged();
        return;
    }
    run(index);
}

void CExternalTools::run(int index, IPageEngine* page) {
    if (index < 0 || index >= static_cast<int>(tools_.size())) return;
    const ExternalTool& tool = tools_[static_cast<std::size_t>(index)];
    if (tool.isSeparator()) return;
    ToolContext toolContext = context();
    // An explicit page overrides the active page's address in the context.
    if (page) toolContext.currentUrl = page->locationUrl();
    const ToolLaunch launch = planToolLaunch(tool, toolContext);
    bool ok = true;
    switch (launch.kind) {
        case ToolLaunch::Kind::Nothing:
            return;
        case ToolLaunch::Kind::Script: {
            const auto script = readFile(launch.file);
            // An unreadable or empty script does nothing and shows no message.
            if (!script || script->empty()) return;
            if (page)
                runner_.runIn(*script, page);
            else
                runner_.run(*script);
            return;
        }
        case ToolLaunch::Kind::Program:
            ok = platform_.shell.spawn(launch.argv, launch.workingFolder);
            break;
        case ToolLaunch::Kind::Document:
            ok = platform_.shell.openWithDefault(launch.file);
            break;
        case ToolLaunch::Kind::Invalid:
            ok = false;
            break;
    }
    // One warning for a failed spawn, a failed open or an invalid plan; Nothing and Script return
    // before this point.
    if (!ok)
        messageBox(platform_.dialogs, ids::ExternalToolFailed,
                   MessageBox::Ok | MessageBox::IconWarning);
}

void CExternalTools::runSelected(IPageEngine* page, bool automatic) {
    // The page is chosen once, so every selected tool runs on the same page.
    if (!page && hooks.activePage) page = hooks.activePage();
    if (!page) return;
    // A copy: a tool's run may change the list (a dialog, a plug-in's command).
    const ExternalToolList tools = tools_;
    for (std::size_t i = 0; i < tools.size(); ++i) {
        if (!tools[i].selected || tools[i].isSeparator()) continue;
        if (automatic) {
            // Programs never start by themselves after a download; script plug-ins run.
            const ToolLaunch launch = planToolLaunch(tools[i], context());
            if (launch.kind != ToolLaunch::Kind::Script) continue;
        }
        run(static_cast<int>(i), page);
    }
}

void CExternalTools::autoStart(bool firstInstance) {
    // A second instance starts nothing.
    if (!firstInstance) return;
    // Posted rather than started now, so the first start waits for the scheduler.
    platform_.scheduler.post([this] { autoStartFrom(0); });
}

void CExternalTools::autoStartFrom(std::size_t index) {
    for (; index < tools_.size(); ++index) {
        const ExternalTool& tool = tools_[index];
        if (!tool.autoStart || tool.isSeparator()) continue;
        const ToolLaunch launch = planToolLaunch(tool, context());
        // Only Program plans start, and only with startTracked set; any other auto-start tool
        // still uses up its pass.
        if (launch.kind == ToolLaunch::Kind::Program && hooks.startTracked) {
            // Started without parameters, in the browser's own folder.
            const int pid = hooks.startTracked({launch.argv.front()}, {});
            // Stored even when 0, which autoClose treats as no process.
            processes_[index] = pid;
            if (pid == 0) Log::warning("CExternalTools", "auto start failed: " + tool.name);
        }
        // One start per idle pass.
        if (index + 1 < tools_.size())
            platform_.scheduler.post([this, next = index + 1] { autoStartFrom(next); });
        return;
    }
}

void CExternalTools::autoClose() {
    for (std::size_t i = 0; i < tools_.size() && i < processes_.size(); ++i) {
        if (!tools_[i].autoClose || processes_[i] == 0) continue;
        if (hooks.askToClose) hooks.askToClose(processes_[i]);
        // Cleared so a second autoClose asks no process again.
        processes_[i] = 0;
    }
}

std::string CExternalTools::tooltipOf(const ExternalTool& tool) const {
    const std::string command = preparedToolCommand(tool.command, context());
    if (namesPluginFile(command))
        if (const auto plugin = readPlugin(command)) return plugin->comments;
    return command;
}

std::string CExternalTools::iconSourceOf(const ExternalTool& tool) const {
    const std::string command = preparedToolCommand(tool.command, context());
    if (namesPluginFile(command))
        if (const auto plugin = readPlugin(command))
            return plugin->icon.empty() ? std::string() : folderOf(command) + plugin->icon;
    return command;
}

}  // namespace velvane
