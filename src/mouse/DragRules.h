#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PageEngine.h"

namespace velvane {

// The kinds of things dragged in a page, numbered as the drag menus and actions know them.
enum class DragKind { Image = 1, Link = 2, Text = 3 };
enum class DragDirection { Up, Down, Left, Right };

// What a drag action setting asks for.
struct DragAction {
    enum class Type { None, Collector, Menu, Refuse, Command };
    Type type = Type::None;
    int command = 0;
    bool operator==(const DragAction&) const = default;
};

// What was dragged, as the drag commands see it.
struct DraggedItem {
    DragKind kind = DragKind::Image;
    std::string address;
    std::string text;
    std::string file;
    // Neither text nor files came with the drop.
    bool empty = false;
};

// The rules of the drag actions, free of any state.
namespace drag_rules {

// Drops this long after the drag began ignore the direction settings.
inline constexpr std::int64_t kSlowDropMicros = 3'000'000;
// A dropped file's path is kept to this many bytes.
inline constexpr std::size_t kMaxFileBytes = 1024;

// Right when dx > |dy| and dx > 0, left, down and up alike; anything else (a drop on the start
// point, an exact diagonal) counts as right.
DragDirection direction(int dx, int dy);

// The kind, address and text of a drop. A link is a link unless the drag started on an image
// that is no link; text alone is text; anything else is the image at the drag's start.
// previousText: the dragged text of the last drop, which an image drop keeps.
DraggedItem itemOf(const PageDrop& drop, const std::string& previousText);

// The action of a setting's value for a kind; a value beyond the kind's list does nothing.
DragAction actionFor(DragKind kind, int value);
// The option page's captions of a kind's actions, in value order.
std::vector<std::string> actionCaptions(DragKind kind);

// The address after the first "://" at or after position 6: from its first "http://", else
// "https://", "ftp://" or "file://" there; the address itself when none is found.
std::string jumpAddress(const std::string& address);

// A link the drag opens is searched for instead when it looks like a word or a mail name.
bool searchInsteadOfLink(const std::string& address);

// A favourite's title: each of \ / : * ? < > | " CR LF becomes "_".
std::string favoriteTitle(const std::string& text);

}  // namespace drag_rules
}  // namespace velvane
