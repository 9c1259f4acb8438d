/*
 * Answers the page engine for every page window. The constructor settles DefaultProperty and the
 * script-debugger platform value, and wires window.external and the request filter to commands,
 * menu texts and collectors. It also registers the download-control commands and installs
 * context-menu and extension-message handlers in the shared PageServices hooks. Choosing the
 * filter item in a page's menu stores the element's address and posts the command; the address
 * then waits until takeContextElementAddress empties it. Download-control commands act on the
 * active window and reload it unless Ctrl is held.
 */
#include "engine/HostInterface.h"

#include <utility>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "navigation/AddressFunctions.h"
#include "pagedata/CCollectors.h"
#include "platform/Guard.h"
#include "platform/PlatformServices.h"
#include "text/TextFunctions.h"
#include "ui/CommandIds.h"
#include "ui/CommandInfo.h"
#include "ui/CommandSink.h"
#include "ui/CommandTable.h"
#include "ui/MenuItem.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CWindowManager.h"
#include "windows/NavigationState.h"
#include "windows/PageEventHooks.h"
#include "windows/PageServices.h"

namespace velvane {
namespace {

// Depth-first search in menu order: a Command item matching the id wins before its own children
// are searched. The pointer returned points into mainMenu_.
const MenuItem* findItem(const std::vector<MenuItem>& items, int id) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command && item.id == id) return &item;
        if (const MenuItem* found = findItem(item.children, id)) return found;
    }
    return nullptr;
}

// "&Clean Cookies\tCtrl+K" shows as "Clean Cookies"; "&&" is a shown "&".
std::string shownText(std::string_view caption) {
    // Cutting at the tab drops the shortcut text.
    caption = caption.substr(0, caption.find('\t'));
    std::string text;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // "&" is skipped and the next character copied, so "Save &&Quit" shows "Save &Quit". A
        // lone "&" at the end is kept, because there is no next character.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        text += caption[i];
    }
    return text;
}

}  // namespace

HostInterface::HostInterface(PageServices& services, CWindowManager& windows, CommandTable& table,
                             const std::vector<MenuItem>& mainMenu, CCollectors& collectors)
    : services_(services),
      windows_(windows),
      mainMenu_(mainMenu),
      collectors_(collectors),
      external_(services.platform.dialogs, services.paths.programFolder),
      requestFilter_(services.platform.extensions, services.platform.scheduler, services.settings) {
    AppSettings& settings = services_.settings;
    // A negative value is replaced with one computed from the platform switches. Any value of zero
    // or more is kept as the user left it.
    if (settings.defaultProperty < 0)
        settings.defaultProperty = computedDefaultProperty(services_.platform.platformValues);
    silentChanged();

    auto& hooks = external_.hooks();
    // Posted: a command may close page windows, never from inside an engine event.
    hooks.runCommand = [this](int id) { services_.commands.postCommand(id); };
    hooks.menuText = [this](int id) { return menuText(id); };
    requestFilter_.hooks().addCollectorLine = [this](const std::string& text, int kind) {
        collectors_.addLine(text, kind);
    };

    registerCommands(table);

    // Messages this interface does not know go on to whoever took them before.
    auto& pageHooks = services_.hooks;
    // These two hooks replace whatever was installed before, unlike extensionMessage below, which
    // keeps the previous handler.
    pageHooks.contextMenu = [this](CFixedHtmlView&, const PageMenuContext& context) {
        return contextMenuItems(context);
    };
    pageHooks.contextMenuCommand = [this](CFixedHtmlView& view, int command,
                                          const PageMenuContext& context) {
        contextMenuCommand(view, command, context);
    };
    pageHooks.extensionMessage = [this, next = std::move(pageHooks.extensionMessage)](
                                     CFixedHtmlView& view, const std::string& name,
                                     const std::string& payload) {
        if (name == ExternalCall::kMessageName ||
            name == RequestFilterSync::kContentFilteredMessage || name == kScriptErrorMessage)
            onExtensionMessage(view, name, payload);
        else if (next)
            next(view, name, payload);
    };
}

