#pragma once
#include <functional>
#include <string>

namespace velvane {

// What the page views leave for the main window's chrome and ask of it: the secure icon of the
// active page, where the user last pressed in a page, the start page the home page lock keeps,
// and whether the window and its address edit have the focus. The main frame owns one; the
// toolkit fills the hooks.
class FrameChrome {
  public:
    struct Hooks {
        // The status bar's security icon follows the active page.
        std::function<void(bool secure)> secureIconChanged;
        // Whether the main window is the active window, and whether the keyboard focus is in
        // the address or search edit.
        std::function<bool()> frameActive;
        std::function<bool()> editHasFocus;
        // A page's top-level document finished loading.
        std::function<void()> documentComplete;
        // The active page's load progress changed (negative: it stopped loading).
        std::function<void(int progress)> activeProgress;
    };

    explicit FrameChrome(std::string homePage) : rememberedHomePage_(std::move(homePage)) {}

    Hooks hooks;

    void setSecureIcon(bool secure) {
        secureIcon_ = secure;
        if (hooks.secureIconChanged) hooks.secureIconChanged(secure);
    }
    bool secureIcon() const { return secureIcon_; }

    // A mouse button went down at x, y in a page.
    void recordPagePress(int x, int y) {
        lastPageX_ = x;
        lastPageY_ = y;
    }
    int lastPageX() const { return lastPageX_; }
    int lastPageY() const { return lastPageY_; }

    // The most recent navigation of any page that went on to its checks.
    void recordNavigation(const std::string& address) { lastNavigationAddress_ = address; }
    const std::string& lastNavigationAddress() const { return lastNavigationAddress_; }

    const std::string& rememberedHomePage() const { return rememberedHomePage_; }
    void rememberHomePage(const std::string& address) { rememberedHomePage_ = address; }

    // Unanswered, the window counts as inactive and the edit as focused, so a finished load
    // leaves the focus alone.
    bool frameActive() const { return hooks.frameActive && hooks.frameActive(); }
    bool editHasFocus() const { return !hooks.editHasFocus || hooks.editHasFocus(); }

    void documentComplete() {
        if (hooks.documentComplete) hooks.documentComplete();
    }
    void activeProgress(int progress) {
        if (hooks.activeProgress) hooks.activeProgress(progress);
    }

  private:
    bool secureIcon_ = false;
    int lastPageX_ = 0;
    int lastPageY_ = 0;
    std::string lastNavigationAddress_;
    std::string rememberedHomePage_;
};

}  // namespace velvane
