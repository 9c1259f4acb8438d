/*
 * Registers the window commands with the CommandTable: opening, closing, switching, per-tab states
 * and arranging. Each handler works through CWindowManager. Most come with an enable predicate
 * that checks the window they act on exists, and the toggles add a checked predicate. Handlers
 * capture this and references to the settings, the window manager and its states, so all of these
 * must outlive the table's entries.
 */
#include "windows/WindowCommands.h"

#include <array>

#include "app/language/DialogTranslator.h"
#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "pagedata/JsonStrings.h"
#include "platform/Dialogs.h"
#include "ui/CommandIds.h"
#include "ui/CommandSink.h"
#include "ui/CommandTable.h"
#include "windows/CChildFrame.h"
#include "windows/CWindowManager.h"

namespace velvane {
namespace {

using PageState = IFrameView::PageState;
using PageArrangement = IFrameView::PageArrangement;

}  // namespace

WindowCommands::WindowCommands(CommandTable& table, CommandSink& sink, IDialogs& dialogs,
                               AppSettings& settings, CWindowManager& windows)
    : table_(table), sink_(sink), dialogs_(dialogs), settings_(settings), windows_(windows) {}

// New windows opened by these commands are activated only while activeFileNew is non-zero.
bool WindowCommands::activateNew() const {
    return settings_.activeFileNew != 0;
}

// Maps the NewWindow setting, read as a New submenu position, to its command; separator positions
// and out-of-range values give 0. Example: 2 gives HomePage, 1 gives 0.
int WindowCommands::newSubmenuCommand(int position) {
    static constexpr std::array kPositions{cmd::BlankPage,
                                           0,
                                           cmd::HomePage,
                                           cmd::FromClipboard,
                                           0,
                                           cmd::SelectedText,
                                           cmd::SelectedLinks,
                                           0,
                                           cmd::CurrentPage,
                                           cmd::CurrentUpPage,
                                           cmd::CurrentRootPage};
    if (position < 0 || position >= static_cast<int>(kPositions.size())) return 0;
    return kPositions[static_cast<std::size_t>(position)];
}

void WindowCommands::registerAll() {
    registerNewCommands();
    registerCloseCommands();
    registerSwitchCommands();
    registerStateCommands();
    registerArrangeCommands();
}

void WindowCommands::registerNewCommands() {
    CommandTable& commands = table_;
    auto hasPage = [this] { return windows_.activeWindow() != nullptr; };
    // Home Page and From Clipboard go through address resolution, which registers them.
    commands.registerCommand(cmd::BlankPage, [this] {
        // Registered without an enable predicate; it opens a new blank page.
        windows_.open({.mode = OpenMode::AlwaysNew, .target = OpenTarget::Blank, .activate = true});
    });
    commands.registerCommand(
        cmd::SelectedText,
        [this] {
            // The script runs asynchronously and its result comes back as JSON. A failed run, a
            // result that does not parse as a string, or an empty selection opens nothing;
            // otherwise the text itself is handed to open as the url.
            windows_.activeWindow()->view().engine().runScript(
                "String(window.getSelection ? window.getSelection() : '')",
                [this](bool ok, const std::string& result) {
                    if (!ok) return;
                    const std::string text = json_strings::parseString(result).value_or("");
                    if (!text.empty()) windows_.open({.url = text, .activate = activateNew()});
                });
        },
        hasPage);
    commands.registerCommand(cmd::CurrentPage, [this] {
        CChildFrame* window = windows_.activeWindow();
        // With no window or no requested address, about:blank is opened, so this command is
        // registered without an enable predicate.
        std::string url = window ? window->view().nav.requestedAddress() : std::string();
        if (url.empty()) url = "about:blank";
        windows_.open({.url = url, .activate = activateNew()});
    });
    commands.registerCommand(cmd::NewWindow, [this] {
        // The chosen command is dispatched through the sink, so it runs its own registered
        // handler; 0 does nothing.
        const int id = newSubmenuCommand(settings_.newWindow);
        if (id != 0) sink_.onCommand(id);
    });
}

bool WindowCommands::confirmCloseAll(int confirmSwitch) {
    // A setting of 0 closes without asking.
    if (!confirmSwitch) return true;
    return dialogs_.messageBox(str(ids::AskCloseAll), str(ids::AppTitle),
                               MessageBox::YesNo | MessageBox::IconQuestion) == MessageBox::IdYes;
}

void WindowCommands::closeAlike(bool byTitle) {
    CChildFrame* reference = windows_.referenceWindow();
    if (!reference) return;
    TranslatableDialog input = standard_dialogs::inputDialog();
    // The input dialog is translated only while a language is enabled; the prompt starts out
    // filled with the reference window's title or address.
    if (currentLanguage().enabled()) DialogTranslator(currentLanguage()).translate(input);
    const auto text =
        dialogs_.input(input.caption, str(byTitle ? ids::InputTitlePrompt : ids::InputUrlPrompt),
                       byTitle ? reference->title : reference->view().nav.requestedAddress());
    // An empty text is in every address and title: it would close everything unasked.
    if (!text || text->empty()) return;
    // Plain case-sensitive substring match: "news" closes both "a.com/news/1" and a tab titled
    // "news today".
    windows_.closeWhere([&](int, const CChildFrame& window) {
        const std::string& subject = byTitle ? window.title : window.view().nav.requestedAddress();
        return subject.find(*text) != std::string::npos;
    });
}

void WindowCommands::registerCloseCommands() {
    CommandTable& commands = table_;
    auto hasPage = [this] { return windows_.activeWindow() != nullptr; };
    // Enabled while the tab the menu was opened on has a window.
    auto hasContext = [this] { return windows_.tabWindow(windows_.contextTab()) != nullptr; };
    auto hasReference = [this] { return windows_.referenceWindow() != nullptr; };
    auto hasTabs = [this] { return windows_.windowCount() > 0; };
    commands.registerCommand(
        cmd::Close, [this] { windows_.closeWindow(windows_.activeWindow()); }, hasPage);
    commands.registerCommand(
        cmd::CloseTab, [this] { windows_.closeWindow(windows_.tabWindow(windows_.contextTab())); },
        hasContext);
    commands.registerCommand(
        cmd::CloseAll,
        [this] {
            if (!confirmCloseAll(settings_.confirmCloseAll)) return;
            windows_.closeWhere([](int, const CChildFrame&) { return true; });
        },
        hasTabs);
    auto closeAllBut = [this](CChildFrame* kept) {
        // A null window closes nothing; this variant asks under its own confirm setting.
        if (!kept || !confirmCloseAll(settings_.confirmCloseAllKeepCur)) return;
        // Windows are compared by address, so only that very frame is kept.
        windows_.closeWhere([kept](int, const CChildFrame& window) { return &window != kept; });
    };
    commands.registerCommand(
        cmd::CloseAllKeepCurrent, [this, closeAllBut] { closeAllBut(windows_.activeWindow()); },
        hasPage);
    commands.registerCommand(
        cmd::CloseAllKeepCurrentTab,
        [this, closeAllBut] { closeAllBut(windows_.tabWindow(windows_.contextTab())); },
        hasContext);
    commands.registerCommand(
        cmd::CloseAlikeUrlTabs, [this] { closeAlike(false); }, hasReference);
    commands.registerCommand(
        cmd::CloseAlikeTitleTabs, [this] { closeAlike(true); }, hasReference);
    auto closeBeside = [this](bool left) {
        // Tab positions decide. With the reference at index 3 of 6, left closes 0 to 2 and right
        // closes 4 and 5; the reference itself stays.
        const int reference = windows_.findTab(windows_.referenceWindow());
        if (reference < 0) return;
        windows_.closeWhere([reference, left](int index, const CChildFrame&) {
            return left ? index < reference : index > reference;
        });
    };
    commands.registerCommand(
        cmd::CloseLeftTabs, [closeBeside] { closeBeside(true); }, hasReference);
    commands.registerCommand(
        cmd::CloseRightTabs, [closeBeside] { closeBeside(false); }, hasReference);
    commands.registerCommand(
        cmd::CloseUnmarkedTabs,
        [this] {
            // Only tabs showing the Marked icon are kept.
            windows_.closeWhere([](int, const CChildFrame& window) {
                return window.view().tabIcon != TabIcon::Marked;
            });
        },
        hasTabs);
    commands.registerCommand(
        cmd::StopOpenWindows, [this] { windows_.queue().stop(); },
        [this] { return windows_.queue().running(); });
}

void WindowCommands::registerSwitchCommands() {
    CommandTable& commands = table_;
    AppSettings& settings = settings_;
    // The toggles pass no enable predicate and a checked predicate; each flips its setting between
    // 0 and 1.
    commands.registerCommand(
        cmd::ActivateNewWindow, [&settings] { settings.activeNew = settings.activeNew ? 0 : 1; },
        {}, [&settings] { return settings.activeNew != 0; });
    commands.registerCommand(
        cmd::NewToNext, [&settings] { settings.newSequence = settings.newSequence == 1 ? 2 : 1; },
        {}, [&settings] { return settings.newSequence == 1; });
    commands.registerCommand(
        cmd::LinkInNewWindow,
        [&settings] { settings.linkInNewWindow = settings.linkInNewWindow ? 0 : 1; }, {},
        [&settings] { return settings.linkInNewWindow != 0; });
    // Steps wrap around, and with no selection they go to tab 0. Example: 4 tabs, selected 3, +1
    // gives 0; selected 0, -1 gives 3.
    auto step = [this](int delta) {
        const int count = windows_.windowCount();
        if (count == 0) return;
        const int selected = windows_.tabs().selected();
        int index = selected < 0 ? 0 : selected + delta;
        if (index < 0) index = count - 1;
        if (index >= count) index = 0;
        windows_.activateTab(index, false);
    };
    commands.registerCommand(cmd::PreviousWindow, [step] { step(-1); });
    commands.registerCommand(cmd::NextWindow, [step] { step(1); });
    // F2..F12 belong to the quick keys (the address controller's range): a single command
    // registered here would win over that range and hide the keys' strings.
    commands.registerRange(cmd::ActivateTabBase, cmd::ActivateTabCount,
                           [this](int offset) { windows_.activateTab(offset, false); });
    commands.registerRange(cmd::WindowListBase, cmd::WindowListCount,
                           [this](int offset) { windows_.activateTab(offset, false); });
    // Runs the action on each tab's engine, skipping tabs without a window.
    auto everyPage = [this](const std::function<void(IPageEngine&)>& action) {
        for (int i = 0; i < windows_.windowCount(); ++i)
            if (CChildFrame* window = windows_.tabWindow(i)) action(window->view().engine());
    };
    commands.registerCommand(cmd::RefreshAll, [this] {
        // From the last tab to the first.
        for (int i = windows_.windowCount() - 1; i >= 0; --i)
            windows_.refreshWindow(windows_.tabWindow(i));
    });
    commands.registerCommand(
        cmd::StopAll, [everyPage] { everyPage([](IPageEngine& engine) { engine.stop(); }); });
    // contextWindow is looked up again on every call. The handlers below use its result unchecked,
    // depending on hasContext having enabled the command.
    auto contextWindow = [this] { return windows_.tabWindow(windows_.contextTab()); };
    auto hasContext = [contextWindow] { return contextWindow() != nullptr; };
    commands.registerCommand(
        cmd::StopTab, [contextWindow] { contextWindow()->view().engine().stop(); }, hasContext);
    commands.registerCommand(
        cmd::RefreshTab, [this, contextWindow] { windows_.refreshWindow(contextWindow()); },
        hasContext);
    commands.registerCommand(
        cmd::SendToNewWindow,
        [this, contextWindow] {
            // No activate is given here, so open's default applies.
            windows_.open({.url = contextWindow()->view().nav.requestedAddress()});
        },
        hasContext);
}

void WindowCommands::registerStateCommands() {
    CommandTable& commands = table_;
    // The lambdas below hold this reference to the manager's states.
    WindowStates& states = windows_.states();
    auto reference = [this] { return windows_.referenceWindow(); };
    auto context = [this] { return windows_.tabWindow(windows_.contextTab()); };
    // Each state command comes twice: the main menu's acts on the reference window, the tab
    // menu's on the context tab.
    auto pair = [&commands](int mainId, int tabId, std::function<CChildFrame*()> mainTarget,
                            std::function<CChildFrame*()> tabTarget,
                            std::function<void(CChildFrame*)> action,
                            std::function<bool(const CChildFrame&)> checked) {
        // The same action and checked test are registered under two ids that differ only in the
        // target function.
        for (const auto& entry : {std::pair{mainId, mainTarget}, std::pair{tabId, tabTarget}}) {
            // A named copy: a lambda cannot capture a structured binding on every compiler.
            const int id = entry.first;
            const std::function<CChildFrame*()> target = entry.second;
            commands.registerCommand(
                id, [target, action] { action(target()); },
                [target] { return target() != nullptr; },
                [target, checked] {
                    const CChildFrame* window = target();
                    // Unchecked when there is no target window.
                    return window && checked(*window);
                });
        }
    };
    pair(
        cmd::LockTab, cmd::LockTabContext, reference, context,
        [&states](CChildFrame* w) { states.toggleLock(w); },
        [](const CChildFrame& w) { return w.locked; });
    pair(
        cmd::ProtectTab, cmd::ProtectTabContext, reference, context,
        [&states](CChildFrame* w) { states.protect(w); },
        [](const CChildFrame& w) { return w.isProtected; });
    pair(
        cmd::MarkTab, cmd::MarkTabContext, reference, context,
        [&states](CChildFrame* w) { states.toggleMark(w); },
        [](const CChildFrame& w) { return w.marked && w.view().tabIcon == TabIcon::Marked; });
    pair(
        cmd::ForbidAutoNavigate, cmd::ForbidAutoNavigateContext, reference, context,
        [&states](CChildFrame* w) { states.toggleForbidAutoNavigate(w); },
        [](const CChildFrame& w) { return w.view().nav.forbidNavigation(); });
    // These two act only on the reference window and have no tab-menu twin.
    commands.registerCommand(
        cmd::MarkAlikeUrlTabs, [&states, reference] { states.markAlike(reference()); },
        [reference] { return reference() != nullptr; });
    commands.registerCommand(
        cmd::FixedTitle, [&states, reference] { states.askFixedTitle(reference()); },
        [reference] { return reference() != nullptr; });
}

void WindowCommands::registerArrangeCommands() {
    CommandTable& commands = table_;
    auto hasPage = [this] { return windows_.activeWindow() != nullptr; };
    // The restore, minimize and arrange commands are enabled only while an active window exists.
    commands.registerCommand(
        cmd::RestoreWindow, [this] { windows_.restoreOrMinimizeActive(PageState::Restored); },
        hasPage);
    commands.registerCommand(
        cmd::MinimizeWindow, [this] { windows_.restoreOrMinimizeActive(PageState::Minimized); },
        hasPage);
    commands.registerCommand(
        cmd::Cascade, [this] { windows_.arrange(PageArrangement::Cascade); }, hasPage);
    commands.registerCommand(
        cmd::TileHorizontally, [this] { windows_.arrange(PageArrangement::TileHorizontally); },
        hasPage);
    commands.registerCommand(
        cmd::TileVertically, [this] { windows_.arrange(PageArrangement::TileVertically); },
        hasPage);
}

}  // namespace velvane
