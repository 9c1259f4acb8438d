#pragma once

namespace velvane {

class IFrameView;
struct AppSettings;

// Bits of FullScreenShow and AutoHideShow. Only the bars the main window has are hidden; the
// others keep their bits so the stored sets stay what they are.
namespace FrameBar {
inline constexpr unsigned Toolbar = 1u << 0;
inline constexpr unsigned ExternalToolbar = 1u << 1;
inline constexpr unsigned Address = 1u << 2;
inline constexpr unsigned Search = 1u << 3;
inline constexpr unsigned Favorites = 1u << 4;
inline constexpr unsigned Links = 1u << 5;
inline constexpr unsigned Tabs = 1u << 6;
inline constexpr unsigned System = 1u << 7;
inline constexpr unsigned Menu = 1u << 8;
inline constexpr unsigned Status = 1u << 9;
// The bars the main window has today.
inline constexpr unsigned Present = Toolbar | ExternalToolbar | Address | Search | Favorites |
                                    Links | Tabs | System | Menu | Status;
}  // namespace FrameBar

// Full screen (F11) and auto hide (F12): which bars give way to the page, and the bars coming
// back while the pointer is at the top edge in auto hide. The switches live in the settings, so
// the exit sequence writes the modes the user left the program in.
class ScreenModes {
  public:
    ScreenModes(IFrameView& view, AppSettings& settings);

    bool fullScreen() const;
    bool autoHide() const;
    void toggleFullScreen();
    void toggleAutoHide();
    // Start-up: enters the modes the settings ask for.
    void enterStoredModes();
    // A changed bar set takes effect at once.
    void apply();

    // What the view reports while auto hide watches the top edge.
    void onPointerAtTopEdge();
    void onPointerLeftBars();
    bool barsRevealed() const { return revealed_; }
    // The bars hidden now (FrameBar bits of the present bars).
    unsigned hiddenBars() const;

  private:
    IFrameView& view_;
    AppSettings& settings_;
    bool revealed_ = false;
};

}  // namespace velvane
