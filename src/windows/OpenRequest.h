#pragma once
#include <cstdint>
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

// When a window opened for an address loads it: at once, or when the user first brings it to the
// front (a restored page that waits gets its tab, title and address at once).
enum class InitialLoad { Now, WhenActivated };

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
    InitialLoad initialLoad = InitialLoad::Now;
    // The title a page that waits for its load shows meanwhile.
    std::string title;
    // Download-control flags the page starts with instead of the default ones.
    std::optional<std::uint32_t> downloadControl;
};

// One page of a restore: a visit list, a closed page, a group member.
struct RestoreEntry {
    std::string url;
    std::string title;
    bool locked = false;
    std::optional<std::uint32_t> downloadControl;
    // The flags are the page's own for good (a group member's), not only what it starts with.
    bool downloadControlFixed = false;
};

}  // namespace velvane
