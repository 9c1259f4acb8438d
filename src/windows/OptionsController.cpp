/*
 * Runs the options dialog over pages built from the live settings and applies what the user
 * accepted. buildModel makes one page object per option area, and open or openTypedEntries hands
 * the model to run. run loops the dialog until it is cancelled or its values pass validate. apply
 * then lets the pages write into a copy of the settings and has applyChangedSettings work out the
 * changed settings against the store. applyEffects pushes each change into the frame's parts,
 * ending with a menu rebuild and a save request when anything changed.
 */
#include "windows/OptionsController.h"

#include "app/GeneralOptionsPage.h"
#include "app/language/Language.h"
#include "app/language/SelectLanguageModel.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "app/settings/IniFile.h"
#include "app/settings/SettingsStore.h"
#include "engine/DownOptionsPage.h"
#include "engine/HostInterface.h"
#include "favorites/CFavorites.h"
#include "favorites/FavoritesOptionsPage.h"
#include "filters/CAdFilters.h"
#include "filters/ContentFilterPageModel.h"
#include "filters/PopupFilterPageModel.h"
#include "filters/subscriptions/CSubscriptions.h"
#include "filters/subscriptions/SubscriptionsPageModel.h"
#include "history/HistoryOptionsPage.h"
#include "mouse/GestureOptionsPage.h"
#include "mouse/MouseDragOptionsPage.h"
#include "mouse/MouseGestures.h"
#include "navigation/AddressOptionsPage.h"
#include "navigation/CAddressController.h"
#include "navigation/OtherOptionsPage.h"
#include "navigation/PageToolsOptionsPage.h"
#include "pagedata/CCollectors.h"
#include "pagedata/CollectorOptionsPage.h"
#include "pagedata/SaveOptionsPage.h"
#include "proxy/CProxy.h"
#include "proxy/ProxyOptionsPage.h"
#include "search/CSearch.h"
#include "search/SearchOptionsPage.h"
#include "search/TypedEntriesPage.h"
#include "tools/DownloadManagerHandOff.h"
#include "tools/ExternalPrograms.h"
#include "tools/StartCloseOptionsPage.h"
#include "ui/ChromeOptionsPage.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/MonitorWindow.h"
#include "windows/CMainFrame.h"
#include "windows/MouseOptionsPage.h"
#include "windows/TabOptionsPage.h"
#include "windows/TabStyleOptionsPage.h"
#include "windows/WindowOptionsPage.h"

