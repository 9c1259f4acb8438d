#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "navigation/AliasTable.h"
#include "navigation/ExternalHandOff.h"
#include "navigation/QuickKeys.h"
#include "navigation/TypedAddressList.h"
#include "platform/PlatformServices.h"
#include "windows/OpenRequest.h"

namespace velvane {

class AliasListModel;
class CommandTable;
class IAddressBarView;
class InputAliasModel;
class OpenDialogModel;
class QuickKeyDialogModel;

// The modifier keys that came with a key press.
struct Modifiers {
    bool control = false;
    bool shift = false;
    bool alt = false;
};

// Where an address from the address features goes: the active page window, or a new blank one
// (activated when asked); direct addresses skip the web-proxy rewrite.
struct NavigationTarget {
    bool newWindow = false;
    bool activate = false;
    bool direct = false;
    // The user typed or picked the address in the address bar.
    bool typed = false;
};

// Turns what the user types or picks into a page address and decides where it opens: the
// address bar's Go, its list, aliases, quick keys, completion, the hand-off to the search box and
// to outside programs, the Open dialog, Up and the home-page commands. The main frame fills the
// hooks with its window operations.
class CAddressController {
  public:
    // The one-shot modes of the Search command.
    static constexpr int kWebSearch = 1;
    static constexpr int kHighlight = 4;

    using PageInfo = std::pair<std::string, std::string>;  // title, address

    struct Hooks {
        // The window manager's open-page operation; true when a page window took the address.
        std::function<bool(const OpenRequest& request)> open;
        // The active page window's address; nothing when no page window is open.
        std::function<std::optional<std::string>()> activeUrl;
        // Navigates the active page window's view or, with newWindow, a new blank page window's
        // (activated when asked) that takes over the active view's web proxy. direct: the
        // address goes to the engine as it stands, without the web-proxy rewrite.
        std::function<void(const std::string& url, const NavigationTarget& target)> navigate;
        std::function<std::string()> homePage;
        // Activates a page window that already shows the address; false when none does.
        std::function<bool(const std::string& url)> activatePageShowing;
        // The right-clicked tab.
        std::function<std::optional<PageInfo>()> contextTab;
        // Another command of the main frame, run now or posted.
        std::function<void(int id)> runCommand;
        std::function<void(int id)> postCommand;
        // The history's best matches for what was typed, offered after the typed addresses.
        std::function<std::vector<std::string>(const std::string& typed)> historyAddresses;
        // Search bar: its text, the Search command with a one-shot mode, its focus.
        std::function<void(const std::string& text)> setSearchText;
        std::function<void(int mode)> runSearch;
        std::function<void()> focusSearchBox;
        // Find in page: Find Keyword in Page towards the previous or the next match.
        std::function<void(bool backwards)> findInPage;
    };

    // Waiting for features not built yet; empty until they land.
    struct PendingHooks {
        // Favorites: the favorite a favorites menu was opened on.
        std::function<std::optional<PageInfo>()> contextFavorite;
    };

    // The modal dialogs; each returns true on OK.
    struct DialogHooks {
        std::function<bool(AliasListModel&)> aliases;
        std::function<bool(InputAliasModel&)> inputAlias;
        std::function<bool(QuickKeyDialogModel&)> quickKeys;
        std::function<bool(OpenDialogModel&)> open;
    };

    CAddressController(PlatformServices& platform, const AppPaths& paths, AppSettings& settings);
    ~CAddressController();
    CAddressController(const CAddressController&) = delete;
    CAddressController& operator=(const CAddressController&) = delete;

    Hooks hooks;
    PendingHooks pending;
    DialogHooks dialogs;
    // Resolves the local network prefix at the delayed start (tests give their own).
    std::function<std::string()> resolveLocalNetwork;

    void registerCommands(CommandTable& commands);
    void setView(IAddressBarView* view);
    // The delayed start of the main frame: the local network prefix.
    void delayedStart();
    // The main frame closes: the typed addresses are stored.
    void saveTypedAddresses();
    void cleanTypedAddresses();
    // The options page's list replaces the typed addresses, stored at once.
    void replaceTypedAddresses(std::vector<std::string> entries);

    // ---- the address bar
    // Enter in the address bar, with the modifier keys held now or with the key press's.
    void go(const std::string& text);
    void go(const std::string& text, Modifiers keys);
    // An entry picked from the drop-down list.
    void goPicked(const std::string& entry);
    // Keys in the address bar's edit field; true when consumed.
    bool onTab(const std::string& editText, bool listOpen);
    bool onEscape(const std::string& editText, bool listOpen);
    // Delete on entry index of the open list; returns the entry to highlight next, -1 none.
    int onDeleteInList(int index);
    // Text (or, without text, files) dropped on the address bar.
    void onDrop(const std::string& text, const std::vector<std::string>& files);
    std::vector<std::string> completions(const std::string& typed) const;
    // The parent pages of the active page for the Up drop-down, nearest first (at most 10);
    // entry g is command UpListBase + g.
    std::vector<std::string> upEntries();

    // ---- services for other features
    // Clipboard, dragged and selected text: a search or a page, activated when asked.
    void openText(const std::string& text, bool activate);
    ExternalHandOff& handOff() { return handOff_; }
    int addressZone(const std::string& address) const;
    const std::string& localNetworkPrefix() const { return localNetworkPrefix_; }
    // The address bar's edit text as it stands.
    std::string editText() const;
    // The input-alias dialog prefilled with a name and an address; OK stores the alias.
    void inputAlias(const std::string& name, const std::string& address);
    // The quick key dialog with an address in its field.
    void quickKeyDialog(const std::string& address);

    const TypedAddressList& typedAddresses() const { return typed_; }
    const AliasTable& aliases() const { return aliases_; }

  private:
    std::optional<std::string> activeUrl() const;
    void showText(const std::string& text);
    void focusPage();
    void updateList();
    bool navigateTarget(const std::string& url, const NavigationTarget& target = {});
    void handToSearch(const std::string& text, int mode);
    void webSearchWithoutSearchBox(const std::string& text);
    void runQuickKey(int index);
    void defaultKeyAction(FunctionKey key);
    void toggleAddressList();
    void up();
    void chooseUpEntry(int index);
    void goHome();
    void fromClipboard();
    void openParentInNewWindow();
    void openRootInNewWindow();
    void setUrlAlias();
    void openDialog();
    bool openFolderOutside(const std::string& address);
    void run(int id);

    PlatformServices& platform_;
    const AppPaths& paths_;
    AppSettings& settings_;
    ExternalHandOff handOff_;
    TypedAddressList typed_;
    AliasTable aliases_;
    std::string localNetworkPrefix_;
    std::vector<std::string> upEntries_;
    IAddressBarView* view_ = nullptr;
    // Cleared when the controller goes, so posted work finds nothing to do.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velvane
