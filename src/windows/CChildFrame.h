#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/FrameView.h"
#include "windows/CFixedHtmlView.h"
#include "windows/OpenRequest.h"

namespace velvane {

// Bits of a page window's open flags, copied from the link action that opened it.
namespace OpenFlag {
inline constexpr int Open = 1;
inline constexpr int Foreground = 2;
inline constexpr int Background = 4;
inline constexpr int OtherSide = 8;  // the tab goes on the other side of the current one
}  // namespace OpenFlag

// A page window: one page with the states the user sets on its tab.
class CChildFrame {
  public:
    CChildFrame(PageServices& services, CWindowManager& windows,
                std::unique_ptr<IPageEngine> engine, std::int64_t createdMicros);

    CFixedHtmlView& view() { return *view_; }
    const CFixedHtmlView& view() const { return *view_; }

    // The text its tab and the window title show: the fixed title when set, else the title.
    std::string displayTitle() const;

    std::string title;
    std::string fixedTitle;
    // The window's own text: its title, unless titles are kept off the window caption.
    std::string windowText;
    bool locked = false;
    bool isProtected = false;
    std::string protectPassword;
    bool marked = false;
    bool activateOnOpen = false;
    // Where the tab goes when the opener chose it; the NewSequence setting otherwise.
    std::optional<TabPlacement> placement;
    int openFlags = 0;
    // Set while an activation started by a click on the tab at this index runs.
    bool tabActivation = false;
    int tabActivationIndex = -1;
    std::int64_t creationMicros = 0;
    // How the window sits in the page area, and whether it is there yet: a window opened in
    // the background is shown only when its first navigation gives it a tab.
    IFrameView::PageState state = IFrameView::PageState::Maximized;
    bool shown = false;
    // Tells this window from one made later at the same address, after a modal dialog let
    // posted closes run.
    std::uint64_t serial = 0;

  private:
    std::unique_ptr<CFixedHtmlView> view_;
};

}  // namespace velvane