namespace velvane {
namespace {

// The key under which a changed home page is also written as "Start Page" in the platform's
// values.
constexpr const char* kMainKey = "Software\\Microsoft\\Internet Explorer\\Main";

}  // namespace

// Starts with a NoOptionsDialog, so the command works before setDialog is called.
OptionsController::OptionsController(CMainFrame& frame)
    : frame_(frame), dialog_(std::make_unique<NoOptionsDialog>()) {}

OptionsController::~OptionsController() = default;

void OptionsController::registerCommands(CommandTable& commands) {
    commands.registerCommand(cmd::Options, [this] { open(); });
}

void OptionsController::setDialog(std::unique_ptr<IOptionsDialog> dialog) {
    // A null dialog falls back to NoOptionsDialog, so dialog_ is never null.
    dialog_ = dialog ? std::move(dialog) : std::make_unique<NoOptionsDialog>();
}

std::unique_ptr<OptionsModel> OptionsController::buildModel() {
    const AppSettings& settings = frame_.settings();
    auto model = std::make_unique<OptionsModel>();

    GeneralOptionsPage::Environment general;
    const SelectLanguageModel languages(frame_.paths().languageFolder, settings.lngFile,
                                        currentLanguage(), {});
    for (const SelectLanguageModel::Row& row : languages.rows())
        general.languages.push_back(row.language.empty() ? row.fileName
                                                         : row.fileName + " - " + row.language);
    // A negative selected row is shown as the first one.
    general.languageInUse = std::max(languages.selectedRow(), 0);
    general.autostartAvailable = autostart.has_value();
    // Without an autostart entry the switch is both unavailable and off.
    general.autostart = autostart && autostart->enabled();
    general.updateHotKey = hooks.updateHotKey;

    // In the order of the option pages' language sections.
    model->add(std::make_unique<GeneralOptionsPage>(settings, std::move(general)));
    model->add(std::make_unique<WindowOptionsPage>(settings));
    model->add(std::make_unique<TabOptionsPage>(settings));
    model->add(std::make_unique<TabStyleOptionsPage>(settings));
    model->add(std::make_unique<MouseOptionsPage>(settings, frame_.mainMenu()));
    DownOptionsPage::Managers managers;
    const DownloadManagerHandOff& handOff = frame_.downloadManager();
    for (const DownloadManagerHandOff::Manager& manager : handOff.managers())
        managers.names.push_back(manager.name);
    managers.chosen = handOff.chosen();
    managers.monitoredTypes = handOff.monitoredTypes();
    auto down = std::make_unique<DownOptionsPage>(settings, managers);
    // These callbacks capture this, so the model must not outlive the controller.
    down->editManagers = [this] { frame_.downloadManager().edit(); };
    model->add(std::move(down));
    model->add(std::make_unique<CollectorOptionsPage>(settings));
    model->add(std::make_unique<AddressOptionsPage>(settings));
    model->add(std::make_unique<HistoryOptionsPage>(settings));
    auto other = std::make_unique<OtherOptionsPage>(settings, frame_.homePage());
    other->defaultBrowser = [this] { frame_.programs().askDefaultBrowser(); };
    model->add(std::move(other));
    model->add(std::make_unique<PopupFilterPageModel>(settings, frame_.filters().lists()));
    model->add(std::make_unique<ContentFilterPageModel>(settings, frame_.filters().lists()));
    model->add(std::make_unique<SubscriptionsPageModel>(settings, frame_.subscriptions(),
                                                        frame_.platform().dialogs));
    model->add(std::make_unique<SaveOptionsPage>(settings));
    model->add(std::make_unique<PageToolsOptionsPage>(settings));
    model->add(std::make_unique<FavoritesOptionsPage>(settings));
    model->add(std::make_unique<StartCloseOptionsPage>(settings));
    model->add(std::make_unique<TypedEntriesPage>(frame_.address().typedAddresses().entries(),
                                                  frame_.search().history().keywords()));
    model->add(std::make_unique<SearchOptionsPage>(settings));
    model->add(std::make_unique<ProxyOptionsPage>(settings));
    model->add(
        std::make_unique<GestureOptionsPage>(settings, frame_.mouse().table(), frame_.mainMenu()));
    model->add(std::make_unique<MouseDragOptionsPage>(settings));
    model->add(std::make_unique<ChromeOptionsPage>(settings));
    return model;
}

void OptionsController::open() {
    const auto model = buildModel();
    run(*model);
}

void OptionsController::openTypedEntries() {
    const auto model = buildModel();
    // Every page is checked; if more than one were a TypedEntriesPage, the last would be current.
    for (int i = 0; i < model->size(); ++i)
        if (dynamic_cast<const TypedEntriesPage*>(&model->page(i))) model->setCurrentPage(i);
    run(*model);
}

void OptionsController::run(OptionsModel& built) {
    OptionsModel* model = &built;
    // A false result from the dialog ends the loop with nothing stored; a true one is checked
    // before anything is applied.
    while (dialog_->run(*model)) {
        const auto problem = model->validate();
        if (!problem) {
            apply(*model);
            return;
        }
        // Nothing is stored: the dialog comes back on the page that holds the value.
        frame_.platform().dialogs.messageBox(problem->message, str(ids::AppTitle),
                                             MessageBox::Ok | MessageBox::IconWarning);
        // Reopening on the page the problem names lets the user correct the value; the loop shows
        // the dialog again with the same model.
        model->setCurrentPage(problem->page);
    }
}

std::vector<const SettingDescriptor*> OptionsController::apply(const OptionsModel& model) {
    AppSettings& settings = frame_.settings();
    const SettingsStore store(frame_.paths().settingsFile);
    // The pages write into a copy; the live settings, the copy and the store all go to
    // applyChangedSettings, whose list of changed settings drives the effects.
    AppSettings edited = settings;
    model.store(edited);
    const auto changed = applyChangedSettings(settings, edited, store);
    applyEffects(model, changed);
    return changed;
}

void OptionsController::applyEffects(const OptionsModel& model,
                                     const std::vector<const SettingDescriptor*>& changed) {
    AppSettings& settings = frame_.settings();
    IDialogs& dialogs = frame_.platform().dialogs;
    // Starts true when any setting changed; a confirmed language change also sets it, while
    // gesture, download manager and typed-entry changes do not.
    bool anyChange = !changed.empty();

    if (const auto* general = model.find<GeneralOptionsPage>()) {
        if (general->languageChanged()) {
            const SettingsStore store(frame_.paths().settingsFile);
            // Its writer callback stores each key in the Settings section and mirrors UseLngFile
            // and LngFile into the live settings, so the in-memory values match what was written;
            // UseLngFile becomes 1 only for the value "1".
            SelectLanguageModel languages(frame_.paths().languageFolder, settings.lngFile,
                                          currentLanguage(),
                                          [&](const std::string& key, const std::string& value) {
                                              store.writeString("Settings", key, value);
                                              if (key == "UseLngFile")
                                                  settings.useLngFile = value == "1" ? 1 : 0;
                                              if (key == "LngFile") settings.lngFile = value;
                                          });
            // The model is built from the current language and then moved to the row picked on the
            // General page; only a confirmed choice counts as a change and calls the
            // languageChanged hook.
            languages.select(general->languageRow());
            if (languages.confirm()) {
                anyChange = true;
                if (hooks.languageChanged) hooks.languageChanged();
            }
        }
        // Autostart is switched only when its page value changed and an entry exists; a failed set
        // shows a warning.
        if (general->autostartChanged() && autostart && !autostart->set(general->autostart())) {
            std::string message = str(ids::AutostartFailed);
            // Only the first "%1" in the message is replaced, by the entry's file.
            if (const auto at = message.find("%1"); at != std::string::npos)
                message.replace(at, 2, autostart->file());
            dialogs.messageBox(message, str(ids::AppTitle),
                               MessageBox::Ok | MessageBox::IconWarning);
        }
    }
    if (const auto* other = model.find<OtherOptionsPage>(); other && other->homePageChanged()) {
        frame_.platform().platformValues.setString(kMainKey, "Start Page", other->homePage());
        // The home page lock keeps the page the user chose here.
        frame_.chrome().rememberHomePage(frame_.homePage());
    }
    const auto* popup = model.find<PopupFilterPageModel>();
    const auto* content = model.find<ContentFilterPageModel>();
    // The filter lists are updated only when both filter pages are in the model.
    if (popup && content) frame_.filters().applyOptionPages(*popup, *content);

    // Each of these side effects runs only when its named setting is in the changed list.
    if (settingChanged(changed, "ShowTrayIcon") && hooks.trayIconChanged)
        hooks.trayIconChanged(settings.showTrayIcon != 0);
    if (settingChanged(changed, "Silent")) frame_.host().silentChanged();
    if (settingChanged(changed, "CollectorTrans")) frame_.collectors().applyTransparency();
    if (settingChanged(changed, "ProxyByPass")) frame_.proxy().apply();
    if (settingChanged(changed, "SubscriptionUpdateDays")) frame_.subscriptions().updateOldLists();
    if (const auto* gestures = model.find<GestureOptionsPage>()) {
        GestureTable table = gestures->table();
        // The table is written to the settings file and installed only when its entries differ
        // from the live ones.
        if (table.entries() != frame_.mouse().table().entries()) {
            table.write(IniFile(frame_.paths().settingsFile));
            frame_.mouse().setTable(std::move(table));
        }
    }
    if (settingChanged(changed, "MonitorTrans")) frame_.monitor().setOpacity(settings.monitorTrans);
    // The download manager choice and monitored types are applied whenever the page exists,
    // changed or not.
    if (const auto* down = model.find<DownOptionsPage>())
        frame_.downloadManager().apply(down->choiceValue(DownOptionsPage::kManagerChoice),
                                       down->text(DownOptionsPage::kMonitorTypes));
    if (const auto* typed = model.find<TypedEntriesPage>()) {
        // Each list is replaced only when its own page section changed.
        if (typed->addresses().changed())
            frame_.address().replaceTypedAddresses(typed->addresses().entries());
        if (typed->keywords().changed())
            frame_.search().replaceKeywords(typed->keywords().entries());
    }
    // Favourites are marked changed only when their page is present and something counted as a
    // change.
    if (model.find<FavoritesOptionsPage>() && anyChange)
        frame_.favorites().markChanged(CFavorites::Change::Changed);
    if (anyChange) {
        // Menus, the New submenu's default item and the tab bar follow the new values.
        frame_.rebuildMenus();
        frame_.view().rebuildMenus();
        // The save is only requested here; an empty hook means nothing asks for it.
        if (hooks.requestSettingsSave) hooks.requestSettingsSave();
    }
}

}  // namespace velvane
