/*
 * Ties the filter lists, their file and the popup, dialog, content and flying filters to the rest
 * of the program. The constructor wires the request filter's listsWanted hook, the list index
 * callback, the commands and the page hooks. load() then reads the lists once, registers the
 * request filter and builds the scripts. Page events reach PopupFilter, DialogFilter and
 * ElementHidingStyles through the page hooks, and a finished download runs the scripts. Commands
 * flip AppSettings switches. Entries the user adds are checked against FilterEntry's web
 * suggestion before they are stored.
 */
#include "filters/CAdFilters.h"

#include <algorithm>

#include "app/language/DialogTranslator.h"
#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "app/settings/SettingsStore.h"
#include "filters/AddToPopupModel.h"
#include "filters/ContentFilterPageModel.h"
#include "filters/ContentScript.h"
#include "filters/DialogFilter.h"
#include "filters/FilterDialogs.h"
#include "filters/FilterEntry.h"
#include "filters/FilterSwitches.h"
#include "filters/KillConfirmation.h"
#include "filters/PopupFilter.h"
#include "filters/PopupFilterPageModel.h"
#include "filters/RequestFilterSync.h"
#include "pagedata/CCollectors.h"
#include "platform/Guard.h"
#include "platform/PlatformServices.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CWindowManager.h"
#include "windows/PageEventHooks.h"
#include "windows/PageServices.h"