HostInterface::~HostInterface() = default;

void HostInterface::onExtensionMessage(CFixedHtmlView& view, const std::string& name,
                                       const std::string& payload) {
    guard("HostInterface::onExtensionMessage", [&] {
        if (name == ExternalCall::kMessageName) {
            if (auto call = ExternalCall::decode(payload)) {
                // The view address comes from the engine and overwrites anything decoded, so the
                // payload cannot choose it.
                call->viewAddress = view.engine().locationUrl();
                // Passed as a function, view.questions.take runs only if and when onCall calls it,
                // using the current time and the view's last user-input time.
                external_.onCall(*call, [this, &view] {
                    return view.questions.take(services_.platform.clock.monotonicMicros(),
                                               view.nav.userInputTime());
                });
            }
        } else if (name == RequestFilterSync::kContentFilteredMessage) {
            requestFilter_.onContentFiltered(payload);
        } else if (name == kScriptErrorMessage) {
            // Silent off: the engine's own behaviour, which is to show nothing.
            if (services_.settings.silent)
                services_.platform.frame.setStatusText(str(ids::ScriptErrorStatus));
        }
    });
}

void HostInterface::silentChanged() {
    IPlatformValues& values = services_.platform.platformValues;
    const std::string wanted = services_.settings.silent ? "yes" : "no";
    // getString gives nothing for an absent value, which never equals wanted. So the value is
    // written when absent or different, and left alone otherwise.
    if (values.getString(kMainKey, "Disable Script Debugger") != wanted)
        values.setString(kMainKey, "Disable Script Debugger", wanted);
}

int HostInterface::computedDefaultProperty(const IPlatformValues& values) {
    // A switch the platform never wrote is on, as it is on a fresh installation.
    auto on = [&values](const char* name) {
        const auto value = values.getString(kMainKey, name);
        // Only "yes" counts as on among written values. Example: images absent, videos "no",
        // sounds "yes" gives Images | BgSounds.
        return !value || *value == "yes";
    };
    int flags = 0;
    if (on("Display Inline Images")) flags |= static_cast<int>(DownloadControl::Images);
    if (on("Display Inline Videos")) flags |= static_cast<int>(DownloadControl::Videos);
    if (on("Play_Background_Sounds")) flags |= static_cast<int>(DownloadControl::BgSounds);
    return flags;
}

std::string HostInterface::menuText(int id) const {
    // A caption from the main menu is preferred over the command table's caption; both are
    // stripped the same way.
    if (const MenuItem* item = findItem(mainMenu_, id)) return shownText(item->caption);
    return shownText(commandCaption(id));
}

// ---- the page's context menu

std::vector<PageMenuItem> HostInterface::contextMenuItems(const PageMenuContext& context) const {
    std::vector<PageMenuItem> items;
    // The link items appear only over a link, and the filter item appears over a link, an image or
    // a selection. Example: an image outside any link gets only the filter item.
    if (!context.linkUrl.empty()) {
        items.push_back({cmd::OpenLink, str(ids::OpenLinkInNewWindow)});
        items.push_back({cmd::OpenLinkBackground, menuText(cmd::OpenLinkBackground)});
    }
    if (!context.linkUrl.empty() || !context.imageUrl.empty() || context.selection)
        items.push_back({cmd::AddToContentFilter, menuText(cmd::AddToContentFilter)});
    return items;
}

void HostInterface::contextMenuCommand(CFixedHtmlView& view, int command,
                                       const PageMenuContext& context) {
    const std::string& link = context.linkUrl;
    // A script or mail link does nothing in a page window of its own.
    const bool openable =
        !link.empty() && !AddressFunctions::hasScriptOrMailScheme(lowerAscii(link));
    switch (command) {
        case cmd::OpenLink:
            if (openable) view.openLinkInNewWindow(link, OpenInNew::Open);
            break;
        case cmd::OpenLinkBackground:
            if (openable) view.openLinkInNewWindow(link, OpenInNew::Background);
            break;
        case cmd::AddToContentFilter:
            // Resetting first keeps an address from an earlier, untaken menu out of a
            // selection-only filter command. An image takes precedence over its enclosing link.
            contextElementAddress_.reset();
            if (!context.imageUrl.empty())
                contextElementAddress_ = context.imageUrl;
            else if (!link.empty())
                contextElementAddress_ = link;
            // Posted: the dialog runs outside the engine's menu handling.
            services_.commands.postCommand(cmd::AddToContentFilter);
            break;
        default:
            break;
    }
}

