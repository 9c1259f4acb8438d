/*
 * Holds the fixed table of main tool bar buttons and the queries on it. The queries look a button
 * up by catalogue index or command, give its label, and find the main-menu submenu its drop-down
 * arrow opens. A catalogue index is a row's position in kCatalogue, so indexes stored elsewhere
 * depend on the rows keeping their order. Drop-down lookups search the menu tree passed in on each
 * call; only the two static placeholder items outlive a call. ToolBarLook turns three integer
 * settings into button sizes and label rules.
 */
#include "ui/ToolBarCatalogue.h"

#include <algorithm>

#include "ui/CommandIds.h"
#include "ui/CommandLabel.h"
#include "ui/MenuLayouts.h"

namespace velvane {
namespace {

// A value-initialised entry: command 0 makes it a separator, with image -1 and no flags.
constexpr ToolButtonInfo kSep{};

constexpr ToolButtonInfo button(int command, int image, bool dropDown = false,
                                bool selective = false) {
    return {command, image, dropDown, selective};
}

// Row k is catalogue index k, as the trailing comments number them. Image indexes need not follow
// row order (History uses 12, Print 7). Row 1 is the separator that at() returns for bad indexes,
// matching kSeparator.
constexpr std::array<ToolButtonInfo, ToolBarCatalogue::kCount> kCatalogue = {
    button(cmd::NewWindow, 9, true),                // 0 New
    kSep,                                           // 1
    button(cmd::Back, 0, true, true),               // 2
    button(cmd::Forward, 1, true, true),            // 3
    button(cmd::Stop, 2),                           // 4
    button(cmd::Refresh, 3),                        // 5
    button(cmd::GoHome, 4),                         // 6 Home
    kSep,                                           // 7
    button(cmd::LinkList, 5),                       // 8
    button(cmd::SideBarFavorites, 6, false, true),  // 9
    button(cmd::SideBarHistory, 12, false, true),   // 10
    button(cmd::SideBarFolder, 23, false, true),    // 11
    button(cmd::SideBarResource, 24),               // 12
    kSep,                                           // 13
    button(cmd::AutoRunExternal, 25, true),         // 14 External
    button(cmd::Print, 7),                          // 15
    button(cmd::EMail, 13, true),                   // 16
    button(cmd::TextSizeButton, 8, true),           // 17
    button(cmd::EncodingButton, 14, true),          // 18
    button(cmd::ShowImages, 10, true),              // 19 Load Images
    button(cmd::FullScreen, 11),                    // 20
    button(cmd::Up, 15, true),                      // 21
    button(cmd::AutoHide, 16),                      // 22
    button(cmd::EnableWebProxy, 17, true),          // 23
    button(cmd::EnableProxy, 18, true),             // 24
    button(cmd::WorkOffline, 19),                   // 25
    kSep,                                           // 26
    button(cmd::Open, 21),                          // 27
    button(cmd::HtmlEdit, 20, true),                // 28 Edit
    button(cmd::StopOpenWindows, 22),               // 29
    button(cmd::AutoScroll, 26, true),              // 30
    button(cmd::SaveAs, 28, true),                  // 31
    button(cmd::UndoClose, 27, true),               // 32
    button(cmd::Copy, 29),                          // 33
    button(cmd::Options, 30),                       // 34
    button(cmd::StopAll, 31),                       // 35
    button(cmd::RefreshAll, 32),                    // 36
    button(cmd::BackgroundColorCurrent, 33, true),  // 37
    button(cmd::GroupsButton, 34, true),            // 38
    button(cmd::Find, 35),                          // 39
    button(cmd::NewToNext, 36),                     // 40
    button(cmd::FillForm, 37, true),                // 41
    button(cmd::CleanAll, 38, true),                // 42
    button(cmd::Paste, 39, false, true),            // 43
};

}  // namespace

const std::array<ToolButtonInfo, ToolBarCatalogue::kCount>& ToolBarCatalogue::all() {
    return kCatalogue;
}

const ToolButtonInfo& ToolBarCatalogue::at(int index) {
    // Any index outside 0..43, such as -1 or 44, yields the separator row instead of failing, so a
    // bad stored index draws as a gap.
    if (index < 0 || index >= kCount) return kCatalogue[kSeparator];
    return kCatalogue[static_cast<std::size_t>(index)];
}

std::optional<int> ToolBarCatalogue::indexOf(int command) {
    // Separators are skipped, so indexOf(0) is nullopt rather than 1; among rows with the same
    // command the first wins.
    for (int i = 0; i < kCount; ++i)
        if (!kCatalogue[static_cast<std::size_t>(i)].separator() &&
            kCatalogue[static_cast<std::size_t>(i)].command == command)
            return i;
    return std::nullopt;
}

std::string ToolBarCatalogue::label(int index) {
    const ToolButtonInfo& entry = at(index);
    // Separators and out-of-range indexes get an empty label.
    return entry.separator() ? std::string() : commandLabel(entry.command);
}

namespace {

// The innermost submenu among items (and below) that holds an item with the id.
const MenuItem* holderAmong(const std::vector<MenuItem>& items, int id) {
    // Depth first: a submenu's deeper submenus are searched before its own children are checked,
    // so the deepest holder wins; among siblings the first in menu order wins.
    for (const MenuItem& item : items) {
        if (item.kind != MenuItem::Kind::Submenu) continue;
        if (const MenuItem* inner = holderAmong(item.children, id)) return inner;
        const bool holds = std::any_of(item.children.begin(), item.children.end(),
                                       [id](const MenuItem& child) { return child.id == id; });
        if (holds) return &item;
    }
    return nullptr;
}

// Below the top-level menus only: a drop-down never opens a whole menu of the menu bar.
const MenuItem* findHolder(const std::vector<MenuItem>& top, int id) {
    // Each top-level menu is searched only through its children, so a command placed directly in a
    // top-level menu finds no holder and gives nullptr.
    for (const MenuItem& menu : top)
        if (const MenuItem* holder = holderAmong(menu.children, id)) return holder;
    return nullptr;
}

}  // namespace

const MenuItem* ToolBarCatalogue::dropDownMenu(const std::vector<MenuItem>& mainMenu, int command) {
    // Features whose lists are filled as they open use placeholders. A button for a group of
    // commands finds the submenu holding one known member, e.g. New finds the submenu holding
    // BlankPage.
    switch (command) {
        case cmd::GroupsButton:
            return findPlaceholder(mainMenu, menu_marker::Groups);
        case cmd::UndoClose:
            return findPlaceholder(mainMenu, menu_marker::UndoCloseList);
        case cmd::NewWindow:
            return findHolder(mainMenu, cmd::BlankPage);
        case cmd::TextSizeButton:
            return findHolder(mainMenu, cmd::TextSizeMedium);
        case cmd::EncodingButton:
            return findHolder(mainMenu, cmd::EncodingAutoSelect);
        case cmd::EMail: {
            // Built once on first use and returned by address, so these two drop-downs are never
            // nullptr and ignore mainMenu.
            static const MenuItem mail = MenuItem::placeholder(menu_marker::MailPrograms, "");
            return &mail;
        }
        case cmd::HtmlEdit: {
            static const MenuItem editors = MenuItem::placeholder(menu_marker::HtmlEditors, "");
            return &editors;
        }
        default:
            // Any other command finds the submenu that itself holds it, or nullptr.
            return findHolder(mainMenu, command);
    }
}

ToolBarLook ToolBarLook::fromSettings(int textLabel, int smallToolbar, int colorIcon) {
    ToolBarLook look;
    // Only 1 and 2 select labels; 0 and every other number, negatives included, mean none.
    look.text = textLabel == 1   ? ToolBarText::Below
                : textLabel == 2 ? ToolBarText::SelectiveRight
                                 : ToolBarText::None;
    look.small = smallToolbar != 0;
    look.colour = colorIcon != 0;
    return look;
}

int ToolBarLook::buttonWidth() const {
    // With labels below, the width is 58 small or not. Example: fromSettings(2, 1, 0) gives
    // SelectiveRight, small and grey, so 20 x 18.
    if (text == ToolBarText::Below) return 58;
    return small ? 20 : 24;
}

int ToolBarLook::buttonHeight() const {
    if (text == ToolBarText::Below) return small ? 36 : 44;
    return small ? 18 : 22;
}

bool ToolBarLook::showsLabel(const ToolButtonInfo& button) const {
    if (button.separator()) return false;
    if (text == ToolBarText::Below) return true;
    // Under SelectiveRight only rows flagged selective show a label, e.g. Back does and Stop does
    // not.
    return text == ToolBarText::SelectiveRight && button.selective;
}

}  // namespace velvane
