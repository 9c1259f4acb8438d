#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ScreenMetrics.h"

namespace velvane {

class SettingsStore;
struct SettingDescriptor;

// The moments of start-up at which settings are read from the main settings file.
enum class ReadPoint {
    Early,          // application start, before the main frame exists
    FrameCreation,  // while the main frame is created
    General,        // the general reader, right after the main frame exists
    Delayed,        // the delayed initialisation
};

// The application's in-memory settings. The member initialisers are the built-in defaults; the
// descriptor table (SettingDescriptor.h) ties each member to its section and key.
struct AppSettings {
    // Start-up, instances, tray, exit.
    int forbidMult = 0;
    std::string groupPath;
    std::string skinPath;
    int startupMode = 2;
    int running = 0;
    int showHideModifiers = 2;  // Control
    int showHideKey = 192;      // the grave-accent key
    int showTrayIcon = 0;
    int minimizeToTray = 0;
    int closeToTray = 0;
    int closeAllWhenCloseToTray = 0;
    int confirmExit = 0;
    int confirmExitDowning = 1;
    int useLngFile = 2;  // 2: not chosen yet (first start)
    std::string lngFile;

    // Main frame.
    int top = 50;
    int left = 50;
    int width = 700;
    int height = 500;
    int zoomed = 1;
    int autoHide = 0;
    int fullScreen = 0;
    int fullScreenShow = 588;
    int autoHideShow = 588;

    // Bars, skin, menus, side bar.
    std::string skinName = "default";
    int disableBackground = 0;
    int lockToolbar = 0;
    int smallToolbar = 0;
    int textLabel = 0;
    int colorIcon = 1;
    int showToolbarLabel = 1;
    int showAddressBarButton = 1;
    int showSearchBarButton = 1;
    int comboShowIcon = 1;
    int animateIcon = 1;
    int menuStyle = 1;
    std::string expBar;
    int expWidth = 200;
    int lockHomepage = 0;
    std::string fileTypes = "*.htm;*.html;*.shtm;*.shtml;*.mht;*.txt;";
    int winButtonPrevious = 1;
    int winButtonNext = 1;
    int winButtonCloseAll = 1;
    int winButtonMinimize = 1;
    int winButtonRestore = 1;
    int winButtonClose = 1;
    int linkListTop = 130;
    int linkListLeft = 90;
    int linkListWidth = 628;
    int linkListHeight = 380;

    // Filters.
    int killPop = 1;
    int killAutoWin = 1;
    int killDupWin = 1;
    int killListWin = 1;
    int useUrlFilter = 1;
    int useFlyingFilter = 1;
    int useDialogFilter = 1;
    int enableFilter = 15;
    int notConfirmPopupFilter = 1;
    int playPopupFilterSound = 1;
    int popupBound = 120;  // hundredths of a second
    int filterRefresh = 0;
    int notFilterClickDialog = 1;
    // The content script (section Filter).
    int killBlank = 1;
    std::string blankContent = "<AD>";
    int disDownActivex = 1;
    // Host interface: script errors only in the status bar; download-control flags of new pages
    // (-1 when not stored: computed from the platform values as the main frame is created).
    int silent = 1;
    int defaultProperty = -1;

    // Tabs and page windows.
    int tabSize = 20;
    int multiLineTab = 1;
    int autoTab = 1;
    int maxTabWidth = 100;
    int minTabWidth = 50;
    int activeNew = 0;
    int linkInNewWindow = 0;
    int newSequence = 1;
    int maxWins = 100;
    int pageMax = 1;
    int keepOnePage = 0;
    // Undo close and restored pages.
    int menuLoadLastClose = 1;
    int lazyRestore = 1;
    int closeSequence = 2;
    int newWindow = 0;
    int interval = 0;
    int filteBlank = 0;
    int favInNewWindow = 1;
    int hisInNewWindow = 1;
    int rememberHistory = 1;
    int historyDays = 90;
    int fileInNewWindow = 1;
    int confirmCloseAll = 1;
    int confirmCloseAllKeepCur = 1;
    int confirmCloseLock = 1;
    int forbidMainTitle = 0;

