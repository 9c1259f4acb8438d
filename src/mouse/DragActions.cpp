/*
 * Decides what dragging an image, a link or text on a page does when it is dropped, and carries it
 * out. onDrop reads the drop's direction and hold time, maps them through the per-kind settings to
 * an action, and then acts at once, pops up one of the menus built here or sends a command to the
 * frame. The dropped item stays in dragged_ and draggedImage_, so the commands set up in
 * registerCommands can act on it after a menu choice. Opening goes through openDragged and
 * openLink, which follow the new-window settings.
 */
#include "mouse/DragActions.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "navigation/AddressFunctions.h"
#include "navigation/UserInputRecorder.h"
#include "pagedata/CollectorView.h"
#include "platform/Log.h"
#include "ui/CommandIds.h"
#include "ui/CommandSink.h"
#include "ui/CommandTable.h"
#include "ui/MenuLayouts.h"
#include "ui/MenuTranslator.h"
#include "windows/CFixedHtmlView.h"
#include "windows/NavigationState.h"

namespace velvane {
namespace {

using Type = DragAction::Type;
using F = AddressFunctions;

// The open modes of a dragged link; OtherSide is added to one of the others.
constexpr int kOpen = 1;
// The modes are bits: OtherSide is added to Open, giving 9.
constexpr int kForeground = 2;
constexpr int kBackground = 4;
constexpr int kOtherSide = 8;

// One-shot modes of the search.
constexpr int kWebSearch = 1;
// Modes handed to pending.search; with Shift held, a web search becomes a highlight.
constexpr int kFindInPage = 2;
constexpr int kHighlight = 4;

// Menus are translated only while a language is enabled; section tells the translator which menu
// it is.
std::vector<MenuItem> translated(std::vector<MenuItem> menu, const char* section) {
    if (currentLanguage().enabled()) MenuTranslator(currentLanguage()).translate(menu, section);
    return menu;
}

MenuItem entry(int id, const char* caption) {
    return MenuItem::command(id, caption);
}

// Looks up the setting for a kind and a direction: any direction other than Up, Down or Left reads
// the Right setting, and any kind other than Image or Link reads the text settings.
int setting(const AppSettings& s, DragKind kind, DragDirection direction) {
    switch (kind) {
        case DragKind::Image:
            switch (direction) {
                case DragDirection::Up:
                    return s.imgUp;
                case DragDirection::Down:
                    return s.imgDown;
                case DragDirection::Left:
                    return s.imgLeft;
                default:
                    return s.imgRight;
            }
        case DragKind::Link:
            switch (direction) {
                case DragDirection::Up:
                    return s.linkUp;
                case DragDirection::Down:
                    return s.linkDown;
                case DragDirection::Left:
                    return s.linkLeft;
                default:
                    return s.linkRight;
            }
        case DragKind::Text:
        default:
            switch (direction) {
                case DragDirection::Up:
                    return s.textUp;
                case DragDirection::Down:
                    return s.textDown;
                case DragDirection::Left:
                    return s.textLeft;
                default:
                    return s.textRight;
            }
    }
}

}  // namespace

DragActions::DragActions(PlatformServices& platform, AppSettings& settings, CommandSink& frame)
    : platform_(platform), settings_(settings), frame_(frame) {}

std::vector<MenuItem> DragActions::imageMenu() {
    return translated(
        {entry(cmd::DragShowImage, "S&how Image"), entry(cmd::DragOpenUrl, "&Open URL"),
         entry(cmd::DragShowUrl, "&Show URL"), entry(cmd::DragEditUrl, "&Edit URL..."),
         entry(cmd::DragCopyUrl, "&Copy URL"), entry(cmd::AddToContentFilter, "Add to &Filter...")},
        menu_sections::kDragImage);
}

std::vector<MenuItem> DragActions::linkMenu() {
    return translated({entry(cmd::DragOpenUrl, "Open"),
                       entry(cmd::DragOpenOtherSide, "Open in Other Side"),
                       entry(cmd::DragOpenForeground, "Open in Foreground"),
                       entry(cmd::DragOpenBackground, "Open in Background"),
                       MenuItem::separator(),
                       entry(cmd::DragOpenInOtherBrowser, "Open In &Internet Explorer"),
                       entry(cmd::DragOpenJumpUrl, "Open &Jump URL Direct"),
                       entry(cmd::DragOpenFtpUrl, "Open &Ftp URL"),
                       MenuItem::separator(),
                       entry(cmd::DragLinkToCollector, "Add to Collector"),
                       MenuItem::placeholder(menu_marker::AddToGroup, "Add to &Group"),
                       entry(cmd::AddToContentFilter, "Add to Ad Content Filter..."),
                       entry(cmd::DragAddToFavorites, "Add to Favorite..."),
                       MenuItem::separator(),
                       entry(cmd::DragEditImageUrl, "Edit I&mage URL ..."),
                       entry(cmd::DragEditUrl, "Edit &URL ..."),
                       entry(cmd::DragCopyUrl, "Copy URL"),
                       MenuItem::separator(),
                       entry(cmd::DragEditText, "&Edit Text..."),
                       entry(cmd::DragCopyText, "&Copy Text")},
                      menu_sections::kDragLink);
}

std::vector<MenuItem> DragActions::textMenu() {
    return translated({entry(cmd::DragOpenUrl, "Open"),
                       entry(cmd::DragOpenOtherSide, "Open in Other Side"),
                       entry(cmd::DragOpenForeground, "Open in Foreground"),
                       entry(cmd::DragOpenBackground, "Open in Background"),
                       MenuItem::separator(),
                       entry(cmd::DragOpenInOtherBrowser, "Open in &Internet Explorer"),
                       entry(cmd::DragOpenSelectedLinks, "Open Selected &Links"),
                       entry(cmd::DragOpenFtpUrl, "Open &Ftp URL"),
                       MenuItem::separator(),
                       entry(cmd::DragTextToCollector, "Add to Collector"),
                       entry(cmd::AddToContentFilter, "Add to Ad Content Filter..."),
                       MenuItem::separator(),
                       entry(cmd::DragSearch, "Search"),
                       MenuItem::placeholder(menu_marker::AllSearch, "All &Search"),
                       entry(cmd::DragHighlight, "&Highlight"),
                       entry(cmd::DragFindInPage, "Find in Page"),
                       MenuItem::separator(),
                       entry(cmd::DragSaveText, "Save &Text... "),
                       entry(cmd::DragAutoSaveText, "&Auto Save Text"),
                       MenuItem::separator(),
                       entry(cmd::DragEditText, "&Edit Text..."),
                       entry(cmd::DragCopyText, "&Copy Text")},
                      menu_sections::kDragText);
}

std::optional<std::string> DragActions::takeFilterAddress() {
    auto address = std::move(filterAddress_);
    // The reset is needed because a moved-from optional still holds a value; after it, each
    // address is returned once.
    filterAddress_.reset();
    return address;
}

bool DragActions::onDrop(const PageDrop& drop, int startX, int startY) {
    const DraggedItem item = drag_rules::itemOf(drop, dragged_.text);
    // Only a status message; the drop goes on.
    if (item.empty) platform_.frame.setStatusText(str(ids::NoDroppedImage));
    const std::int64_t now = platform_.clock.monotonicMicros();
    startX_ = startX;
    startY_ = startY;
    // Without a recorded press time, no drop counts as slow.
    const bool slow = pressMicros_ && now - *pressMicros_ > drag_rules::kSlowDropMicros;
    if (slow) {
        // Held long enough that the direction no longer says anything.
        if (item.kind == DragKind::Image) {
            toCollector(drop);
            return true;
        }
        dragged_ = item;
        // A slow link or text drop becomes text made of its address, so openDragged opens it
        // through openText rather than openLink.
        dragged_.kind = DragKind::Text;
        dragged_.text = dragged_.address;
        draggedImage_ = drop.imageAtPress;
        openDragged(cmd::DragOpenUrl);
        return true;
    }
    // The direction runs from the press point to the drop point.
    const DragDirection direction = drag_rules::direction(drop.x - startX, drop.y - startY);
    const DragAction action =
        drag_rules::actionFor(item.kind, setting(settings_, item.kind, direction));
    switch (action.type) {
        // None takes the drop and does nothing; Refuse returns false, so the drop is not taken.
        case Type::None:
            return true;
        case Type::Refuse:
            return false;
        case Type::Collector:
            toCollector(drop);
            return true;
        default:
            break;
    }
    // Stored before the action because commands chosen from a menu run later and read it.
    dragged_ = item;
    draggedImage_ = drop.imageAtPress;
    runAction(action, drop);
    return true;
}

void DragActions::runAction(const DragAction& action, const PageDrop& drop) {
    std::string filterAddress = dragged_.address;
    // For a link over an image, the filter gets the image's address.
    if (dragged_.kind == DragKind::Link && !drop.imageAtPress.empty())
        filterAddress = drop.imageAtPress;
    filterAddress_ = filterAddress;
    if (action.type == Type::Menu) {
        // Without a popup hook a menu action does nothing.
        if (!hooks.popupMenu) return;
        switch (dragged_.kind) {
            case DragKind::Image:
                hooks.popupMenu(imageMenu());
                break;
            case DragKind::Link:
                hooks.popupMenu(linkMenu());
                break;
            case DragKind::Text:
                hooks.popupMenu(textMenu());
                break;
        }
        return;
    }
    // Any other action is sent to the frame as its command.
    frame_.onCommand(action.command);
}

void DragActions::toCollector(const PageDrop& drop) {
    if (!hooks.collectorDrop) return;
    CollectorDrop handed;
    // A link is preferred over the plain text, and isLink says which was taken.
    handed.text = drop.link.empty() ? drop.text : drop.link;
    handed.isLink = !drop.link.empty();
    handed.linkTitle = drop.linkTitle;
    handed.files = drop.files;
    // An image dragged out of a page goes as its address.
    if (handed.text.empty() && handed.files.empty() && !drop.imageAtPress.empty())
        handed.files.push_back(drop.imageAtPress);
    hooks.collectorDrop(handed);
}

void DragActions::registerCommands(CommandTable& commands) {
    commands.registerCommand(cmd::DragShowUrl,
                             [this] { platform_.frame.setStatusText(dragged_.address); });
    commands.registerCommand(cmd::DragEditUrl,
                             [this] { editThenOpen(dragged_.address, ids::UrlPrompt); });
    commands.registerCommand(cmd::DragEditImageUrl, [this] {
        // Replaces the address with the image's, so later commands on this drop use the image
        // address too.
        dragged_.address = draggedImage_;
        editThenOpen(dragged_.address, ids::UrlPrompt);
    });
    commands.registerCommand(cmd::DragEditText,
                             [this] { editThenOpen(dragged_.text, ids::TextPrompt); });
    commands.registerCommand(cmd::DragCopyUrl,
                             [this] { platform_.clipboard.setText(dragged_.address); });
    commands.registerCommand(cmd::DragCopyText,
                             [this] { platform_.clipboard.setText(dragged_.text); });
    // The four open commands share openDragged, whose id picks the mode.
    for (int id : {cmd::DragOpenUrl, cmd::DragOpenForeground, cmd::DragOpenBackground,
                   cmd::DragOpenOtherSide})
        commands.registerCommand(id, [this, id] { openDragged(id); });
    commands.registerCommand(
        cmd::DragOpenInOtherBrowser,
        [this] {
            if (!dragged_.address.empty()) hooks.otherBrowser(dragged_.address);
        },
        [this] { return static_cast<bool>(hooks.otherBrowser); });
    commands.registerCommand(
        cmd::DragOpenJumpUrl,
        [this] {
            if (!dragged_.address.empty())
                hooks.openInNewWindow(drag_rules::jumpAddress(dragged_.address));
        },
        [this] { return static_cast<bool>(hooks.openInNewWindow); });
    commands.registerCommand(
        cmd::DragOpenFtpUrl, [this] { hooks.ftpHandOff(dragged_.address); },
        [this] { return static_cast<bool>(hooks.ftpHandOff); });
    auto canSearch = [this] { return static_cast<bool>(pending.search); };
    commands.registerCommand(
        cmd::DragSearch,
        [this] {
            if (!dragged_.address.empty())
                search(dragged_.address, platform_.keys.shift() ? kHighlight : kWebSearch);
        },
        canSearch);
    commands.registerCommand(
        cmd::DragHighlight, [this] { search(dragged_.text, kHighlight); }, canSearch);
    commands.registerCommand(
        cmd::DragFindInPage, [this] { search(dragged_.text, kFindInPage); }, canSearch);
    commands.registerCommand(cmd::DragOpenSelectedLinks,
                             [this] { frame_.onCommand(cmd::SelectedLinks); });
    commands.registerCommand(
        cmd::DragLinkToCollector,
        [this] { hooks.collectorText(dragged_.text + " => " + dragged_.address); },
        [this] { return static_cast<bool>(hooks.collectorText); });
    commands.registerCommand(
        cmd::DragTextToCollector, [this] { hooks.collectorText(dragged_.text); },
        [this] { return static_cast<bool>(hooks.collectorText); });
    commands.registerCommand(
        cmd::DragAddToFavorites,
        [this] {
            // The title made for the favorite is kept as the dragged text.
            dragged_.text =
                drag_rules::favoriteTitle(dragged_.text.empty() ? dragged_.address : dragged_.text);
            hooks.addFavorite(dragged_.address, dragged_.text);
        },
        [this] { return static_cast<bool>(hooks.addFavorite); });
    // The page's own "show picture" has no counterpart here: the image opens in a page window.
    commands.registerCommand(
        cmd::DragShowImage,
        [this] {
            // An image with no separate image address opens by the dragged address.
            const std::string& image = draggedImage_.empty() ? dragged_.address : draggedImage_;
            if (!image.empty()) hooks.openInNewWindow(image);
        },
        [this] { return static_cast<bool>(hooks.openInNewWindow); });
}

void DragActions::editThenOpen(const std::string& initial, int promptId) {
    const auto text = platform_.dialogs.input(str(ids::AppTitle), str(promptId), initial);
    // A cancelled or empty input does nothing; otherwise the entered text replaces the dragged
    // text and is opened.
    if (!text || text->empty()) return;
    dragged_.text = *text;
    if (hooks.openText) hooks.openText(*text, false);
}

void DragActions::search(const std::string& text, int mode) {
    if (pending.search && !text.empty()) pending.search(text, mode);
}

void DragActions::openDragged(int command) {
    // Links go through openLink with mode bits; DragOpenUrl and any other command open plainly.
    if (dragged_.kind == DragKind::Link) {
        switch (command) {
            case cmd::DragOpenForeground:
                openLink(dragged_.address, kForeground);
                break;
            case cmd::DragOpenBackground:
                openLink(dragged_.address, kBackground);
                break;
            case cmd::DragOpenOtherSide:
                openLink(dragged_.address, kOtherSide + kOpen);
                break;
            default:
                openLink(dragged_.address, kOpen);
                break;
        }
        return;
    }
    if (!hooks.openText || dragged_.address.empty()) return;
    const int activeNew = settings_.activeNew;
    const int newSequence = settings_.newSequence;
    // The setting is bent for this one call only.
    if (command == cmd::DragOpenBackground) settings_.activeNew = 0;
    if (command == cmd::DragOpenOtherSide) settings_.newSequence = newSequence == 1 ? 2 : 1;
    // Both settings are restored whether openText returns or throws.
    try {
        hooks.openText(dragged_.address, command == cmd::DragOpenForeground);
    } catch (...) {
        settings_.activeNew = activeNew;
        settings_.newSequence = newSequence;
        throw;
    }
    settings_.activeNew = activeNew;
    settings_.newSequence = newSequence;
}

void DragActions::openLink(const std::string& address, int mode) {
    if (address.empty()) return;
    // Script and mail addresses skip the search, duplicate and new-window checks.
    const bool scriptOrMail = F::beginsWithScriptOrMail(address);
    if (!scriptOrMail) {
        if (drag_rules::searchInsteadOfLink(address)) {
            if (pending.search)
                pending.search(address, platform_.keys.shift() ? kHighlight : kWebSearch);
            return;
        }
        // Only with both killPop and killDupWin on, and only when the hook reports it activated a
        // duplicate, does the drop stop here.
        if (settings_.killPop && settings_.killDupWin && hooks.activateDuplicate &&
            hooks.activateDuplicate(address))
            return;
        // Without simuDragLink, an address not ending in '#' opens straight in a new window; the
        // empty check above makes back() valid.
        if (!settings_.simuDragLink && address.back() != '#') {
            if (hooks.openInNewWindow) hooks.openInNewWindow(address);
            return;
        }
    }
    // A script address means nothing outside its page.
    if (F::startsWithNoCase(address, "javascript:") || F::startsWithNoCase(address, "vbscript:"))
        return;
    CFixedHtmlView* view = hooks.activeView ? hooks.activeView() : nullptr;
    if (!view) return;
    // As the user's own click on the link, in the mode asked for.
    view->nav.recordUserInput(static_cast<std::uint64_t>(platform_.clock.monotonicMicros()));
    int request = OpenInNew::Open;
    // Later bits override earlier ones, so Background wins over Foreground when both are set.
    if (mode & kForeground) request = OpenInNew::Foreground;
    if (mode & kBackground) request = OpenInNew::Background;
    std::optional<TabPlacement> placement;
    // For the other side, newSequence 1 places the tab before, any other value after.
    if (mode & kOtherSide)
        placement = settings_.newSequence == 1 ? TabPlacement::Previous : TabPlacement::Next;
    view->openLinkInNewWindow(address, request, placement);
}

}  // namespace velvane
