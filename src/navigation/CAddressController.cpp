/*
 * Turns what the user gives the address bar into navigations, new pages or searches: typed or
 * picked text, drops, clipboard text, function keys and dialog input. All of it goes out through
 * optional hooks, and each hook is checked before it is called. Typed addresses are loaded from
 * platform values and aliases from the settings file when the object is constructed; the list
 * shown in the optional view is refreshed whenever the typed list changes. Every entry point first
 * offers its text to handOff_ or the script and mail checks, then applies aliases, keywords and
 * prefixes. Commands registered here reach the same methods.
 */
#include "navigation/CAddressController.h"

#include <algorithm>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/IniFile.h"
#include "app/settings/SettingsStore.h"
#include "navigation/AddressBarView.h"
#include "navigation/AddressCompletion.h"
#include "navigation/AddressFunctions.h"
#include "navigation/AliasListModel.h"
#include "navigation/InputAliasModel.h"
#include "navigation/LocalNetwork.h"
#include "navigation/OpenDialogModel.h"
#include "navigation/QuickKeyDialogModel.h"
#include "navigation/QuickKeys.h"
#include "search/KeywordEncoder.h"
#include "search/SearchEngineList.h"
#include "text/TextFunctions.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"

namespace velvane {
namespace {

using F = AddressFunctions;

// The address bar shows nothing for a blank page.
std::string addressShown(const std::string& url) {
    // onTab and onEscape compare the edit text with this form, so an empty bar matches a blank
    // page.
    return url == "about:blank" ? std::string() : url;
}

}  // namespace

// The local-network resolver defaults to LocalNetwork::prefix and can be replaced or cleared
// before the posted start runs.
CAddressController::CAddressController(PlatformServices& platform, const AppPaths& paths,
                                       AppSettings& settings)
    : resolveLocalNetwork(&LocalNetwork::prefix),
      platform_(platform),
      paths_(paths),
      settings_(settings),
      handOff_(settings, paths.programFolder, platform.shell, platform.dialogs) {
    typed_.load(platform_.platformValues);
    aliases_.load(IniFile(paths_.settingsFile));
    // The host-name lookup may take a moment: it waits for the delayed start.
    platform_.scheduler.post([this, alive = alive_] {
        // alive_ is captured by value and shares one flag with the object, so a task that runs
        // after destruction finds it false and does nothing.
        if (*alive) delayedStart();
    });
}

CAddressController::~CAddressController() {
    *alive_ = false;
}

// A null view is allowed; list updates and focus calls then do nothing.
void CAddressController::setView(IAddressBarView* view) {
    view_ = view;
    updateList();
}

// With the resolver cleared, the prefix keeps its initial value, which addressZone then uses.
void CAddressController::delayedStart() {
    if (resolveLocalNetwork) localNetworkPrefix_ = resolveLocalNetwork();
}

void CAddressController::saveTypedAddresses() {
    typed_.save(platform_.platformValues);
}

void CAddressController::replaceTypedAddresses(std::vector<std::string> entries) {
    typed_.replace(std::move(entries));
    typed_.save(platform_.platformValues);
    updateList();
}

void CAddressController::cleanTypedAddresses() {
    typed_.clean(platform_.platformValues);
    updateList();
}

// ---- helpers

std::optional<std::string> CAddressController::activeUrl() const {
    // A missing hook counts as no active page.
    return hooks.activeUrl ? hooks.activeUrl() : std::nullopt;
}

void CAddressController::showText(const std::string& text) {
    platform_.frame.setAddressText(text);
}

std::string CAddressController::editText() const {
    return view_ ? view_->text() : std::string();
}

void CAddressController::focusPage() {
    if (view_) view_->focusPage();
}

void CAddressController::updateList() {
    if (view_) view_->setItems(typed_.entries());
}

void CAddressController::run(int id) {
    if (hooks.runCommand) hooks.runCommand(id);
}

// Returns false when nothing was navigated; go then neither moves focus nor records the address.
bool CAddressController::navigateTarget(const std::string& url, const NavigationTarget& target) {
    if (!hooks.navigate) return false;
    // A script or mail address may run in the page it was typed over, but never gets a window.
    if (target.newWindow && F::hasScriptOrMailScheme(url)) return false;
    hooks.navigate(url, target);
    return true;
}

// Both search-box hooks must be set. Without them only a web search falls back to the engines, and
// a highlight request is dropped.
void CAddressController::handToSearch(const std::string& text, int mode) {
    if (text.empty()) return;
    if (hooks.setSearchText && hooks.runSearch) {
        hooks.setSearchText(text);
        hooks.runSearch(mode);
        return;
    }
    if (mode == kWebSearch) webSearchWithoutSearchBox(text);
}

void CAddressController::webSearchWithoutSearchBox(const std::string& text) {
    // Until a search box exists, a web search goes straight to the checked engines.
    const SearchEngineList list = SearchEngineList::read(paths_.userFolder + "SearchEngine.ini");
    // Engines that exist but are all unchecked open nothing and show no message.
    if (list.engines().empty()) {
        messageBox(platform_.dialogs, ids::NoSearchEngine,
                   MessageBox::Ok | MessageBox::IconWarning);
        return;
    }
    const std::string codePage = KeywordEncoder::resolveCodePage(settings_.systemCodePage);
    for (const SearchEngine& engine : list.engines()) {
        if (!engine.checked) continue;
        // One engine can yield several result addresses, and each one opens separately.
        for (const std::string& address :
             SearchEngineList::resultAddresses(engine.urlTemplate, trimmed(text), codePage))
            if (hooks.open) hooks.open({.url = address});
    }
}

// ---- Go

void CAddressController::go(const std::string& text) {
    // The modifiers are read from the keyboard at the moment of the call.
    go(text, Modifiers{platform_.keys.control(), platform_.keys.shift(), platform_.keys.alt()});
}

void CAddressController::go(const std::string& typed, Modifiers keys) {
    std::string text = trimmed(typed);
    if (text.empty()) return;
    if (view_) view_->focus();
    // Text the hand-off takes ends here, before any alias or prefix applies.
    if (handOff_.take(text)) return;

    // An engine error page is replaced by the address it stands for, and the bar shows that
    // address.
    if (F::startsWith(text, "res://")) {
        text = F::errorPageTarget(text);
        showText(text);
    }

    // Aliases and keyword searches apply only without Ctrl or Shift, since those keys select the
    // prefix and suffix forms below.
    if (!keys.control && !keys.shift) {
        const auto alias = settings_.useAlias ? aliases_.find(text) : std::nullopt;
        if (alias) {
            text = *alias;
            showText(text);
        } else if (const auto space = text.find(' ', 1); space != std::string::npos) {
            // "keyword words": a search through the engine of that name.
            const std::string keyword = trimmed(text.substr(0, space));
            const std::string rest = trimmedEnd(text.substr(space + 1));
            const SearchEngineList list =
                SearchEngineList::read(paths_.userFolder + "SearchEngine.ini");
            if (const SearchEngine* engine = list.findByName(keyword)) {
                text = SearchEngineList::fillTemplate(
                    engine->urlTemplate, rest,
                    KeywordEncoder::resolveCodePage(settings_.systemCodePage));
                showText(text);
            }
        }
    }

    std::string navigation = text;
    text = trimmed(text);
    std::string listForm;
    if (text.find(':', 1) != std::string::npos || F::isPosixPath(text)) {
        // A full address (or a local path): navigated as typed, listed with forward slashes.
        listForm = text;
        // Backslashes become forward slashes only in the list form; the navigation keeps the typed
        // form.
        std::replace(listForm.begin(), listForm.end(), '\\', '/');
    } else {
        // Alt together with any of these keys skips all three forms. Ctrl+Enter on "example" gives
        // ctrlEnterPrefix + "example" + ctrlEnterSuffix.
        if (keys.control && !keys.shift && !keys.alt) {
            text = settings_.ctrlEnterPrefix + text + settings_.ctrlEnterSuffix;
        } else if (keys.shift && !keys.control && !keys.alt) {
            text = settings_.shiftEnterPrefix + text + settings_.shiftEnterSuffix;
        } else if (keys.control && keys.shift && !keys.alt) {
            text = settings_.ctrlShiftEnterPrefix + text + settings_.ctrlShiftEnterSuffix;
        } else if (text == "localhost") {
            text = "http://" + text;
        } else if (F::startsWith(text, "ftp.")) {
            text = "ftp://" + text;
        } else if (F::isSearchText(text)) {
            // Shift can be set here only together with Alt, because Shift without Alt was handled
            // above.
            handToSearch(text, keys.shift ? kHighlight : kWebSearch);
            return;
        } else if (!F::startsWith(text, "\\\\")) {
            text = "http://" + text;
        }
        // Both the navigation and the list entry take the completed address.
        navigation = listForm = text;
        showText(text);
    }

    // A new window is used when there is no page, when the setting asks for one, or when Alt is
    // held.
    const bool newWindow = !activeUrl() || settings_.addressInNewWindow || keys.alt;
    if (!navigateTarget(
            navigation,
            {.newWindow = newWindow, .activate = settings_.activeNewAddress != 0, .typed = true}))
        return;
    // The page is read again after the navigation; focus moves to it only when it shows something
    // other than a blank page.
    if (const auto url = activeUrl(); url && *url != "about:blank") focusPage();

    // addTyped reports whether the list changed, and only then is the view refreshed.
    if (typed_.addTyped(listForm)) updateList();
}

// A picked entry gets no alias, keyword or prefix treatment, ignores Alt and is not recorded
// again.
void CAddressController::goPicked(const std::string& entry) {
    if (entry.empty() || handOff_.take(entry)) return;
    std::string text = entry;
    if (F::startsWith(text, "res://")) {
        text = F::errorPageTarget(text);
        showText(text);
    }
    navigateTarget(text, {.newWindow = !activeUrl() || settings_.addressInNewWindow,
                          .activate = settings_.activeNewAddress != 0,
                          .typed = true});
    if (const auto url = activeUrl(); url && *url != "about:blank") focusPage();
}

// ---- keys and drops of the address bar

bool CAddressController::onTab(const std::string& editText, bool listOpen) {
    // Returns true when the key was handled. With the list open, Tab goes to the edit text, using
    // the modifiers held at that moment.
    if (listOpen) {
        go(editText);
        return true;
    }
    const auto url = activeUrl();
    if (url && editText == addressShown(*url)) {
        focusPage();
        return true;
    }
    return false;
}

// The first Escape restores the page's address and a second one moves focus to the page. Without a
// page the key is not handled.
bool CAddressController::onEscape(const std::string& editText, bool listOpen) {
    if (listOpen) {
        if (view_) view_->toggleList();
        return true;
    }
    const auto url = activeUrl();
    if (!url) return false;
    if (editText != addressShown(*url)) {
        showText(addressShown(*url));
    } else {
        focusPage();
    }
    return true;
}

int CAddressController::onDeleteInList(int index) {
    const int next = typed_.remove(index);
    updateList();
    return next;
}

// Dropped text wins over files, and of the files only the first is used.
void CAddressController::onDrop(const std::string& text, const std::vector<std::string>& files) {
    std::string dropped = !text.empty() ? text : (files.empty() ? std::string() : files.front());
    if (dropped.empty()) return;
    if (F::beginsWithScriptOrMail(dropped)) {
        messageBox(platform_.dialogs, ids::InvalidUrl, MessageBox::Ok | MessageBox::IconWarning);
        return;
    }
    if (settings_.useAlias)
        if (const auto alias = aliases_.find(dropped)) dropped = *alias;
    const bool control = platform_.keys.control();
    const bool shift = platform_.keys.shift();
    // No modifier opens the text, Shift alone only fills the search box, and Ctrl searches, with
    // Shift choosing highlight.
    if (!control && !shift) {
        if (hooks.open) hooks.open({.url = dropped});
    } else if (!control) {
        if (hooks.setSearchText) hooks.setSearchText(dropped);
    } else {
        handToSearch(dropped, shift ? kHighlight : kWebSearch);
    }
}

// Typed-list suggestions come first, and history addresses are appended without repeats. Empty
// input skips the history.
std::vector<std::string> CAddressController::completions(const std::string& typed) const {
    std::vector<std::string> found = AddressCompletion::suggestions(typed, {typed_.entries()});
    if (!hooks.historyAddresses || typed.empty()) return found;
    for (std::string& address : hooks.historyAddresses(typed))
        if (std::find(found.begin(), found.end(), address) == found.end())
            found.push_back(std::move(address));
    return found;
}

// ---- services

void CAddressController::openText(const std::string& text, bool activate) {
    if (F::beginsWithScriptOrMail(text)) {
        messageBox(platform_.dialogs, ids::InvalidUrl, MessageBox::Ok | MessageBox::IconWarning);
        return;
    }
    if (F::isSearchText(text)) {
        handToSearch(text, platform_.keys.shift() ? kHighlight : kWebSearch);
        return;
    }
    // With both popup settings on, a page already showing the text is brought forward instead of
    // opening another.
    if (settings_.killPop && settings_.killDupWin && hooks.activatePageShowing &&
        hooks.activatePageShowing(text))
        return;
    if (hooks.open) hooks.open({.url = text, .activate = activate});
}

// Until the delayed start has run, the prefix still has its initial value.
int CAddressController::addressZone(const std::string& address) const {
    return AddressFunctions::addressZone(address, localNetworkPrefix_);
}

// ---- commands

void CAddressController::registerCommands(CommandTable& commands) {
    auto hasPage = [this] { return activeUrl().has_value(); };
    commands.registerCommand(
        cmd::EnableUrlAlias, [this] { settings_.useAlias = settings_.useAlias ? 0 : 1; }, {},
        [this] { return settings_.useAlias != 0; });
    commands.registerCommand(cmd::SetUrlAlias, [this] { setUrlAlias(); });
    commands.registerCommand(
        cmd::TabUrlAlias,
        [this] {
            // Enabled only while the hook is set; a hook that returns nothing leaves the command
            // without effect.
            if (const auto tab = hooks.contextTab ? hooks.contextTab() : std::nullopt)
                inputAlias(tab->first, tab->second);
        },
        [this] { return static_cast<bool>(hooks.contextTab); });
    commands.registerCommand(
        cmd::FavoriteUrlAlias,
        [this] {
            if (const auto favorite =
                    pending.contextFavorite ? pending.contextFavorite() : std::nullopt)
                inputAlias(favorite->first, favorite->second);
        },
        [this] { return static_cast<bool>(pending.contextFavorite); });
    commands.registerCommand(
        cmd::EnableQuickKey, [this] { settings_.useSC = settings_.useSC ? 0 : 1; }, {},
        [this] { return settings_.useSC != 0; });
    commands.registerCommand(cmd::SetQuickKey, [this] { quickKeyDialog({}); });
    commands.registerCommand(
        cmd::TabQuickKey,
        [this] {
            if (const auto tab = hooks.contextTab ? hooks.contextTab() : std::nullopt)
                quickKeyDialog(tab->second);
        },
        [this] { return static_cast<bool>(hooks.contextTab); });
    commands.registerCommand(
        cmd::FavoriteQuickKey,
        [this] {
            if (const auto favorite =
                    pending.contextFavorite ? pending.contextFavorite() : std::nullopt)
                quickKeyDialog(favorite->second);
        },
        [this] { return static_cast<bool>(pending.contextFavorite); });
    // Each index in the range goes to runQuickKey.
    commands.registerRange(cmd::QuickKeyBase, cmd::QuickKeyCount,
                           [this](int index) { runQuickKey(index); });
    commands.registerCommand(cmd::Open, [this] { openDialog(); });
    commands.registerCommand(cmd::CleanTypedAddress, [this] { cleanTypedAddresses(); });
    commands.registerCommand(cmd::HomePage, [this] {
        if (hooks.open)
            hooks.open({.target = OpenTarget::HomePage, .activate = settings_.activeFileNew != 0});
    });
    commands.registerCommand(cmd::GoHome, [this] { goHome(); });
    commands.registerCommand(
        cmd::Up, [this] { up(); }, hasPage);
    commands.registerRange(cmd::UpListBase, cmd::UpListCount,
                           [this](int index) { chooseUpEntry(index); });
    commands.registerCommand(
        cmd::CurrentUpPage, [this] { openParentInNewWindow(); }, hasPage);
    commands.registerCommand(
        cmd::CurrentRootPage, [this] { openRootInNewWindow(); }, hasPage);
    commands.registerCommand(cmd::FromClipboard, [this] { fromClipboard(); });
    commands.registerCommand(cmd::AddressList, [this] { toggleAddressList(); });
    commands.registerCommand(cmd::FocusAddressBar, [this] {
        if (view_) view_->focus();
    });
}

void CAddressController::runQuickKey(int index) {
    const std::string& key = QuickKeys::string(settings_, index);
    // When quick keys are off or this one is empty, the index is cast straight to FunctionKey, so
    // a range index stands for the key at the same position.
    if (!settings_.useSC || key.empty()) {
        defaultKeyAction(static_cast<FunctionKey>(index));
        return;
    }
    const QuickKeys::Plan plan = QuickKeys::plan(key);
    switch (plan.kind) {
        case QuickKeys::Plan::Kind::Nothing:
            return;
        // Only the first address of the plan is used, with the default target.
        case QuickKeys::Plan::Kind::Script:
            // The script runs in the current page; without one there is nothing to run it in.
            if (activeUrl()) navigateTarget(plan.addresses.front());
            return;
        case QuickKeys::Plan::Kind::OpenPages: {
            // The pages go to the end of the tab row in the order given.
            for (const std::string& address : plan.addresses)
                if (hooks.open) hooks.open({.url = address, .placement = TabPlacement::Tail});
            return;
        }
    }
}

void CAddressController::defaultKeyAction(FunctionKey key) {
    switch (key) {
        case FunctionKey::F2:
            run(cmd::PreviousWindow);
            break;
        case FunctionKey::F3:
            run(cmd::NextWindow);
            break;
        case FunctionKey::F4:
            // F4 opens the address list when useIeKey is set, and otherwise posts a close command.
            if (settings_.useIeKey) {
                toggleAddressList();
            } else if (hooks.postCommand) {
                hooks.postCommand(cmd::Close);
            }
            break;
        case FunctionKey::F5:
            run(cmd::Refresh);
            break;
        case FunctionKey::F6:
        case FunctionKey::F7:
            // F6 passes true and F7 false.
            if (hooks.findInPage) hooks.findInPage(key == FunctionKey::F6);
            break;
        case FunctionKey::F8:
            if (view_) view_->focus();
            break;
        case FunctionKey::F9:
            toggleAddressList();
            break;
        case FunctionKey::F10:
            if (hooks.focusSearchBox) hooks.focusSearchBox();
            break;
        case FunctionKey::F11:
            run(cmd::FullScreen);
            break;
        case FunctionKey::F12:
            run(cmd::AutoHide);
            break;
    }
}

void CAddressController::toggleAddressList() {
    if (!view_) return;
    view_->focus();
    view_->toggleList();
}

// The shell's result decides: true means the folder was handed out and the caller stops.
bool CAddressController::openFolderOutside(const std::string& address) {
    if (!settings_.openFolderOut || !F::isLocalFolder(address)) return false;
    return platform_.shell.openWithDefault(ExternalHandOff::desktopAddress(address));
}

void CAddressController::up() {
    const auto url = activeUrl();
    if (!url) return;
    const std::string parent = F::parentPage(*url);
    // A parent equal to the address means the top has been reached.
    if (parent == *url || openFolderOutside(parent)) return;
    if (settings_.linkInNewWindow) {
        if (hooks.open) hooks.open({.url = parent});
    } else {
        navigateTarget(parent);
    }
}

// The list is kept in upEntries_ so a later chooseUpEntry index refers to the list built last. It
// stops at UpListCount entries or at the first address that is its own parent.
std::vector<std::string> CAddressController::upEntries() {
    upEntries_.clear();
    const auto url = activeUrl();
    if (!url || url->empty() || *url == "about:blank") return upEntries_;
    std::string current = *url;
    while (upEntries_.size() < static_cast<std::size_t>(cmd::UpListCount)) {
        std::string parent = F::parentPage(current);
        if (parent == current) break;
        upEntries_.push_back(parent);
        current = std::move(parent);
    }
    return upEntries_;
}

void CAddressController::chooseUpEntry(int index) {
    // An index outside the list built last is ignored.
    if (index < 0 || index >= static_cast<int>(upEntries_.size())) return;
    const std::string address = upEntries_[static_cast<std::size_t>(index)];
    if (openFolderOutside(address)) return;
    // Ctrl opens the entry as a new page; otherwise the current page navigates to it, and only
    // when there is one.
    if (platform_.keys.control()) {
        if (hooks.open) hooks.open({.url = address});
    } else if (activeUrl()) {
        navigateTarget(address);
    }
}

void CAddressController::goHome() {
    // Without a page, the home page always opens as a new page.
    if (settings_.homeInNewWindow || !activeUrl()) {
        if (hooks.open)
            hooks.open({.target = OpenTarget::HomePage, .activate = settings_.activeFileNew != 0});
        return;
    }
    if (hooks.homePage) navigateTarget(hooks.homePage());
}

void CAddressController::fromClipboard() {
    const std::string text = trimmed(platform_.clipboard.text());
    if (!text.empty()) openText(text, settings_.activeFileNew != 0);
}

void CAddressController::openParentInNewWindow() {
    const auto url = activeUrl();
    if (!url) return;
    const std::string parent = F::parentPage(*url);
    // No parent, meaning the address is its own parent, opens nothing.
    if (parent != *url && hooks.open)
        hooks.open({.url = parent, .activate = settings_.activeFileNew != 0});
}

void CAddressController::openRootInNewWindow() {
    const auto url = activeUrl();
    if (!url) return;
    const std::string root = F::rootPage(*url);
    // An empty root opens nothing.
    if (!root.empty() && hooks.open)
        hooks.open({.url = root, .activate = settings_.activeFileNew != 0});
}

// ---- dialogs

void CAddressController::setUrlAlias() {
    if (!dialogs.aliases) return;
    AliasListModel model(aliases_);
    // The aliases change and are saved only when the dialog returns true.
    if (!dialogs.aliases(model)) return;
    model.apply(aliases_);
    aliases_.save(IniFile(paths_.settingsFile));
}

void CAddressController::inputAlias(const std::string& name, const std::string& address) {
    if (!dialogs.inputAlias) return;
    InputAliasModel model(name, address);
    // The alias is stored only when the dialog returns true and the model accepts its input; the
    // name is trimmed on both ends and the address only at its end.
    if (!dialogs.inputAlias(model) || !model.acceptable()) return;
    aliases_.set(trimmed(model.alias), trimmedEnd(model.address));
    aliases_.save(IniFile(paths_.settingsFile));
}

void CAddressController::quickKeyDialog(const std::string& address) {
    if (!dialogs.quickKeys) return;
    QuickKeyDialogModel model(settings_, address);
    // The settings are written only when the dialog returns true.
    if (!dialogs.quickKeys(model)) return;
    model.confirm(settings_, SettingsStore(paths_.settingsFile));
}

void CAddressController::openDialog() {
    if (!dialogs.open) return;
    OpenDialogModel model(settings_, platform_.platformValues);
    if (!dialogs.open(model)) return;
    model.confirm(settings_);
    const std::string text = trimmed(model.text);
    // Dialog text also goes to the hand-off first. What remains always activates and is navigated
    // with the direct flag set.
    if (text.empty() || handOff_.take(text)) return;
    navigateTarget(
        text, {.newWindow = !activeUrl() || settings_.openInNew, .activate = true, .direct = true});
}

}  // namespace velvane