    // Tab bar: look (section TabStyle), texts, mouse (the wheel keys in section Mouse).
    int tabPos = 0;
    int tabStyle = 1;
    int unSelColor = -1;
    int unSelFontColor = -1;
    int selFontColor = -1;
    int sepColor = -1;
    int showIndex = 1;
    int showDot = 1;
    int showRead = 0;
    int clickClose = 0;
    int allowDbc = 1;
    int allowMc = 4;
    int allowRc = 5;
    int lDbClickTabBlank = 32772;
    int rDbClickTabBlank = 32773;
    int wheelTab = 1;
    int wheelOnTab = 0;

    // Proxy.
    int enableProxy = 0;
    std::string defaultWebProxy;
    std::string currentProxy;
    std::string currentProxyName;
    std::string proxyByPass = "<local>";
    int goProxyMenu = 1;

    // Addresses, favorites, groups.
    int useSC = 0;
    int useAlias = 1;
    int directOpenFile = 1;
    int openInNew = 1;
    std::string startFolder;
    // Longest menu caption in bytes before it is cut; favorites menus in one column.
    int menuSize = 50;
    int singleMenu = 0;
    // The favorites folder, the links folder and how the favorites menus and bars show them.
    int useDefaultFavPath = 1;
    std::string favPath;
    int useDefaultLinkPath = 1;
    std::string linkPath;
    int showHiddenFav = 0;
    int displayOpenAll = 1;
    int displayAddFav = 1;
    int favShowUrl = 1;
    int compactFavBar = 0;
    std::string startGroup;
    int groupMenuShowMember = 1;
    int closeAllBeforeNewGroup = 0;
    int addressInNewWindow = 0;
    int activeNewAddress = 1;
    int openFolderOut = 1;
    int homeInNewWindow = 1;
    int activeFileNew = 1;
    // Completion on Ctrl+Enter, Shift+Enter and Ctrl+Shift+Enter (section Domains).
    std::string ctrlEnterPrefix = "http://www.";
    std::string ctrlEnterSuffix = ".com";
    std::string shiftEnterPrefix = "http://www.";
    std::string shiftEnterSuffix = ".net";
    std::string ctrlShiftEnterPrefix = "http://www.";
    std::string ctrlShiftEnterSuffix = ".com.cn";
    // Quick keys F2..F12 (section Shortcuts).
    std::string quickKeyF2, quickKeyF3, quickKeyF4, quickKeyF5, quickKeyF6, quickKeyF7;
    std::string quickKeyF8, quickKeyF9, quickKeyF10, quickKeyF11, quickKeyF12;
    int useIeKey = 0;
    // Navigation events: spoofing-address question, reuse of windows by target frame name,
    // full download-control flags for local pages (1 local files, 2 also the local network).
    int confirmUnsafePage = 1;
    int useTargetFrameName = 1;
    int downAll = 0;
    // Page display: clipboard text into the address bar on a blank page (1 address-like text,
    // 2 any text); images that failed to show are loaded again.
    int blankMonitorClip = 1;
    int reloadUnShownImage = 1;
    // FTP addresses (section FtpOpen): 0 in a page, 1 the other browser, 2 the FTP program.
    int ftpOpenType = 1;
    std::string ftpExePath;
    // The character set of "%s" keywords; empty: the locale's.
    std::string systemCodePage;
    // The program that stands for the platform's own browser; empty: the desktop's choice.
    std::string otherBrowser;

    // Page tools and display.
    int defFontSize = 2;
    int defaultCharSet = 0;
    int disScrollText = 0;
    int autoScrollAfterDL = 0;
    int useAutoScroll = 0;
    int srSpeed = 1;
    int autoScrollPage = 0;
    int mouseCtrlSpeed = 0;
    // Base of the auto-scroll tick interval (hundredths); read only.
    int speedSeed = 100;
    std::string bgColor = "#FFFFFF";
    int autoSetBG = 0;
    int autoRefresh = 60;
    int autoRefreshActive = 1;

