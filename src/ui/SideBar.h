#pragma once
#include <functional>
#include <map>
#include <optional>

#include "platform/FrameView.h"

namespace velvane {

class CommandTable;
struct AppSettings;

// The side bar area at the left of the pages: which panel is open and how wide it is. The open
// panel's caption and the width are kept in ExpBar and ExpWidth, and the stored panel opens at
// start.
class SideBar {
  public:
    using Panel = IFrameView::SidePanel;

    SideBar(IFrameView& view, AppSettings& settings);

    // Commands 32793 (favorites) and 32842 (history): toggle their panel, checked while it is
    // open, greyed while the toolkit has no such panel.
    void registerCommands(CommandTable& commands);

    void show(Panel panel);
    void hide();
    void toggle(Panel panel);
    std::optional<Panel> current() const { return current_; }

    // Opens the panel ExpBar names (its caption in the language in use).
    void openStored();
    // Writes the open panel's caption and the width into the settings (before they are saved).
    void rememberState();

    // Runs each time the panel is shown, so that it can fill itself.
    void whenShown(Panel panel, std::function<void()> fill);

  private:
    IFrameView& view_;
    AppSettings& settings_;
    std::optional<Panel> current_;
    std::map<Panel, std::function<void()>> fillers_;
};

}  // namespace velvane
