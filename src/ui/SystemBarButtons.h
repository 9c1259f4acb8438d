#pragma once
#include <array>
#include <functional>
#include <string>

namespace velvane {

class CommandTable;
struct AppSettings;

// The system bar's six page-window buttons (previous, next, close all, minimise, restore,
// close), each shown after its WinButtons switch; the "System Bar Buttons" menu items switch
// them.
class SystemBarButtons {
  public:
    struct Button {
        int menuCommand;  // the menu item that shows or hides the button
        int command;      // what the button does
        int image;        // index in "SystemBar.bmp"
    };
    static const std::array<Button, 6>& all();

    // A switched button is written to section WinButtons of settingsFile at once.
    SystemBarButtons(AppSettings& settings, std::string settingsFile)
        : settings_(settings), settingsFile_(std::move(settingsFile)) {}

    struct Hooks {
        std::function<void()> rebuild;
    } hooks;

    void registerCommands(CommandTable& commands);
    bool shown(int position) const;
    void toggle(int position);

  private:
    int& switchOf(int position) const;

    AppSettings& settings_;
    std::string settingsFile_;
};

}  // namespace velvane
