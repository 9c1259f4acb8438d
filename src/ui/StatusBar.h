#pragma once
#include <functional>
#include <string>

#include "ui/StatusInfo.h"

namespace velvane {

class CommandTable;
class IClock;
class IFrameView;
class ISystemFigures;
struct AppSettings;

// The main frame's status bar as the logic drives it: the load progress (its pane, the frame's
// title and the monitor window's label) and the information field, refreshed on the status
// timer and on every progress change of the active page.
class StatusBar {
  public:
    StatusBar(IFrameView& view, const IClock& clock, const ISystemFigures& figures,
              AppSettings& settings, CommandTable& commands);

    struct Hooks {
        // The frame's title as the window manager composes it (with the load percentage while
        // the active page loads).
        std::function<std::string()> frameTitle;
        // The percent label of the monitor window; empty text hides it.
        std::function<void(const std::string&)> monitorLabel;
    } hooks;

    StatusInfo& info() { return info_; }
    // The active page's load progress; negative while it is idle.
    void showProgress(int progress);
    // Composes the information field from StatusDispFormat and shows it when it changed.
    void updateInfo();
    const std::string& infoText() const { return infoText_; }
    // A short message in the message pane, such as the progress of a download.
    void showMessage(const std::string& text);

    // "45%-VelvaneBrowser" for 45; the plain title for a negative progress.
    static std::string progressTitle(int progress, const std::string& appTitle);

  private:
    IFrameView& view_;
    AppSettings& settings_;
    StatusInfo info_;
    // What the progress pane shows now: -1 while it is narrowed.
    int shownProgress_ = -1;
    std::string infoText_;
    bool infoShown_ = false;
};

}  // namespace velvane
