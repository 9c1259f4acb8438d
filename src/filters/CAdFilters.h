#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "filters/ElementHidingStyles.h"
#include "filters/FilterListFile.h"
#include "filters/FilterLists.h"
#include "filters/FlyingScript.h"
#include "filters/subscriptions/SubscriptionRules.h"

namespace velvane {

class CChildFrame;
class CFixedHtmlView;
class CCollectors;
class CWindowManager;
class CommandTable;
class RequestFilterSync;
class ContentFilterPageModel;
class DialogFilter;
class IFilterDialogs;
class IPageEngine;
class KillConfirmation;
class PopupFilter;
class PopupFilterPageModel;
struct PageServices;

// The ad filters of the main frame: the four filter lists with their file, the popup filter,
// the dialog filter, the content and flying scripts, the filter commands and the filter option
// pages. It answers the page views' popup and dialog events through the main frame's page
// hooks.
class CAdFilters {
  public:
    // What the rest of the program fills in; an empty hook does nothing.
    struct Hooks {
        // The settings-save request of the general writer.
        std::function<void()> requestSettingsSave;
        // The address of the image or link the page's menu was opened on, if any.
        std::function<std::optional<std::string>()> contextElementAddress;
    };

    // Made with the main frame: registers the commands in table and takes the page hooks.
    CAdFilters(PageServices& services, CWindowManager& windows, CommandTable& table,
               RequestFilterSync& requestFilter, CCollectors& collectors);
    ~CAdFilters();
    CAdFilters(const CAdFilters&) = delete;
    CAdFilters& operator=(const CAdFilters&) = delete;

    Hooks hooks;

    CFilterLists& lists() { return lists_; }
    FilterListFile& file() { return file_; }
    PopupFilter& popup() { return *popup_; }
    DialogFilter& dialogFilter() { return *dialogFilter_; }
    KillConfirmation& confirmation() { return *confirmation_; }
    const SubscriptionRules& subscriptionRules() const { return subscriptionRules_; }
    // The subscriptions' compiled image changed (null: none): popups and element hiding follow.
    void setSubscriptionImage(std::shared_ptr<const FilterImage> image);
    IFilterDialogs& dialogs() { return *dialogs_; }
    // The toolkit's dialogs; until then every filter dialog is cancelled unseen.
    void setDialogs(std::unique_ptr<IFilterDialogs> dialogs);

    void requestSettingsSave();
    // An entry was added to the popup lists outside the options: both lists go to Filter.ini
    // now, so that neither an exit nor a crash loses it.
    void popupListsChanged();

    // ---- the program's life
    // The delayed initialisation: the lists from Filter.ini, the request filter, the content
    // script and (while the flying filter is on) the flying script.
    void load();
    // The exit sequence: EnableFilter remembers the switches that are on, if any is.
    void rememberSwitches();

    // ---- scripts
    const std::string& contentScript() const { return contentScript_; }
    void rebuildContentScript();
    // Reads Resource/KillFlying.htm. A missing or short file says so and switches the flying
    // filter off; a broken one says so and leaves no script. True when a script is loaded.
    bool loadFlyingScript();
    const FlyingScript& flyingScript() const { return flying_; }
    // A page finished downloading: the content and flying scripts run in it.
    void onDownloadFinished(CFixedHtmlView& view);

    // ---- commands
    void toggleAll();  // the master filter switch
    void togglePopupFilter();
    void toggleContentFilter();
    void toggleFlyingFilter();
    void toggleDialogFilter();
    // "Add to Popup Filter..." for the page of a window.
    void addToPopupFilter(CChildFrame* window);
    // "Add to Ad Content Filter...".
    void addToContentFilter();
    // OK of the options dialog, after its settings were stored: the lists of the two filter
    // pages are taken and saved, and the switches and scripts follow the settings.
    void applyOptionPages(const PopupFilterPageModel& popupPage,
                          const ContentFilterPageModel& contentPage);

  private:
    void registerCommands(CommandTable& commands);
    void takePageHooks();
    void contentListsChanged();
    // The request filter follows UseUrlFilter, UseDialogFilter and OutputSaveUrlFilter.
    void switchesChanged();
    void runScript(IPageEngine& page, const std::string& code, const std::string& language);
    void runFlyingScriptInActivePage();
    // An entry that can never match a web address is offered with the stars that would make it
    // match; the user's answer decides which of the two is kept.
    std::string reviewedEntry(const std::string& entry);
    // The same for every entry of a list that was not in it before.
    std::vector<std::string> reviewedEntries(std::vector<std::string> entries,
                                             const std::vector<std::string>& before);

    // Reads Filter.ini once.
    void loadLists();

    PageServices& services_;
    CWindowManager& windows_;
    RequestFilterSync& requestFilter_;
    CCollectors& collectors_;
    bool listsLoaded_ = false;
    CFilterLists lists_;
    FilterListFile file_;
    FlyingScript flying_;
    std::string contentScript_;
    std::string offeredContentText_;
    std::unique_ptr<IFilterDialogs> dialogs_;
    std::unique_ptr<KillConfirmation> confirmation_;
    std::unique_ptr<PopupFilter> popup_;
    std::unique_ptr<DialogFilter> dialogFilter_;
    SubscriptionRules subscriptionRules_;
    ElementHidingStyles hidingStyles_;
};

}  // namespace velvane