std::optional<std::string> HostInterface::takeContextElementAddress() {
    // The stored address is returned and cleared in one step, so a second call gets nothing.
    return std::exchange(contextElementAddress_, std::nullopt);
}

// ---- commands

void HostInterface::registerCommands(CommandTable& commands) {
    // Show and Play commands are checked while their bit is set. The three Enable commands are
    // checked while their No bit is clear.
    registerDownloadControl(commands, cmd::ShowImages, DownloadControl::Images, true);
    registerDownloadControl(commands, cmd::PlaySounds, DownloadControl::BgSounds, true);
    registerDownloadControl(commands, cmd::PlayVideos, DownloadControl::Videos, true);
    registerDownloadControl(commands, cmd::EnableActiveX, DownloadControl::NoRunActiveX, false);
    registerDownloadControl(commands, cmd::EnableJava, DownloadControl::NoJava, false);
    registerDownloadControl(commands, cmd::EnableScripts, DownloadControl::NoScripts, false);

    AppSettings& settings = services_.settings;
    // Toggles between 0 and 1. Any nonzero value reads as checked and toggles to 0.
    commands.registerCommand(
        cmd::DisableDownloadActiveX,
        [&settings] { settings.disDownActivex = settings.disDownActivex ? 0 : 1; }, {},
        [&settings] { return settings.disDownActivex != 0; });
    commands.registerCommand(
        cmd::DisableFlash, [this] { toggleFlash(); }, {}, [this] { return flashDisabled(); });
}

void HostInterface::registerDownloadControl(CommandTable& commands, int id, std::uint32_t bit,
                                            bool checkedWhenSet) {
    // Enabled only while there is an active window; the check state reads that window's flags.
    commands.registerCommand(
        id, [this, bit] { toggleDownloadControl(bit); },
        [this] { return windows_.activeWindow() != nullptr; },
        [this, bit, checkedWhenSet] {
            CChildFrame* page = windows_.activeWindow();
            if (!page) return false;
            // Example: NoJava clear and checkedWhenSet false gives false == false, so Enable Java
            // shows checked.
            return ((page->view().nav.downloadControl() & bit) != 0) == checkedWhenSet;
        });
}

void HostInterface::toggleDownloadControl(std::uint32_t bit) {
    CChildFrame* page = windows_.activeWindow();
    if (!page) return;
    CFixedHtmlView& view = page->view();
    view.nav.toggleDownloadControl(bit);
    // The whole flag set goes to the engine, not only the toggled bit.
    view.engine().setDownloadControl(view.nav.downloadControl());
    // Ctrl held: the flags change for the next load, the page stays as it is.
    if (!services_.platform.keys.control()) services_.commands.onCommand(cmd::Refresh);
}

bool HostInterface::flashDisabled() const {
    const auto value =
        services_.platform.platformValues.getString(kFlashKey, "Compatibility Flags");
    // Disabled only when the value is exactly the decimal text of kFlashKillBit. An absent value,
    // or any other text, reads as enabled.
    return value && *value == std::to_string(kFlashKillBit);
}

// Writes "0" when disabled and the kill bit's text otherwise. So a value holding other text turns
// into the kill bit alone.
void HostInterface::toggleFlash() {
    // Kept for the option pages and files that read it; no engine here runs Flash.
    services_.platform.platformValues.setString(
        kFlashKey, "Compatibility Flags", flashDisabled() ? "0" : std::to_string(kFlashKillBit));
}

}  // namespace velvane