    // Search (section Search), mouse (section Mouse), tools, page saving.
    int searchMatchCase = 0;
    int searchMatchWhole = 0;
    int notSaveKeyword = 0;
    int rMouseDrag = 0;
    int rMouseGesture = 1;
    int showGesture = 1;
    int showGestureTrail = 1;
    // Mouse-button actions: command ids, 0 for none.
    int lButtonDown = 0;
    int lDbClick = 0;
    int mButtonDown = 0;
    int rButtonDown = 0;
    int leftRight = 0;
    int rightLeft = 0;
    // Drag actions: an index into the kind's action list per direction.
    int imgUp = 6;
    int imgDown = 1;
    int imgLeft = 3;
    int imgRight = 1;
    int textUp = 7;
    int textDown = 9;
    int textLeft = 2;
    int textRight = 3;
    int linkUp = 9;
    int linkDown = 3;
    int linkLeft = 2;
    int linkRight = 3;
    int simuDragLink = 1;
    int autoRunExternal = 0;
    // The browser's own downloads: the folder (empty: the desktop's download folder) and whether
    // each download asks where to go.
    std::string downloadFolder;
    int askDownloadFolder = 0;
    // Cleaning: the kinds checked in the Clean All dialog, and those cleaned at exit.
    int cleanAllMode = 127;
    int closeCleanCache = 0;
    int closeCleanCookies = 0;
    int closeCleanFormData = 0;
    int closeCleanHistory = 0;
    int closeCleanTypedAddress = 0;
    int closeCleanTypedSearch = 0;
    int closeCleanUndoClose = 0;
    // The desktop's default browser before this one was made the default ("restore" goes back).
    std::string previousDefaultBrowser;
    std::string sortSaveFolder;
    int showSortSaveDlg = 1;
    std::string defaultDir;
    std::string defaultDirSort;
    std::string imagePath;
    int autoSave = 2;
    int cateWithSite = 1;
    int imgCateWithSite = 1;
    int nameByTitle = 1;
    int savePageByDate = 0;

    // Collectors (section Collector; CollectorTrans in Settings).
    int outputSaveTime = 1;
    int collectorAddtoBottom = 0;
    int outputSaveFilter = 1;
    int outputSaveUrlFilter = 0;
    int outputSavePage = 1;
    int outputSaveImg = 1;
    int outputSaveText = 1;
    int outputAutoClean = 0;
    int collectorTop = 300;
    int collectorLeft = 360;
    int collectorWidth = 400;
    int collectorHeight = 220;
    int collectorTrans = 255;

    // Form data: text values enciphered when saved; the main password of the Set Form Data
    // dialog (a password hash, or the letter form of older files); the letter keys (16 hex
    // digits) that older enciphered values and passwords were written with.
    int encryptStringItem = 0;
    std::string formMainPwd;
    std::string formDataLetterKey = "5A3C9E17B2D46F81";
    std::string formPasswordLetterKey = "C7193E5AA48B2D60";

    // Status bar and monitor window.
    std::string statusDispFormat = "L_J_D:E:F";
    int monitorTrans = 180;
    int showMonitor = 1;
    int monitorTop = 180;
    int monitorLeft = 653;
    // Filter subscriptions older than this are fetched again; 0: only when the user asks.
    int subscriptionUpdateDays = 4;

    bool operator==(const AppSettings&) const = default;
};

// Reads the keys of one reading point into settings; missing keys take the built-in defaults.
void readSettings(const SettingsStore& store, AppSettings& settings, ReadPoint point);
// Every reading point in order.
void readAllSettings(const SettingsStore& store, AppSettings& settings);

// Writes the given settings' keys in one file update. False when the file could not be written.
bool writeSettings(const SettingsStore& store, const AppSettings& settings,
                   const std::vector<const SettingDescriptor*>& keys);

// The options dialog's OK: every value of edited that differs from current is stored in current
// and written; unchanged values are not written. Returns the changed settings, so the caller
// can apply their effects.
std::vector<const SettingDescriptor*> applyChangedSettings(AppSettings& current,
                                                           const AppSettings& edited,
                                                           const SettingsStore& store);

// True when key (in section) is among the changed settings.
bool settingChanged(const std::vector<const SettingDescriptor*>& changed, std::string_view key,
                    std::string_view section = "Settings");

// The stored main frame rectangle, used only when width is not 0 and -20 <= top < 2000;
// otherwise the system places the window.
std::optional<Rect> storedFrameRectangle(const AppSettings& settings);

}  // namespace velvane
