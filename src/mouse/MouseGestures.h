#pragma once
#include <functional>
#include <string>

#include "mouse/GestureTable.h"
#include "mouse/StrokeRecorder.h"
#include "navigation/UserInputRecorder.h"
#include "platform/PageEngine.h"

namespace velvane {

class CFixedHtmlView;
class CommandSink;
class CommandTable;
class IniFile;
struct AppSettings;

// Right-button gestures, the right-button page drag, the six mouse-button actions and the
// right-button wheel over the pages. The page views hand it their pointer input before the
// engine sees it; it runs the commands bound to what the user did.
class MouseGestures {
  public:
    // What follows the gesture on the screen while it is drawn.
    struct Hooks {
        // The first pane of the status bar.
        std::function<void(const std::string& text)> statusText;
        // The name of a command as the main menu shows it ("None" for 0).
        std::function<std::string(int command)> commandName;
        // The tab bar's context menu leaves its tab target behind for the one command it issued.
        std::function<void()> clearTabTarget;
        // The trail over the page: starts at a point, goes on to a point, ends.
        std::function<void(CFixedHtmlView& view, int x, int y)> trailStart;
        std::function<void(int x, int y)> trailPoint;
        std::function<void()> trailEnd;
    };

    MouseGestures(AppSettings& settings, CommandSink& commands);

    Hooks hooks;

    // Reads the gesture table (at the delayed start).
    void loadTable(const IniFile& settingsFile);
    void setTable(GestureTable table) { table_ = std::move(table); }
    const GestureTable& table() const { return table_; }

    // "Mouse Drag Page" and "Mouse Gesture": each switches the other off.
    void registerCommands(CommandTable& commands);

    // Input over a page view: whether it is consumed, and the command that took it.
    UserInputRecorder::MouseTaken onInput(CFixedHtmlView& view, const PageInput& input);

    // Runs the command of a gesture or mouse action at a page point: 0 does nothing, a link
    // action opens the link under the point, any other id is posted to the main frame. False
    // when a link action found no link to open.
    bool execute(int command, CFixedHtmlView& view, int x, int y);

    // The gesture drawn so far (for the status text and tests).
    std::string strokes() const { return recorder_.strokes(); }
    bool capturing() const { return captureView_ != nullptr; }

    // The status text for strokes bound to command.
    std::string statusTextFor(const std::string& strokes, int command) const;

  private:
    UserInputRecorder::MouseTaken rightDown(CFixedHtmlView& view, const PageInput& input);
    UserInputRecorder::MouseTaken rightUp(CFixedHtmlView& view, const PageInput& input);
    UserInputRecorder::MouseTaken moved(CFixedHtmlView& view, const PageInput& input);
    UserInputRecorder::MouseTaken leftUp(CFixedHtmlView& view, const PageInput& input);
    UserInputRecorder::MouseTaken wheel(CFixedHtmlView& view, const PageInput& input);
    void startCapture(CFixedHtmlView& view, const PageInput& input);
    void endCapture();
    // Ends the capture after a rocker click or the wheel: releasing the right button then
    // shows no context menu.
    void swallowRightRelease();

    AppSettings& settings_;
    CommandSink& commands_;
    GestureTable table_;
    StrokeRecorder recorder_;
    // The view that holds the right button's capture (identity only), or none.
    const CFixedHtmlView* captureView_ = nullptr;
    int anchorX_ = 0;
    int anchorY_ = 0;
    int previousX_ = 0;
    int previousY_ = 0;
    bool rightClickPending_ = false;
    bool swallowRightUp_ = false;
    bool trailShown_ = false;
};

}  // namespace velvane
