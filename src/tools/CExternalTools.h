#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/PlatformServices.h"
#include "tools/ExternalTool.h"
#include "tools/ToolLaunch.h"

namespace velvane {

class CommandTable;
class DynamicMenus;
class PageScriptRunner;
class ToolDialogModel;
struct AppPaths;
struct AppSettings;

// External tools and plug-ins: the tool list (section ExUtils), its menu and bar, running one
// tool or the selected ones on a page, the scripts run after every page download, and the
// programs started with the browser and asked to close when it exits.
class CExternalTools {
  public:
    struct Hooks {
        // The active page, or none.
        std::function<IPageEngine*()> activePage;
        // Starts argv in folder and keeps track of the process; its id, or 0 when it failed.
        std::function<int(const std::vector<std::string>& argv, const std::string& folder)>
            startTracked;
        // Asks a process this program started to close (never any other).
        std::function<void(int pid)> askToClose;
        // The tool list changed: the bar is built again.
        std::function<void()> listChanged;
        // Runs the Set External Toolbar dialog; true for OK.
        std::function<bool(ToolDialogModel& model)> dialog;
    };

    CExternalTools(PlatformServices& platform, AppSettings& settings, const AppPaths& paths,
                   PageScriptRunner& runner);

    Hooks hooks;

    void registerCommands(CommandTable& commands);
    void registerMenus(DynamicMenus& menus);

    const ExternalToolList& tools() const { return tools_; }
    // Replaces the list and writes it (the dialog's OK).
    void replaceTools(ExternalToolList tools);

    // A click on tool i (menu item or button): Ctrl toggles its selected mark, Shift makes it the
    // only selected one; otherwise it runs for the active page.
    void click(int index);
    // Runs tool i; page given for automatic runs, none means the active page.
    void run(int index, IPageEngine* page = nullptr);
    // "Run Selected in Current Window": every selected tool; automatic (after a page download):
    // only the selected script plug-ins, in the given page.
    void runSelected(IPageEngine* page, bool automatic);
    // After start-up, in the first instance only: the auto-start programs, one per idle pass.
    void autoStart(bool firstInstance);
    // At exit: the auto-close programs this browser started are asked to close.
    void autoClose();

    // The plug-in of a plugin.ini file, read from disk.
    static std::optional<PluginInfo> readPlugin(const std::string& path);
    // The tooltip of a tool: its command, or a plug-in's comments.
    std::string tooltipOf(const ExternalTool& tool) const;
    // A plug-in's icon file, else the command (the toolkit looks its icon up).
    std::string iconSourceOf(const ExternalTool& tool) const;

    ToolContext context() const;

  private:
    void autoStartFrom(std::size_t index);

    PlatformServices& platform_;
    AppSettings& settings_;
    const AppPaths& paths_;
    PageScriptRunner& runner_;
    ExternalToolList tools_;
    // The process each tool's auto start began, 0 when none (in list order).
    std::vector<int> processes_;
};

}  // namespace velvane
