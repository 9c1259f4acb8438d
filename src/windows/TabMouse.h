#pragma once
#include <functional>
#include <vector>

namespace velvane {

class CTabBar;

// A mouse event on the tab bar, as the toolkit reports it.
struct TabMouseEvent {
    enum class Kind { Press, Release, Move, DoubleClick, Wheel, Leave };
    Kind kind = Kind::Move;
    int button = 0;  // 1 left, 2 middle, 3 right
    bool control = false;
    int x = 0;
    int y = 0;
    int wheel = 0;  // above 0 forward (away from the user), below 0 backward

    static TabMouseEvent press(int button, int x, int y, bool control = false) {
        return {Kind::Press, button, control, x, y, 0};
    }
    static TabMouseEvent release(int button, int x, int y, bool control = false) {
        return {Kind::Release, button, control, x, y, 0};
    }
    static TabMouseEvent move(int x, int y) { return {Kind::Move, 0, false, x, y, 0}; }
    static TabMouseEvent doubleClick(int button, int x, int y) {
        return {Kind::DoubleClick, button, false, x, y, 0};
    }
    static TabMouseEvent wheelTurn(int steps, int x, int y) {
        return {Kind::Wheel, 0, false, x, y, steps};
    }
};

// What a mouse event asks for; the tab bar's owner carries it out.
struct TabMouseAction {
    enum class Kind {
        Activate,          // index: the tab whose window becomes active
        Close,             // index: close the tab's page window
        Move,              // index moves so that it lands at value
        ContextMenu,       // index: the tab menu for this tab, at x, y
        ProtectedMessage,  // index: the protection message instead of the menu
        TabAction,         // value: a tab action (AllowDBC/MC/RC values) on tab index
        Command,           // value: a main-frame command id
        CloseIcon,         // index: the tab showing the close icon, -1 for none
        DragCursor,        // value: 1 the drag cursor, 0 the normal one
        Scroll,            // value: tabs to scroll a single row by
    };
    Kind kind = Kind::Command;
    int index = -1;
    int value = 0;
    int x = 0;
    int y = 0;

    bool operator==(const TabMouseAction&) const = default;
};

// Tab actions of the double, middle and Ctrl+right clicks.
namespace TabActionValue {
inline constexpr int None = 0;
inline constexpr int CloseWindow = 1;
inline constexpr int SaveAs = 2;
inline constexpr int SaveHtml = 3;
inline constexpr int AutoSave = 4;
inline constexpr int LockWindow = 5;
inline constexpr int Refresh = 6;
inline constexpr int AutoSortSave = 7;
}  // namespace TabActionValue

// Which button closes a tab by a click on its icon; the numbers are the stored setting.
enum class ClickClose { Off = 0, RightButton = 1, LeftButton = 2 };

// The mouse rules of the tab bar as a small state machine: events in, actions out. It reads the
// bar's layout for hit testing and asks whether a tab is protected and not active.
class TabMouse {
  public:
    struct Options {
        ClickClose clickClose = ClickClose::Off;
        int allowDbc = TabActionValue::CloseWindow;
        int allowMc = TabActionValue::AutoSave;
        int allowRc = TabActionValue::LockWindow;
        bool wheelOnTab = false;
        int leftDoubleClickBlank = 32772;
        int rightDoubleClickBlank = 32773;
    };

    TabMouse(const CTabBar& bar, std::function<bool(int index)> guarded);

    void setOptions(const Options& options) { options_ = options; }
    const Options& options() const { return options_; }

    std::vector<TabMouseAction> handle(const TabMouseEvent& event);

    bool dragging() const { return drag_.index >= 0; }
    bool closePressActive() const { return closePress_.index >= 0; }

  private:
    using Actions = std::vector<TabMouseAction>;
    void onPress(const TabMouseEvent& event, Actions& out);
    void onRelease(const TabMouseEvent& event, Actions& out);
    void onMove(const TabMouseEvent& event, Actions& out);
    void onDoubleClick(const TabMouseEvent& event, Actions& out);
    void onLeave(Actions& out);
    bool startClosePress(int index, int button, Actions& out);
    // Ends a click-close press; true when it closed its tab.
    bool endClosePress(Actions& out);
    void endDrag(Actions& out);
    void tabAction(int value, int index, Actions& out) const;
    bool guarded(int index) const { return guarded_ && guarded_(index); }

    const CTabBar& bar_;
    std::function<bool(int)> guarded_;
    Options options_;
    struct Drag {
        int index = -1;
        bool cursorShown = false;
    } drag_;
    struct ClosePress {
        int index = -1;
        int button = 0;
        bool iconShown = false;
    } closePress_;
};

}  // namespace velvane
