#pragma once
#include <optional>
#include <string>

namespace velvane {

class CFixedHtmlView;

// How the open-page operation finds its window.
enum class OpenMode {
    Create,     // a new window, or an idle blank one, and no navigation
    Open,       // an idle blank window or a new one, then the navigation
    AlwaysNew,  // always a new window, then the navigation
};

// What the window navigates to.
enum class OpenTarget { Blank, HomePage, Address };

// Where the tab of a new window goes; the numbers are the stored NewSequence values.
enum class TabPlacement { Tail = 0, Next = 1, Previous = 2 };

// One call of the open-page operation.
struct OpenRequest {
    OpenMode mode = OpenMode::Open;
    OpenTarget target = OpenTarget::Address;
    std::string url;
    // The page that asked for the window: the new view takes its settings.
    CFixedHtmlView* source = nullptr;
    bool activate = false;
    // Where the tab goes; the NewSequence setting when not given.
    std::optional<TabPlacement> placement;
};

}  // namespace velvane