namespace velvane {
namespace {

// Pages still at this address are skipped: no scripts run in them, and they cannot be added to the
// popup filter.
constexpr const char* kBlank = "about:blank";

// "%1" and "%2" of a text replaced once each; what is put in is never searched again (an
// entry may hold "%2" itself).
std::string filledIn(const std::string& pattern, const std::string& first,
                     const std::string& second) {
    // Example: the pattern "%1 fails, use %2?" with first "a%2" and second "*a*" gives "a%2 fails,
    // use *a*?". A '%' followed by any other character, or a '%' at the very end, is copied
    // unchanged.
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            text += pattern[i + 1] == '1' ? first : second;
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

}  // namespace

// hidingStyles_ receives a reference to subscriptionRules_, which is declared before it and so is
// built first. dialogs_ starts as NoFilterDialogs, so every filter dialog is cancelled until
// setDialogs supplies real ones.
CAdFilters::CAdFilters(PageServices& services, CWindowManager& windows, CommandTable& table,
                       RequestFilterSync& requestFilter, CCollectors& collectors)
    : services_(services),
      windows_(windows),
      requestFilter_(requestFilter),
      collectors_(collectors),
      file_(FilterListFile::pathIn(services.paths.userFolder)),
      dialogs_(std::make_unique<NoFilterDialogs>()),
      confirmation_(std::make_unique<KillConfirmation>(services.platform, services.paths,
                                                       services.settings, collectors, *this)),
      popup_(std::make_unique<PopupFilter>(services, windows, collectors, *this)),
      dialogFilter_(
          std::make_unique<DialogFilter>(services.platform, services.settings, windows, *this)),
      hidingStyles_(services.settings, subscriptionRules_, windows) {
    // Every rebuilt index reaches the web processes; the first is the load's.
    lists_.setContentIndexRebuilt([this] { contentListsChanged(); });
    // The request filter may ask for the lists before load() runs; loadLists reads them only once
    // either way.
    requestFilter_.hooks().listsWanted = [this] { loadLists(); };
    registerCommands(table);
    takePageHooks();
}

CAdFilters::~CAdFilters() {
    // Clears the hook so that requestFilter_ keeps no lambda that captures this object after it is
    // destroyed.
    requestFilter_.hooks().listsWanted = nullptr;
}

void CAdFilters::setDialogs(std::unique_ptr<IFilterDialogs> dialogs) {
    // A null argument falls back to NoFilterDialogs, so dialogs_ is never null.
    dialogs_ = dialogs ? std::move(dialogs) : std::make_unique<NoFilterDialogs>();
}

void CAdFilters::requestSettingsSave() {
    if (hooks.requestSettingsSave) hooks.requestSettingsSave();
}

void CAdFilters::popupListsChanged() {
    // Both popup lists are written together, even when only one of them changed.
    file_.savePopupLists(lists_.popupFilter(), lists_.popupUnfilter());
    requestSettingsSave();
}

// Each hook replaces the one PageEventHooks held before and calls a filter object through guard or
// guardOr. guardOr is given a fallback result: false, or -1 for duplicateTest.
void CAdFilters::takePageHooks() {
    PageEventHooks& page = services_.hooks;
    page.newWindow = [this](CFixedHtmlView& view, NewWindowInfo& info) {
        guard("CAdFilters newWindow", [&] { popup_->newWindow(view, info); });
    };
    page.listCheck = [this](CFixedHtmlView& view, const std::string& address, bool inNavigate) {
        return guardOr("CAdFilters listCheck", false,
                       [&] { return popup_->listCheck(view, address, inNavigate); });
    };
    page.duplicateCheck = [this](CFixedHtmlView& view, const std::string& address) {
        return guardOr("CAdFilters duplicateCheck", false,
                       [&] { return popup_->duplicateCheck(view, address); });
    };
    page.deferredCheck = [this](CFixedHtmlView& view, const std::string& address) {
        return guardOr("CAdFilters deferredCheck", false,
                       [&] { return popup_->deferredCheck(view, address); });
    };
    page.duplicateTest = [this](const std::string& address, const CChildFrame* window) {
        return guardOr("CAdFilters duplicateTest", -1,
                       [&] { return popup_->duplicateTest(address, window); });
    };
    page.scriptDialog = [this](CFixedHtmlView& view, ScriptDialogInfo& info) {
        guard("CAdFilters scriptDialog", [&] { dialogFilter_->check(view, info); });
    };
    page.navigationAccepted = [this](CFixedHtmlView& view, const std::string& address) {
        guard("CAdFilters navigationAccepted",
              [&] { hidingStyles_.navigationAccepted(view, address); });
    };
    page.downloadFinished = [this](CFixedHtmlView& view) {
        guard("CAdFilters downloadFinished", [&] { onDownloadFinished(view); });
    };
}

// ---- the program's life

void CAdFilters::loadLists() {
    // The flag is set only after assign, so the file is read on the first call and later calls do
    // nothing.
    if (listsLoaded_) return;
    lists_.assign(file_.load());
    listsLoaded_ = true;
}

void CAdFilters::load() {
    // The lists may have come already, for the web process of the first page.
    loadLists();
    // Order matters: the lists must be present before switchesChanged registers the request filter
    // and refreshes the hiding styles.
    switchesChanged();
    rebuildContentScript();
    if (services_.settings.useFlyingFilter) loadFlyingScript();
}

void CAdFilters::rememberSwitches() {
    AppSettings& settings = services_.settings;
    // The general writer has written EnableFilter already; a changed value follows it.
    if (FilterSwitches::remember(settings))
        SettingsStore(services_.paths.settingsFile)
            .writeInt("Settings", "EnableFilter", settings.enableFilter);
}

// Runs from the content-index rebuild callback and pushes both content lists to the request
// filter.
void CAdFilters::contentListsChanged() {
    requestFilter_.update(lists_.contentFilter(), lists_.contentUnfilter());
}

void CAdFilters::switchesChanged() {
    requestFilter_.registerFilter();
    hidingStyles_.refreshAll();
}

// image may be null when there are no subscriptions; the hiding styles are refreshed in both
// cases.
void CAdFilters::setSubscriptionImage(std::shared_ptr<const FilterImage> image) {
    subscriptionRules_.setImage(std::move(image));
    hidingStyles_.refreshAll();
}

// ---- scripts

void CAdFilters::rebuildContentScript() {
    // Returns an empty script while killBlank is off, and onDownloadFinished then skips it.
    contentScript_ = ContentScript::build(services_.settings);
}

bool CAdFilters::loadFlyingScript() {
    const std::string path = services_.paths.resourceFolder + "KillFlying.htm";
    IDialogs& dialogs = services_.platform.dialogs;
    switch (flying_.load(path)) {
        case FlyingScript::Load::Loaded:
            return true;
        // A missing file also switches the flying filter off. A content error leaves the switch on
        // but loads no script.
        case FlyingScript::Load::Missing:
            dialogs.messageBox(str(ids::FileNotFound) + path, str(ids::AppTitle),
                               MessageBox::Ok | MessageBox::IconWarning);
            services_.settings.useFlyingFilter = 0;
            return false;
        case FlyingScript::Load::ContentError:
            messageBox(dialogs, ids::ScriptContentError, MessageBox::Ok | MessageBox::IconWarning);
            return false;
    }
    // Reached only for a Load value that none of the cases covers.
    return false;
}

void CAdFilters::runScript(IPageEngine& page, const std::string& code,
                           const std::string& language) {
    // The page's own errors are reported; those of the program's scripts are not.
    PageScriptRunner& runner = collectors_.scriptRunner();
    // Error reporting is turned off only for the duration of the program's own script and is then
    // put back as it was.
    const bool reporting = runner.errorReporting();
    runner.setErrorReporting(false);
    runner.execute(code, language, &page);
    runner.setErrorReporting(reporting);
}

void CAdFilters::onDownloadFinished(CFixedHtmlView& view) {
    if (view.nav.requestedAddress() == kBlank) return;
    const AppSettings& settings = services_.settings;
    // The content script needs both killBlank and useUrlFilter switched on, plus a non-empty built
    // script.
    if (settings.killBlank && settings.useUrlFilter && !contentScript_.empty())
        runScript(view.engine(), contentScript_, "javascript");
    if (settings.useFlyingFilter && flying_.loaded())
        runScript(view.engine(), flying_.code(), flying_.language());
}

void CAdFilters::runFlyingScriptInActivePage() {
    // Reads the file again on each call; if loading fails, nothing runs. No script runs without an
    // active window either.
    if (!loadFlyingScript()) return;
    if (CChildFrame* active = windows_.activeWindow())
        runScript(active->view().engine(), flying_.code(), flying_.language());
}

// ---- commands

void CAdFilters::registerCommands(CommandTable& commands) {
    AppSettings& settings = services_.settings;
    // Only AddToPopupFilter receives hasPage as its third argument. Each toggle command's fourth
    // argument reads its switch from settings.
    auto hasPage = [this] { return windows_.activeWindow() != nullptr; };
    commands.registerCommand(
        cmd::EnableFilter, [this] { toggleAll(); }, {},
        [&settings] { return FilterSwitches::anyOn(settings); });
    commands.registerCommand(
        cmd::EnablePopupFilter, [this] { togglePopupFilter(); }, {},
        [&settings] { return settings.killPop != 0; });
    commands.registerCommand(
        cmd::EnableContentFilter, [this] { toggleContentFilter(); }, {},
        [&settings] { return settings.useUrlFilter != 0; });
    commands.registerCommand(
        cmd::EnableFlyingFilter, [this] { toggleFlyingFilter(); }, {},
        [&settings] { return settings.useFlyingFilter != 0; });
    commands.registerCommand(
        cmd::EnableDialogFilter, [this] { toggleDialogFilter(); }, {},
        [&settings] { return settings.useDialogFilter != 0; });
    commands.registerCommand(
        cmd::AddToPopupFilter, [this] { addToPopupFilter(windows_.activeWindow()); }, hasPage);
    // Uses the reference window rather than the active one; addToPopupFilter returns early when
    // that window is null.
    commands.registerCommand(cmd::SendToPopupFilter,
                             [this] { addToPopupFilter(windows_.referenceWindow()); });
    commands.registerCommand(cmd::AddToContentFilter, [this] { addToContentFilter(); });
}

void CAdFilters::toggleAll() {
    // After toggling, the request filter and hiding styles are refreshed. When the flying filter
    // ends up on, its script runs in the active page.
    FilterSwitches::toggle(services_.settings);
    switchesChanged();
    if (services_.settings.useFlyingFilter) runFlyingScriptInActivePage();
}

void CAdFilters::togglePopupFilter() {
    AppSettings& settings = services_.settings;
    // Only the setting flips here; neither the request filter nor the hiding styles are refreshed.
    settings.killPop = settings.killPop ? 0 : 1;
}

void CAdFilters::toggleContentFilter() {
    AppSettings& settings = services_.settings;
    settings.useUrlFilter = settings.useUrlFilter ? 0 : 1;
    switchesChanged();
}

void CAdFilters::toggleFlyingFilter() {
    AppSettings& settings = services_.settings;
    settings.useFlyingFilter = settings.useFlyingFilter ? 0 : 1;
    // Switching the flying filter off does not undo a script that has already run in open pages.
    if (settings.useFlyingFilter) runFlyingScriptInActivePage();
}

void CAdFilters::toggleDialogFilter() {
    AppSettings& settings = services_.settings;
    settings.useDialogFilter = settings.useDialogFilter ? 0 : 1;
    switchesChanged();
}

void CAdFilters::addToPopupFilter(CChildFrame* window) {
    if (!window) return;
    CFixedHtmlView& view = window->view();
    std::string address = view.engine().locationUrl();
    // If the engine reports no location, the address that was requested is used instead.
    if (address.empty()) address = view.nav.requestedAddress();
    if (address == kBlank) return;
    AddToPopupModel model;
    model.address = address;
    // The dialog may edit model.address and model.closePage; a cancel changes nothing.
    if (!dialogs_->addToPopupFilter(model)) return;
    // The lists are saved only when addToPopupFilter reports a change. An emptied address adds
    // nothing, yet the page may still be closed below.
    if (!model.address.empty() && lists_.addToPopupFilter(reviewedEntry(model.address)))
        popupListsChanged();
    // The page is closed even if the entry was not added, but never when it is already closing.
    if (model.closePage && !view.nav.closing()) view.postClose();
}

void CAdFilters::addToContentFilter() {
    // offeredContentText_ keeps the last non-empty context address across calls and becomes the
    // default text of the input.
    if (hooks.contextElementAddress) {
        if (const auto address = hooks.contextElementAddress(); address && !address->empty())
            offeredContentText_ = *address;
    }
    TranslatableDialog input = standard_dialogs::inputDialog();
    // The input dialog is translated only while the current language is enabled.
    if (currentLanguage().enabled()) DialogTranslator(currentLanguage()).translate(input);
    const auto text = services_.platform.dialogs.input(
        input.caption, str(ids::AddToContentFilterPrompt), offeredContentText_);
    // An empty entry would filter nothing and end the stored list.
    if (!text || text->empty()) return;
    // Unlike the popup path, nothing is saved to the file here.
    lists_.addToContentFilter(reviewedEntry(*text));
}

std::string CAdFilters::reviewedEntry(const std::string& entry) {
    // A suggestion exists only for an entry that can never match a web address.
    const auto suggestion = FilterEntry::webSuggestion(entry);
    if (!suggestion) return entry;
    const std::string question = filledIn(str(ids::FilterEntryNeverMatches), entry, *suggestion);
    const int answer = services_.platform.dialogs.messageBox(
        question, str(ids::AppTitle), MessageBox::YesNo | MessageBox::IconQuestion);
    // Yes keeps the suggestion; any other answer keeps the entry as it was typed.
    return answer == MessageBox::IdYes ? *suggestion : entry;
}

std::vector<std::string> CAdFilters::reviewedEntries(std::vector<std::string> entries,
                                                     const std::vector<std::string>& before) {
    // Only entries missing from before are reviewed. For example, with before {"a"} and entries
    // {"a","b"}, the question is asked only for "b".
    for (std::string& entry : entries)
        if (std::find(before.begin(), before.end(), entry) == before.end())
            entry = reviewedEntry(entry);
    return entries;
}

void CAdFilters::applyOptionPages(const PopupFilterPageModel& popupPage,
                                  const ContentFilterPageModel& contentPage) {
    // The popup lists are set and then saved; the content lists follow the same pattern.
    lists_.setPopupLists(reviewedEntries(popupPage.filterList.entries(), lists_.popupFilter()),
                         reviewedEntries(popupPage.unfilterList.entries(), lists_.popupUnfilter()));
    file_.savePopupLists(lists_.popupFilter(), lists_.popupUnfilter());
    // The index is rebuilt here, and the web processes get the new lists from the rebuild.
    lists_.setContentLists(
        reviewedEntries(contentPage.filterList.entries(), lists_.contentFilter()),
        reviewedEntries(contentPage.unfilterList.entries(), lists_.contentUnfilter()));
    file_.saveContentLists(lists_.contentFilter(), lists_.contentUnfilter());
    // The settings were already stored by the options dialog, so the request filter, hiding styles
    // and content script are rebuilt from them.
    switchesChanged();
    rebuildContentScript();
}

}  // namespace velvane
