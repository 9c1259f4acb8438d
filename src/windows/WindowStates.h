#pragma once
#include <string>

namespace velvane {

class CChildFrame;
class CWindowManager;
struct PlatformServices;

// The states the user sets on a page window's tab: locked, protected by a password, marked,
// a fixed title and the forbid-auto-navigate switch, with the tab icons that show them.
class WindowStates {
  public:
    // The texts of the password dialog, in the current language.
    struct PasswordTexts {
        std::string caption;
        std::string prompt;
        std::string remember;
    };
    static PasswordTexts passwordTexts();

    WindowStates(CWindowManager& windows, PlatformServices& platform);

    // Locked windows survive every bulk close and ask before a single close. Ignored for a
    // protected window.
    void toggleLock(CChildFrame* window);
    // Protects an unprotected window with the password given, or lifts the protection when
    // the window's password is given; "Remember the Password" keeps it for the next time (in
    // memory only).
    void protect(CChildFrame* window);
    void toggleMark(CChildFrame* window);
    // Toggles the mark of every window whose address contains the text asked for.
    void markAlike(CChildFrame* reference);
    // Asks a fixed title for the window, or for every window when Shift is held.
    void askFixedTitle(CChildFrame* window);
    void toggleForbidAutoNavigate(CChildFrame* window);

    bool rememberPassword() const { return remember_; }

  private:
    // Shows a state icon (saving the one it covers) or gives the saved one back; the tab
    // shows state icons only while the page is idle.
    void showStateIcon(CChildFrame& window, int icon);
    void restoreSavedIcon(CChildFrame& window);
    void flipMark(CChildFrame& window);

    CWindowManager& windows_;
    PlatformServices& platform_;
    std::string remembered_;
    bool remember_ = false;
};

}  // namespace velvane
