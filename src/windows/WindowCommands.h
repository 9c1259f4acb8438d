#pragma once
#include <functional>
#include <string>

namespace velvane {

class CWindowManager;
class CommandSink;
class CommandTable;
class IDialogs;
struct AppSettings;

// The window manager's commands in the main frame's command table: the New commands, the
// single and bulk closes, switching between windows, arranging them and the tab states. A
// command from the tab menu acts on the context tab; the main menu's act on the active window.
class WindowCommands {
  public:
    // Registers in table; commands run other commands through sink.
    WindowCommands(CommandTable& table, CommandSink& sink, IDialogs& dialogs, AppSettings& settings,
                   CWindowManager& windows);

    void registerAll();

    // The command at a position of the New submenu (the NewWindow setting); 0 for a separator
    // or a position outside it.
    static int newSubmenuCommand(int position);

  private:
    void registerNewCommands();
    void registerCloseCommands();
    void registerSwitchCommands();
    void registerStateCommands();
    void registerArrangeCommands();
    bool activateNew() const;
    // Asks the bulk-close confirmation when its switch is on; true to go ahead.
    bool confirmCloseAll(int confirmSwitch);
    // Closes every tab whose text (its address or title) contains what the user enters.
    void closeAlike(bool byTitle);

    CommandTable& table_;
    CommandSink& sink_;
    IDialogs& dialogs_;
    AppSettings& settings_;
    CWindowManager& windows_;
};

}  // namespace velvane
