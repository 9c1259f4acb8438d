#pragma once

namespace velvane {

class CChildFrame;
class CFixedHtmlView;
class CWindowManager;
class CommandTable;
class IScheduler;
struct AppSettings;

// Auto scroll: the page of the active page window moves down on a timer, at one of three
// speeds or at the speed the pointer sets in the strip along the page's right edge. Only the
// active page ever scrolls: its timer stops when another page window becomes active.
class AutoScroll {
  public:
    AutoScroll(IScheduler& scheduler, AppSettings& settings, CWindowManager& windows);

    void registerCommands(CommandTable& commands);

    // Starts the view's timer when it is due and not running yet.
    void start(CFixedHtmlView& view);
    // Stops the timer and starts it again with the value (a speed, or an interval under mouse
    // control) when it is still due.
    void restart(CFixedHtmlView& view, int value);
    void stop(CFixedHtmlView& view);
    bool running(const CFixedHtmlView& view) const;

    // The view's page window became (true) or stopped being (false) the active one.
    void activeChanged(CFixedHtmlView& view, bool active);
    // The active page completed its document (run) or reported load progress (run is false for a
    // new page starting to load).
    void loadChanged(CFixedHtmlView& view, bool run);

    bool allWindows() const { return allWindows_; }

  private:
    bool wanted(const CFixedHtmlView& view) const;
    // Loading with the after-download flag set: no scrolling yet.
    bool heldBack(const CFixedHtmlView& view) const;
    int intervalFor(const CFixedHtmlView& view, int value) const;
    void run(CFixedHtmlView& view, int interval);
    void tick(CFixedHtmlView& view);
    void step(CFixedHtmlView& view);
    void followPointer(CFixedHtmlView& view);
    CFixedHtmlView* activeView();

    IScheduler& scheduler_;
    AppSettings& settings_;
    CWindowManager& windows_;
    float speedFactor_;
    bool allWindows_ = false;
};

}  // namespace velvane
