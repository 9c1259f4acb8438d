/*
 * Sorts a finished page drag into link, text or image and maps an option value to the action
 * stored for that kind. It also holds the string rules the drag commands apply: the direction of a
 * drag from its offsets, the jump target hidden inside an address, whether a link is searched for
 * instead, and a title safe for a favourite. All of it is stateless; the option lists are built
 * once and shared by actionFor and actionCaptions, so a value's action and its caption come from
 * the same entry.
 */
#include "mouse/DragRules.h"

#include <cstdlib>

#include "navigation/AddressFunctions.h"
#include "ui/CommandIds.h"

namespace velvane::drag_rules {
namespace {

using Type = DragAction::Type;

// Pairs an action with its option caption, so each list's order defines the setting values.
struct Choice {
    DragAction action;
    const char* caption;
};

DragAction run(int command) {
    return {Type::Command, command};
}

// Function-local statics are built on the first call and shared by every later call; a kind
// outside the enum falls to the text list.
const std::vector<Choice>& choices(DragKind kind) {
    // In this list the "Open" caption maps to Refuse, not to a command.
    static const std::vector<Choice> image{
        {{Type::None}, "None"},
        {{Type::Collector}, "Collector"},
        {{Type::Refuse}, "Open"},
        {{Type::Menu}, "Pop Menu"},
        {run(cmd::DragShowUrl), "Show URL"},
        {run(cmd::AddToContentFilter), "Add to Filter"},
        {run(cmd::DragEditUrl), "Edit URL"},
        {run(cmd::DragCopyUrl), "Copy URL"},
        {run(cmd::DragShowImage), "Show Image"},
        {run(cmd::DragOpenUrl), "Open URL"},
    };
    static const std::vector<Choice> link{
        {{Type::None}, "None"},
        {{Type::Collector}, "Collector"},
        {{Type::Menu}, "Pop Menu"},
        {run(cmd::DragOpenUrl), "Open"},
        {run(cmd::DragOpenForeground), "Open in Foreground"},
        {run(cmd::DragOpenInOtherBrowser), "Open In IE"},
        {run(cmd::DragOpenJumpUrl), "Open Jump URL"},
        {run(cmd::DragEditText), "Edit Text"},
        {run(cmd::DragCopyText), "Copy Text"},
        {run(cmd::DragEditUrl), "Edit URL"},
        {run(cmd::DragCopyUrl), "Copy URL"},
        {run(cmd::AddToContentFilter), "Add to Filter"},
        {run(cmd::DragAddToFavorites), "Add to Favorite"},
        {run(cmd::DragOpenBackground), "Open in Background"},
        {run(cmd::DragOpenOtherSide), "Open in Other Side"},
        {run(cmd::DragShowImage), "Show Image"},
        {run(cmd::DragEditImageUrl), "Edit Image URL"},
    };
    static const std::vector<Choice> text{
        {{Type::None}, "None"},
        {{Type::Collector}, "Collector"},
        {{Type::Menu}, "Pop Menu"},
        {run(cmd::DragOpenUrl), "Open"},
        {run(cmd::DragOpenForeground), "Open in Foreground"},
        {run(cmd::DragOpenInOtherBrowser), "Open in IE"},
        {run(cmd::DragSearch), "Search"},
        {run(cmd::DragHighlight), "Highlight"},
        {run(cmd::DragFindInPage), "Find in Page"},
        {run(cmd::DragSaveText), "Save Text"},
        {run(cmd::DragAutoSaveText), "Auto Save Text"},
        {run(cmd::DragEditText), "Edit Text"},
        {run(cmd::DragCopyText), "Copy Text"},
        {run(cmd::DragOpenSelectedLinks), "Open Selected Links"},
        {run(cmd::AddToContentFilter), "Add to Filter"},
        {run(cmd::DragOpenBackground), "Open in Background"},
        {run(cmd::DragOpenOtherSide), "Open in Other Side"},
    };
    switch (kind) {
        case DragKind::Image:
            return image;
        case DragKind::Link:
            return link;
        case DragKind::Text:
        default:
            return text;
    }
}

}  // namespace

// The dx > ay test equals |dx| > |dy| here, because dx > 0 is also required. For example, dx = 3
// and dy = -7 give Up. dx = -5 and dy = 5 meet no test and give Right.
DragDirection direction(int dx, int dy) {
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    if (dx > ay && dx > 0) return DragDirection::Right;
    if (ax > ay && dx < 0) return DragDirection::Left;
    if (dy > ax && dy > 0) return DragDirection::Down;
    if (ay > ax && dy < 0) return DragDirection::Up;
    return DragDirection::Right;
}

DraggedItem itemOf(const PageDrop& drop, const std::string& previousText) {
    DraggedItem item;
    // An image pressed outside any link makes the drop an image even when link or text data came
    // with it.
    const bool plainImage = !drop.imageAtPress.empty() && drop.linkAtPress.empty();
    if (!drop.link.empty() && !plainImage) {
        item.kind = DragKind::Link;
        item.address = drop.link;
        item.text = drop.linkTitle;
        return item;
    }
    // The drop.link.empty() test only matters when plainImage is false; with plainImage true, both
    // branches are skipped anyway.
    if (!drop.text.empty() && drop.link.empty() && !plainImage) {
        item.kind = DragKind::Text;
        item.address = item.text = drop.text;
        return item;
    }
    item.kind = DragKind::Image;
    item.address = drop.imageAtPress;
    item.text = previousText;
    // Only the first dropped file is kept, cut to kMaxFileBytes bytes.
    if (!drop.files.empty()) item.file = drop.files.front().substr(0, kMaxFileBytes);
    // empty is set only on image items; link and text items keep the false default.
    item.empty = drop.text.empty() && drop.link.empty() && drop.files.empty();
    return item;
}

DragAction actionFor(DragKind kind, int value) {
    const auto& list = choices(kind);
    // Index 0 of every list is None, and out-of-range values also return the default None action.
    if (value < 0 || static_cast<std::size_t>(value) >= list.size()) return {};
    return list[static_cast<std::size_t>(value)].action;
}

std::vector<std::string> actionCaptions(DragKind kind) {
    std::vector<std::string> captions;
    for (const Choice& choice : choices(kind)) captions.emplace_back(choice.caption);
    return captions;
}

std::string jumpAddress(const std::string& address) {
    if (address.size() <= 6 || address.find("://", 6) == std::string::npos) return address;
    for (const char* scheme : {"http://", "https://", "ftp://", "file://"}) {
        const std::size_t at = address.find(scheme, 6);
        if (at != std::string::npos) return address.substr(at);
    }
    return address;
}

bool searchInsteadOfLink(const std::string& address) {
    if (AddressFunctions::isBareWord(address)) return true;
    // The search for '@' starts at position 1, so a leading '@' alone never turns a link into a
    // search.
    const std::size_t at = address.find('@', 1);
    return at != std::string::npos && !AddressFunctions::isAddressLike(address);
}

std::string favoriteTitle(const std::string& text) {
    // The copy keeps its length, since each forbidden character is swapped one for one with "_".
    std::string title = text;
    for (char& c : title) {
        switch (c) {
            case '\\':
            case '/':
            case ':':
            case '*':
            case '?':
            case '<':
            case '>':
            case '|':
            case '"':
            case '\r':
            case '\n':
                c = '_';
                break;
            default:
                break;
        }
    }
    return title;
}

}  // namespace velvane::drag_rules
