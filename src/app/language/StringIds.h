#pragma once
// Ids of the built-in strings. Language files replace a text by writing its id in decimal in the
// [StringTable] section, so an id never changes once a language file may use it.
//   103-790      program messages, file-dialog filters and saved-item prefixes
//   2500-2599    the history: side bar, file notes
//   32768-33300  status-bar prompt "\n" tooltip of each command (src/ui/CommandStrings.h)
//   61184-61377  further messages and labels
//   61520-61549  favorites messages
namespace velvane::ids {

// ---- start-up, instance hand-off, hot key, exit --------------------------------------------
constexpr int ShareMemoryFailed = 103;     // running instance could not read the hand-off
constexpr int MapViewFailed = 104;         // running instance could not map the hand-off
constexpr int AppShareMemoryFailed = 105;  // second process could not create the hand-off
constexpr int AppMapViewFailed = 106;      // second process could not map the hand-off
constexpr int PasswordIncorrect = 108;
constexpr int HotKeyRegistered = 109;
constexpr int HotKeyTaken = 110;
constexpr int AskClearHotKey = 111;
constexpr int AskExit = 112;
constexpr int AskExitWhileEngineDownloads = 113;
constexpr int AskExitWhilePagesLoad = 116;

// ---- file-dialog filters ("Name|patterns|...||") -------------------------------------------
constexpr int OpenFileFilter = 114;    // Open dialog's Browse
constexpr int TextFileFilter = 115;    // saved text, collectors, proxy import and export
constexpr int HtmlFileFilter = 158;    // Save Whole Content
constexpr int PluginFileFilter = 161;  // external tools
constexpr int IconFileFilter = 162;    // search engine icons

// ---- side bar captions (compared with `ExpBar`) ---------------------------------------------
constexpr int SideBarHistory = 142;
constexpr int SideBarFavorites = 143;
constexpr int SideBarFolder = 144;
constexpr int SideBarResource = 145;

// ---- page windows, tabs, page manager, groups -----------------------------------------------
constexpr int AskCloseLocked = 117;
constexpr int AskCloseAll = 118;
constexpr int InputUrlPrompt = 119;
constexpr int InputTitlePrompt = 120;
constexpr int ProtectedWindowsBlockArrange = 121;
constexpr int TabProtected = 122;
constexpr int GroupPathMissing = 123;
constexpr int GroupNameForbidden = 124;
constexpr int AskDeleteGroup = 125;
constexpr int PageListLastVisiting = 61184;
constexpr int PageListLastClosed = 61185;
constexpr int PageListCurrentVisiting = 61186;
constexpr int PageListCurrentClosed = 61187;
constexpr int ColumnTitle = 61188;
constexpr int EmptyMenuItem = 61189;  // the disabled item of an empty "Add To Group" submenu
constexpr int NewGroupName = 61190;
constexpr int AddUrlToGroup = 775;  // first item of a group's member submenu
constexpr int OpenSelectedGroupMembers = 776;

// ---- addresses and navigation ---------------------------------------------------------------
constexpr int ColumnAlias = 777;
constexpr int ColumnUrl = 61296;
constexpr int InvalidUrl = 61334;
constexpr int OpenFtpFailed = 61355;
constexpr int SpoofingWarning = 61349;  // follows the address and a blank line
constexpr int AskBrowseAnyway = 61350;

// ---- page tools, host interface ---------------------------------------------------------------
constexpr int EnterInteger = 126;
constexpr int EnterIntegerBetween = 127;  // %1 and %2 are the bounds
constexpr int ScriptErrorStatus = 128;
constexpr int ActiveXDenied = 129;
constexpr int ProxyAdded = 168;
constexpr int AskDoYouWantTo = 61372;       // + command text + " ?"
constexpr int AskAddProxyFromPage = 61376;  // %1 the page's address, %2 the proxy
constexpr int AskPageHandOff = 785;         // %1 the address a page wants opened outside
constexpr int OpenLinkInNewWindow = 786;    // page context menu

// ---- ad filters ------------------------------------------------------------------------------
constexpr int AutoPopupFiltered = 61272;
constexpr int ContentFiltered = 61273;
constexpr int UserListFiltered = 61274;
constexpr int DialogFiltered = 61370;
constexpr int FileNotFound = 61369;  // + path
constexpr int AddToContentFilterPrompt = 61353;
constexpr int EnableFilter = 61373;
constexpr int FilterEntryNeverMatches = 61375;  // %1 the entry, %2 the entry with stars

// ---- mouse gestures and drags ------------------------------------------------------------------
constexpr int MouseDragPage = 61206;
constexpr int MouseGesture = 61207;
constexpr int Gesture = 61226;
constexpr int ColumnCommand = 61228;
constexpr int StrokeUp = 61239;
constexpr int StrokeDown = 61240;
constexpr int StrokeLeft = 61241;
constexpr int StrokeRight = 61242;
constexpr int LeftClick = 61243;
constexpr int LeftDoubleClick = 61244;
constexpr int MiddleClick = 61245;
constexpr int RightClick = 61246;
constexpr int LeftRightClick = 61251;
constexpr int RightLeftClick = 61254;
constexpr int ColumnName = 61295;
constexpr int NoDroppedImage = 107;
constexpr int UrlPrompt = 61351;
constexpr int TextPrompt = 61354;
constexpr int None = 61348;

// ---- favorites ---------------------------------------------------------------------------------
constexpr int FavoritesPathUnknown = 130;
constexpr int UnsetStartupFolder = 156;
constexpr int OpenAllUrl = 766;
constexpr int AddUrlHere = 787;
constexpr int FavoriteExists = 61520;  // %1 the name
constexpr int FavoriteNotWritten = 61521;
constexpr int FavoriteNeedsName = 61522;
constexpr int ImportFavoritesIntoFolder = 61523;
constexpr int FolderOutsideFavorites = 61524;
constexpr int FavoritesImported = 61525;
constexpr int NoBookmarksFound = 61526;
constexpr int SomeFavoritesNotWritten = 61527;
constexpr int FavoritesExported = 61528;
constexpr int FavoritesNotExported = 61529;
constexpr int BookmarkFileFilter = 61530;
constexpr int LinksFolderName = 61531;
constexpr int BookmarkFileUnreadable = 61532;
constexpr int FavoriteOpen = 2520;
constexpr int FavoriteNewName = 2521;
constexpr int FavoriteNotRenamed = 2522;
constexpr int FavoriteNotMoved = 2523;
constexpr int NewFolderName = 2524;
constexpr int FolderNotCreated = 2525;
constexpr int DeleteFolderQuestion = 2526;
constexpr int DeleteFavoriteQuestion = 2527;
constexpr int FavoriteNotDeleted = 2528;
constexpr int ShortcutTarget = 2529;
constexpr int OrganizeFavoritesTitle = 2530;
constexpr int OrganizeCreateFolder = 2531;
constexpr int OrganizeRename = 2532;
constexpr int OrganizeMove = 2533;
constexpr int OrganizeDelete = 2534;
constexpr int OrganizeClose = 2535;
constexpr int MoveToWhichFolder = 2536;
constexpr int NewFolderDefault = 2537;
constexpr int FavoriteAddToGroup = 2538;

// ---- search ------------------------------------------------------------------------------------
constexpr int SearchPathNeedsKeyword = 175;
constexpr int NameExists = 61220;
constexpr int SearchTooltip = 61212;
constexpr int NoSearchEngine = 61304;
constexpr int InputKeywordFirst = 61306;
constexpr int HighlightCount = 61307;
constexpr int FindPosition = 61315;
constexpr int ColumnSearchEngine = 61191;
constexpr int ColumnIcon = 61192;

// ---- proxies -----------------------------------------------------------------------------------
constexpr int SelectProxyServerFirst = 138;
constexpr int SetProxyFailed = 139;
constexpr int PlatformProxyEmpty = 140;
constexpr int SelectWebProxyFirst = 157;
constexpr int AskDeleteCategory = 171;
constexpr int CannotMoveProxy = 172;
constexpr int SpeedInvalid = 769;  // speeds 0 to 5 are 769 to 774
constexpr int SpeedSlower = 770;
constexpr int SpeedSlow = 771;
constexpr int SpeedNormal = 772;
constexpr int SpeedFast = 773;
constexpr int SpeedFaster = 774;
constexpr int ProxyServerCategory = 61311;
constexpr int TranslationProxyCategory = 61312;
constexpr int WebProxyCategory = 61313;
constexpr int PlatformProxyName = 61317;
constexpr int ProxyNameRequired = 61323;
constexpr int ProxyUrlRequired = 61324;
constexpr int ColumnSpeed = 61193;

// ---- form data ---------------------------------------------------------------------------------
constexpr int FormDataSavedCount = 176;
constexpr int FormDataFilledCount = 131;
constexpr int AskDeleteAllFormData = 132;
constexpr int InputFormItemDataPrompt = 133;
constexpr int FormUrlPrompt = 134;
constexpr int FormDataNotWritten = 164;
constexpr int FormValuesRefused = 165;  // %1 how many values
constexpr int FormDataKeyUnavailable = 166;
constexpr int ColumnData = 61194;

// ---- collectors and the page script runner -----------------------------------------------------
constexpr int TextCollectorFull = 136;
constexpr int OutputCollectorFull = 137;
constexpr int AskCleanCollector = 141;
constexpr int SelectScriptFirst = 146;
constexpr int SelectTextFirst = 147;
constexpr int NotValidUrl = 148;
constexpr int RunScriptError = 149;
constexpr int ScriptContentError = 61328;
constexpr int CannotWriteFile = 177;            // + path
constexpr int CollectorOpenCursorLine = 61208;  // collector tool bar tooltips
constexpr int CollectorClean = 61209;
constexpr int CollectorTransparent = 61210;
constexpr int CollectorRunScript = 61213;
constexpr int CollectorSave = 61216;
constexpr int CollectorOpenSelected = 61217;
constexpr int CollectorText = 61268;
constexpr int CollectorOutput = 61269;
constexpr int CollectorScript = 61270;

// ---- page saving and mail ----------------------------------------------------------------------
constexpr int PageSaved = 789;
constexpr int TextSaved = 790;
constexpr int ImageSaved = 150;
constexpr int ImageExisted = 151;
constexpr int CannotSaveImage = 152;
constexpr int MailInterfaceMissing = 153;
constexpr int MailClientNotFound = 154;
constexpr int NewDirectoryPrompt = 155;
constexpr int MailClientFailed = 135;

// ---- link list ---------------------------------------------------------------------------------
constexpr int LinkListCaption = 159;  // + shown "/" total
constexpr int LinkListAll = 61282;    // link list tool bar, 61282 to 61292
constexpr int LinkListNone = 61283;
constexpr int LinkListPrevious = 61284;
constexpr int LinkListNext = 61285;
constexpr int LinkListOdd = 61286;
constexpr int LinkListEven = 61287;
constexpr int LinkListOpen = 61288;
constexpr int LinkListCut = 61289;
constexpr int LinkListCopyUrl = 61290;
constexpr int LinkListEdit = 61291;
constexpr int LinkListRefresh = 61292;

// ---- external tools, default browser -----------------------------------------------------------
constexpr int ExternalToolFailed = 160;
constexpr int AskDefaultBrowser = 760;

// ---- status bar and tool bar -------------------------------------------------------------------
constexpr int Sunday = 61195;  // weekday names, Sunday to Saturday, 61195 to 61201
constexpr int Monday = 61196;
constexpr int Tuesday = 61197;
constexpr int Wednesday = 61198;
constexpr int Thursday = 61199;
constexpr int Friday = 61200;
constexpr int Saturday = 61201;
constexpr int ToolbarSeparator = 778;
constexpr int FilteredCountField = 61363;  // information field: the filtered-item count ("%d")

// ---- main window chrome -----------------------------------------------------------------------
constexpr int AppTitle = 61202;       // the main frame's title and the tray tip
constexpr int AddressLabel = 61203;   // label before the address field
constexpr int GoButton = 61204;       // button after the address field
constexpr int BlankTabTitle = 61205;  // tab text of a page without title or address
constexpr int OpenCaption = 163;      // title of the Open file chooser

// ---- language selection ------------------------------------------------------------------------
constexpr int DefaultEnglish = 61364;
constexpr int ColumnFileName = 61365;
constexpr int ColumnLanguage = 61366;

// ---- page engine failures shown on the error page ----------------------------------------------
constexpr int CertificateNotTrusted = 740;
constexpr int PageNotLoaded = 741;
constexpr int CertificateUnknownAuthority = 742;
constexpr int CertificateOtherSite = 743;
constexpr int CertificateNotYetValid = 744;
constexpr int CertificateExpired = 745;
constexpr int CertificateRevoked = 746;
constexpr int CertificateInsecure = 747;
constexpr int CertificateUnchecked = 748;
constexpr int PageMemoryExceeded = 749;
constexpr int PageProcessEnded = 750;
constexpr int FormDataRefused = 751;

// ---- options dialog ----------------------------------------------------------------------------
constexpr int OptionNotANumber = 779;   // %1 the option, %2 lowest, %3 highest value
constexpr int OptionNotAColour = 780;   // %1 the option, %2 what was entered
constexpr int OptionTextTooLong = 781;  // %1 the option, %2 the most bytes it takes
constexpr int OptionTextOneLine = 782;  // %1 the option
constexpr int AutostartFailed = 783;    // %1 the autostart entry's file

// ---- page tools -------------------------------------------------------------------------------
constexpr int ResendFormData = 761;       // the question before a page's form data goes again
constexpr int FormNotResent = 762;        // status bar: an auto refresh skipped a form result
constexpr int EncodingUnavailable = 763;  // status bar; %1 the character set's name

// ---- history side bar and store
constexpr int HistoryToday = 2500;
constexpr int HistoryYesterday = 2501;
constexpr int HistoryOlder = 2502;
constexpr int WeekdaySunday = 2503;  // to 2509, Saturday
constexpr int WeekdayMonday = 2504;
constexpr int WeekdayTuesday = 2505;
constexpr int WeekdayWednesday = 2506;
constexpr int WeekdayThursday = 2507;
constexpr int WeekdayFriday = 2508;
constexpr int WeekdaySaturday = 2509;
constexpr int HistoryFileReplaced = 2510;
constexpr int HistorySearchHint = 2511;
constexpr int HistoryOpenPage = 2512;
constexpr int HistoryOpenInNewWindow = 2513;
constexpr int HistoryDeletePage = 2514;
constexpr int HistoryDeleteDay = 2515;

// ---- downloads, cleaning, external tools and programs ------------------------------------------
constexpr int DownloadsTitle = 2600;
constexpr int DownloadOpen = 2601;
constexpr int DownloadShowInFolder = 2602;
constexpr int DownloadCancel = 2603;
constexpr int DownloadRetry = 2604;
constexpr int DownloadClearEnded = 2605;
constexpr int DownloadFinished = 2606;
constexpr int DownloadFailed = 2607;
constexpr int DownloadCancelled = 2608;
constexpr int DownloadSaveAs = 2609;
constexpr int DownloadTimeLeft = 2610;          // %1 the time still needed
constexpr int DownloadFolderUnwritable = 2611;  // status bar; %1 the folder
constexpr int CleanKindsNotRun = 2612;  // status bar; %1 the kinds that could not be cleaned
constexpr int DownloadsRunning = 2614;  // status bar; %1 count, %2 percent
constexpr int AddressBookMissing = 2615;
constexpr int DefaultBrowserFailed = 2616;
constexpr int ExternalToolFileFilter = 2617;
constexpr int PluginsImported = 2618;               // %1 how many plug-ins were added
constexpr int DownloadManagerCommandFailed = 2619;  // %1 the program
// ---- filter subscriptions
constexpr int SubscriptionUpdating = 3000;        // status bar; %1 the list's title
constexpr int SubscriptionsUpdated = 3001;        // status bar
constexpr int SubscriptionsFailed = 3002;         // status bar; %1 how many lists
constexpr int SubscriptionAddressRefused = 3003;  // %1 what the user entered
constexpr int SubscriptionAlreadyAdded = 3004;
constexpr int SubscriptionFileUnreadable = 3005;  // %1 the file
constexpr int SubscriptionNeverUpdated = 3006;    // the page's last-update column
constexpr int SubscriptionTooLarge = 3007;        // %1 the size limit in MB
constexpr int SubscriptionNotWritten = 3008;
constexpr int SubscriptionAddressPrompt = 3009;
constexpr int SubscriptionFileTitle = 3010;
constexpr int SubscriptionFileFilter = 3011;
constexpr int SubscriptionUpdatingNow = 3012;  // the page's error column while a list is fetched
constexpr int SubscriptionListEmpty = 3013;
constexpr int SubscriptionWebPage = 3014;
constexpr int SubscriptionNotText = 3015;
constexpr int SubscriptionNoRules = 3016;
constexpr int SubscriptionServerAnswered = 3017;  // %1 the HTTP status
constexpr int SubscriptionNoAnswer = 3018;        // %1 seconds
constexpr int SubscriptionNotStarted = 3019;
constexpr int SubscriptionDownloadFailed = 3020;
constexpr int SubscriptionDownloadFailedBecause = 3021;  // %1 the network's own words
constexpr int SubscriptionCannotName = 3022;
// ---- bad surroundings
constexpr int SettingsNotSaved = 3050;  // %1 the folder that cannot be written to
// %1 the folder whose disk is full
constexpr int SettingsNotSavedDiskFull = 3060;
// ---- search and proxies
constexpr int DesktopProxyFromSettings = 2540;  // where the desktop's proxy was read
constexpr int DesktopProxyFromEnvironment = 2541;

// ---- command line and home page -----------------------------------------------------------------
constexpr int CommandLineUsage = 61356;  // --help; %1 stands for the program's name
constexpr int UnknownSwitch = 61357;     // followed by the switch
constexpr int HomeTitle = 61358;
constexpr int HomeSearchButton = 61359;
constexpr int HomeSearchHint = 61360;       // above the search box; %1 stands for the engine's name
constexpr int CommandLineSwitches = 61361;  // --help, after the usage
constexpr int HomeLanguageCode = 61362;     // the home page's lang attribute: "en", "de", ...

}  // namespace velvane::ids
