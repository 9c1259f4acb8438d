#pragma once
#include <functional>
#include <string>

#include "platform/ScreenMetrics.h"

namespace velvane {

class CommandTable;
class IFrameView;
struct AppSettings;

// The monitor window: a small always-on-top window with the program icon and the load
// percentage, placed at Monitor/left,top (kept on the screen), with MonitorTrans opacity.
// "Monitor" shows and closes it; ShowMonitor shows it at start; the exit sequence writes its
// visibility and position.
class MonitorWindow {
  public:
    static constexpr int kSize = 32;
    // The option page's lower bound: a lower opacity would make the window all but invisible.
    static constexpr int kMinimumOpacity = 5;

    MonitorWindow(AppSettings& settings, IFrameView& frame, const IScreenMetrics& screen);

    // What the toolkit window does; each is filled by the toolkit.
    struct View {
        std::function<void(const Rect& rect, double opacity)> show;
        std::function<void()> hide;
        std::function<bool()> visible;
        std::function<Rect()> rect;
        std::function<void(double opacity)> setOpacity;
        std::function<void(const std::string& text)> setLabel;
    } view;

    void registerCommands(CommandTable& commands);
    // "Monitor": closes the window when it shows, else shows it and brings the main frame up.
    void toggle();
    void show();
    bool visible() const { return view.visible && view.visible(); }
    // The load percentage ("45%"), or "" to hide the label.
    void setLabel(const std::string& text);
    // A new MonitorTrans from the options; values below kMinimumOpacity are ignored.
    bool setOpacity(int opacity);
    // The delayed initialisation: shows the window when ShowMonitor is set.
    void showAtStart();
    // The exit sequence: ShowMonitor and the position, into the settings in memory.
    void rememberState();

  private:
    Rect placement() const;

    AppSettings& settings_;
    IFrameView& frame_;
    const IScreenMetrics& screen_;
    std::string label_;
};

}  // namespace velvane
