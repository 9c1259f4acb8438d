#pragma once
// Command identifiers. Menus, accelerators, tool bar buttons, gestures, drag actions and page
// scripts all issue these numbers, and the main frame's command table dispatches them. The numbers
// are stored in settings files (gesture table, tab-bar double clicks, tool bar order) and name the
// menu texts of language files, so they never change.
//
// Commands that had no number of their own (cut, select all, about and the bar toggles) use free
// ids from 33250 on, inside the block 32768-33300 that the string table keeps for commands.

namespace velvane::cmd {

// Start-up, hide/show and exit
inline constexpr int HideShow = 32963;
inline constexpr int Exit = 57665;
inline constexpr int Options = 32807;
inline constexpr int SelectLanguage = 33209;
inline constexpr int About = 33252;  // free id chosen here

// New windows (File > New)
inline constexpr int BlankPage = 32772;
inline constexpr int HomePage = 32852;
inline constexpr int FromClipboard = 32873;
inline constexpr int SelectedText = 33047;
inline constexpr int SelectedLinks = 33122;
inline constexpr int CurrentPage = 32773;
inline constexpr int CurrentUpPage = 33125;
inline constexpr int CurrentRootPage = 33124;
inline constexpr int NewWindow = 32980;
inline constexpr int Open = 32892;

// Window manager: closing
inline constexpr int Close = 32776;
inline constexpr int CloseTab = 32774;
inline constexpr int CloseAll = 32775;
inline constexpr int CloseAllKeepCurrent = 32874;
inline constexpr int CloseAllKeepCurrentTab = 33238;
inline constexpr int CloseAlikeUrlTabs = 33215;
inline constexpr int CloseAlikeTitleTabs = 33216;
inline constexpr int CloseLeftTabs = 33217;
inline constexpr int CloseRightTabs = 33218;
inline constexpr int CloseUnmarkedTabs = 33219;
inline constexpr int StopOpenWindows = 32962;

// Window manager: switching and arranging
inline constexpr int ActivateNewWindow = 32854;
inline constexpr int NewToNext = 32878;
inline constexpr int LinkInNewWindow = 32965;
inline constexpr int PreviousWindow = 32934;
inline constexpr int NextWindow = 32935;
inline constexpr int ActivateTab1 = 32939;
inline constexpr int ActivateTab2 = 32940;
inline constexpr int ActivateTab3 = 32941;
inline constexpr int ActivateTab4 = 32942;
inline constexpr int ActivateTab5 = 32943;
inline constexpr int ActivateTab6 = 32944;
inline constexpr int ActivateTab7 = 32945;
inline constexpr int ActivateTab8 = 32946;
inline constexpr int ActivateTab9 = 32947;
inline constexpr int ActivateTab10 = 32948;
inline constexpr int RestoreWindow = 32882;
inline constexpr int MinimizeWindow = 32884;
inline constexpr int Cascade = 57650;
inline constexpr int TileHorizontally = 57651;
inline constexpr int TileVertically = 57652;

// Page windows: tab states (the second id of a pair is the tab menu's)
inline constexpr int LockTab = 33008;
inline constexpr int LockTabContext = 32815;
inline constexpr int ProtectTab = 33220;
inline constexpr int ProtectTabContext = 32955;
inline constexpr int MarkTab = 33136;
inline constexpr int MarkTabContext = 33135;
inline constexpr int MarkAlikeUrlTabs = 33134;
inline constexpr int ForbidAutoNavigate = 33231;
inline constexpr int ForbidAutoNavigateContext = 33232;
inline constexpr int FixedTitle = 32930;
inline constexpr int SendToNewWindow = 33210;

// Undo close and visit lists
inline constexpr int UndoClose = 32975;
inline constexpr int SetUndoClose = 33138;
inline constexpr int PageManager = 33109;
inline constexpr int CurrentVisitingPages = 33120;
inline constexpr int CleanUndoClose = 33139;

// Groups
inline constexpr int SetGroups = 32977;
inline constexpr int SaveWindowsAsGroup = 33023;
inline constexpr int GroupsButton = 33024;

// Address resolution
inline constexpr int Go = 1;  // Enter in the address bar; not a menu command
inline constexpr int EnableUrlAlias = 32903;
inline constexpr int SetUrlAlias = 32904;
inline constexpr int TabUrlAlias = 33029;
inline constexpr int FavoriteUrlAlias = 32909;
inline constexpr int EnableQuickKey = 32905;
inline constexpr int SetQuickKey = 32906;
inline constexpr int TabQuickKey = 33030;
inline constexpr int FavoriteQuickKey = 32924;
inline constexpr int QuickKeyF2 = 32913;
inline constexpr int QuickKeyF3 = 32914;
inline constexpr int QuickKeyF4 = 32915;
inline constexpr int QuickKeyF5 = 32916;
inline constexpr int QuickKeyF6 = 32917;
inline constexpr int QuickKeyF7 = 32918;
inline constexpr int QuickKeyF8 = 32919;
inline constexpr int QuickKeyF9 = 32920;
inline constexpr int QuickKeyF10 = 32921;
inline constexpr int QuickKeyF11 = 32922;
inline constexpr int QuickKeyF12 = 32923;
inline constexpr int CleanTypedAddress = 33018;
inline constexpr int GoHome = 32789;
inline constexpr int Up = 60000;
inline constexpr int AddressList = 32848;
inline constexpr int FocusAddressBar = 32849;

// Navigation and page display
inline constexpr int Back = 32787;
inline constexpr int Forward = 32788;
inline constexpr int Stop = 32778;
inline constexpr int StopTab = 32951;
inline constexpr int StopAll = 32879;
inline constexpr int Refresh = 32779;
inline constexpr int RefreshTab = 32950;
inline constexpr int RefreshAll = 32876;
inline constexpr int CompletelyRefresh = 33157;
inline constexpr int DisableScrollText = 32936;

// Page tools: auto scroll
inline constexpr int AutoScroll = 32974;
inline constexpr int AutoScrollAll = 33043;
inline constexpr int AutoScrollAfterDownload = 32970;
inline constexpr int MouseControlSpeed = 33037;
inline constexpr int AutoScrollOneLine = 33053;
inline constexpr int AutoScrollQuarterPage = 33054;
inline constexpr int AutoScrollHalfPage = 33055;
inline constexpr int AutoScrollOnePage = 33056;
inline constexpr int ScrollSpeedSlow = 32971;
inline constexpr int ScrollSpeedMedium = 32972;
inline constexpr int ScrollSpeedFast = 32973;

// Page tools: auto refresh (the second pair acts on the right-clicked tab)
inline constexpr int AutoRefresh = 33004;
inline constexpr int SetRefreshFrequency = 33005;
inline constexpr int AutoRefreshTab = 33006;
inline constexpr int SetRefreshFrequencyTab = 33007;

// Page tools: background colour
inline constexpr int SetBackgroundColor = 32992;
inline constexpr int BackgroundColorCurrent = 32991;
inline constexpr int BackgroundColorAll = 33010;
inline constexpr int AutoBackgroundColor = 33020;

// Page tools: text size and zoom
inline constexpr int TextSizeLargest = 32782;
inline constexpr int TextSizeLarge = 32783;
inline constexpr int TextSizeMedium = 32784;
inline constexpr int TextSizeSmall = 32785;
inline constexpr int TextSizeSmallest = 32786;
inline constexpr int TextSizeIncrease = 33130;
inline constexpr int TextSizeDecrease = 33131;
inline constexpr int TextSizeButton = 32795;
inline constexpr int Zoom50 = 33151;
inline constexpr int Zoom100 = 33152;
inline constexpr int Zoom150 = 33153;
inline constexpr int ZoomIn = 33154;
inline constexpr int ZoomOut = 33155;

// Page tools: encodings (menu "Enco&de"; from 33065 on in its submenu "&More")
inline constexpr int EncodingButton = 32799;
inline constexpr int EncodingAutoSelect = 33021;
inline constexpr int EncodingWesternEuropean = 32836;
inline constexpr int EncodingUtf8 = 33080;
inline constexpr int EncodingGb2312 = 32837;
inline constexpr int EncodingHz = 33091;
inline constexpr int EncodingBig5 = 32838;
inline constexpr int EncodingJapaneseAuto = 33002;
inline constexpr int EncodingJapaneseEuc = 33001;
inline constexpr int EncodingJapaneseShiftJis = 32839;
inline constexpr int EncodingKoreanAuto = 33062;
inline constexpr int EncodingKoreanEuc = 33063;
inline constexpr int EncodingKoreanIso = 33064;
inline constexpr int EncodingCentralEuropeanDos = 33065;
inline constexpr int EncodingCyrillicDos = 33066;
inline constexpr int EncodingWestern = 33067;
inline constexpr int EncodingWesternIso = 33068;
inline constexpr int EncodingCentralEuropeanIso = 33069;
inline constexpr int EncodingLatin3Iso = 33070;
inline constexpr int EncodingBalticIso = 33071;
inline constexpr int EncodingCyrillicIso = 33072;
inline constexpr int EncodingArabicIso = 33073;
inline constexpr int EncodingGreekIso = 33074;
inline constexpr int EncodingHebrewIso = 33075;
inline constexpr int EncodingKoi8r = 33076;
inline constexpr int EncodingUnicode = 33077;
inline constexpr int EncodingUnicodeBigEndian = 33078;
inline constexpr int EncodingUtf7 = 33079;
inline constexpr int EncodingCentralEuropeanWindows = 33081;
inline constexpr int EncodingCyrillicWindows = 33082;
inline constexpr int EncodingGreekWindows = 33083;
inline constexpr int EncodingTurkish = 33084;
inline constexpr int EncodingHebrewWindows = 33085;
inline constexpr int EncodingArabicWindows = 33086;
inline constexpr int EncodingBalticWindows = 33087;
inline constexpr int EncodingVietnamese = 33088;
inline constexpr int EncodingThai = 33089;
inline constexpr int EncodingUserDefined = 33090;

// Page tools: download control, animations, scrolling, source
inline constexpr int ShowImages = 32808;
inline constexpr int PlaySounds = 32810;
inline constexpr int PlayVideos = 32809;
inline constexpr int EnableActiveX = 32833;
inline constexpr int EnableJava = 32832;
inline constexpr int EnableScripts = 32812;
inline constexpr int DisableDownloadActiveX = 33241;
inline constexpr int DisableAnimations = 33146;
inline constexpr int DisableFlash = 33147;
inline constexpr int ScrollPageUp = 33211;
inline constexpr int ScrollPageDown = 33212;
inline constexpr int ScrollPageTop = 33213;
inline constexpr int ScrollPageBottom = 33214;
inline constexpr int ScrollPageLeft = 33234;
inline constexpr int ScrollPageRight = 33233;
inline constexpr int ViewSource = 32794;
inline constexpr int Print = 57607;
inline constexpr int Cut = 33250;  // free id chosen here
inline constexpr int Copy = 57634;
inline constexpr int Paste = 57637;
inline constexpr int SelectAll = 33251;  // free id chosen here
inline constexpr int Find = 57636;

// Ad filtering
inline constexpr int EnableFilter = 61373;
inline constexpr int EnablePopupFilter = 32820;
inline constexpr int EnableContentFilter = 33038;
inline constexpr int EnableFlyingFilter = 33240;
inline constexpr int EnableDialogFilter = 33242;
inline constexpr int AddToPopupFilter = 32818;
inline constexpr int SendToPopupFilter = 32816;
inline constexpr int AddToContentFilter = 33163;
inline constexpr int UpdateFilterSubscriptions = 33900;  // free id chosen here

// Mouse gestures and drag actions
inline constexpr int MouseDragPage = 61206;
inline constexpr int MouseGesture = 61207;
inline constexpr int OpenLink = 33225;
inline constexpr int OpenLinkForeground = 33226;
inline constexpr int OpenLinkBackground = 33227;
inline constexpr int DragShowUrl = 33160;
inline constexpr int DragEditUrl = 33182;
inline constexpr int DragEditImageUrl = 33245;
inline constexpr int DragEditText = 33181;
inline constexpr int DragCopyUrl = 33183;
inline constexpr int DragCopyText = 33187;
inline constexpr int DragOpenUrl = 33184;
inline constexpr int DragOpenForeground = 33185;
inline constexpr int DragOpenBackground = 33203;
inline constexpr int DragOpenOtherSide = 33229;
inline constexpr int DragOpenInOtherBrowser = 33186;
inline constexpr int DragOpenJumpUrl = 33170;
inline constexpr int DragOpenFtpUrl = 33230;
inline constexpr int DragSearch = 33175;
inline constexpr int DragHighlight = 33188;
inline constexpr int DragFindInPage = 33189;
inline constexpr int DragSaveText = 33180;
inline constexpr int DragAutoSaveText = 33179;
inline constexpr int DragOpenSelectedLinks = 33190;
inline constexpr int DragLinkToCollector = 33193;
inline constexpr int DragTextToCollector = 33192;
inline constexpr int DragAddToFavorites = 33191;
inline constexpr int DragShowImage = 33237;

// Favorites
inline constexpr int AddToFavorites = 32803;
inline constexpr int AddTabToFavorites = 32865;
inline constexpr int OrganizeFavorites = 32804;
inline constexpr int ImportFavorites = 32805;
inline constexpr int ExportFavorites = 32806;
inline constexpr int ResetFavoritesOrder = 33248;
inline constexpr int LinksBar = 32866;
inline constexpr int FavoritesBar = 32953;
inline constexpr int FavoritesBarFolder = 32847;
inline constexpr int LinksBarFolder = 32868;
inline constexpr int SideBarFavorites = 32793;
inline constexpr int AddToStartupFolder = 32858;
inline constexpr int OpenFavoriteInNewWindow = 32890;
inline constexpr int CopyFavoriteUrl = 32859;
inline constexpr int DeleteFavorite = 32860;
inline constexpr int RenameFavorite = 32989;
inline constexpr int FavoriteProperty = 32861;
inline constexpr int OpenAllLinks = 32862;
inline constexpr int SetStartupFolder = 32867;
inline constexpr int FindInFolder = 32957;
inline constexpr int ResetFolderOrder = 32981;
inline constexpr int FolderOnly = 33061;

// Search
inline constexpr int Search = 61212;
inline constexpr int SetSearchEngine = 33011;
inline constexpr int FindKeyword = 33112;
inline constexpr int HighlightKeyword = 33113;
inline constexpr int SearchSelectedText = 33108;
inline constexpr int HighlightSelectedText = 33221;
inline constexpr int FindNextSelectedText = 33222;
inline constexpr int FindPreviousSelectedText = 33223;
inline constexpr int MatchCase = 33148;
inline constexpr int MatchWholeWord = 33149;
inline constexpr int NotSaveKeyword = 33228;
inline constexpr int CleanTypedSearch = 33060;
inline constexpr int DeleteKeyword = 33194;

// Proxy servers
inline constexpr int SetProxy = 32829;
inline constexpr int EnableProxy = 32828;
inline constexpr int EnableWebProxy = 32830;
inline constexpr int UsePlatformProxy = 33059;
inline constexpr int ImportProxy = 33195;
inline constexpr int ExportProxy = 33196;

// Form data
inline constexpr int FillForm = 33015;
inline constexpr int SaveForm = 33013;
inline constexpr int SaveGeneralForm = 33014;
inline constexpr int SetFormData = 33128;
inline constexpr int CleanFormData = 33026;

// Collectors and the link list
inline constexpr int Collector = 33016;
inline constexpr int LinkList = 33019;

// Page saving and mailing
inline constexpr int SaveAs = 32777;
inline constexpr int SaveHtml = 32798;
inline constexpr int SaveWholeContent = 32987;
inline constexpr int AutoSave = 33025;
inline constexpr int AutoSaveAll = 33123;
inline constexpr int AutoSortSave = 33208;
inline constexpr int AutoSaveTab = 33028;
inline constexpr int AutoSortSaveTab = 33206;
inline constexpr int PageByEmail = 32986;
inline constexpr int LinkByEmail = 32988;

// External tools
inline constexpr int SetExternalTools = 32843;
inline constexpr int RunSelectedTools = 33205;
inline constexpr int AutoRunExternal = 33156;
inline constexpr int ExternalToolbar = 32959;

// Cleaning of browsing traces
inline constexpr int CleanCache = 32826;
inline constexpr int CleanCookies = 32824;
inline constexpr int CleanHistory = 32825;
inline constexpr int CleanAll = 32827;

// The browser's own downloads
inline constexpr int Downloads = 33280;  // free id chosen here

// External programs
inline constexpr int EMail = 32821;
inline constexpr int AddressBook = 32822;
inline constexpr int HtmlEdit = 32960;
inline constexpr int InternetOptions = 32796;
inline constexpr int OpenInOtherBrowser = 33140;
inline constexpr int Synchronize = 33012;

// Bars, status bar and monitor
inline constexpr int WorkOffline = 32780;
inline constexpr int StatusBar = 59393;
inline constexpr int Monitor = 33106;
inline constexpr int FullScreen = 32845;
inline constexpr int AutoHide = 33103;
inline constexpr int TabBar = 32792;
inline constexpr int MainToolbar = 33254;   // free id chosen here
inline constexpr int AddressBar = 33255;    // free id chosen here
inline constexpr int SearchBar = 33256;     // free id chosen here
inline constexpr int SystemBar = 33257;     // free id chosen here
inline constexpr int LockToolbars = 33253;  // free id chosen here
inline constexpr int SideBarHistory = 32842;
inline constexpr int SideBarFolder = 32964;
inline constexpr int SideBarResource = 32969;
inline constexpr int SystemBarPrevious = 33031;
inline constexpr int SystemBarNext = 33032;
inline constexpr int SystemBarCloseAll = 33033;
inline constexpr int SystemBarMinimize = 33034;
inline constexpr int SystemBarRestore = 33035;
inline constexpr int SystemBarClose = 33036;

// Skins and tool bar
inline constexpr int UseDefaultSkin = 33119;
inline constexpr int DisableBackground = 33137;
inline constexpr int CustomizeToolbar = 32925;
inline constexpr int ToolbarTextLabel = 32893;

// Ranges: quick keys F2..F12 and tabs 1..10 (Ctrl+1 .. Ctrl+9, Ctrl+0) as bases.
inline constexpr int QuickKeyBase = QuickKeyF2;  // + (function key number - 2)
inline constexpr int QuickKeyCount = 11;
inline constexpr int ActivateTabBase = ActivateTab1;  // + tab index 0..9
inline constexpr int ActivateTabCount = 10;

// Generated commands: base + index, at most count of them.
inline constexpr int WindowListBase = 3072;  // + tab index: window list of the "&Window" menu
inline constexpr int WindowListCount = 512;
inline constexpr int ExternalToolBase = 3584;  // + tool position: run an external tool
inline constexpr int ExternalToolCount = 256;
inline constexpr int SkinBase = 3840;  // + skin entry: choose a skin folder (Skin menu)
inline constexpr int SkinCount = 256;  // capped so the range stays below FavoritesOpenAllBase
inline constexpr int FavoritesOpenAllBase = 4096;  // + folder k: "Open All URL" of a folder
inline constexpr int FavoritesOpenAllCount = 256;
inline constexpr int TranslationProxyBase = 4352;  // + proxy i of the translation category
inline constexpr int TranslationProxyCount = 256;
inline constexpr int WebProxyBase = 4608;  // + proxy i of the web proxy category
inline constexpr int WebProxyCount = 256;
inline constexpr int FavoriteItemBase = 5120;  // + item counter: a favorite in a menu or bar
inline constexpr int FavoriteItemCount = 19456;
inline constexpr int OpenGroupBase = 24576;  // + group position k: open the group
inline constexpr int OpenGroupCount = 256;
inline constexpr int AddToGroupBase = 24832;  // + group position k: add a page to the group
inline constexpr int AddToGroupCount = 256;
inline constexpr int UndoCloseBase = 25088;  // + slot: reopen an undo-close entry
inline constexpr int UndoCloseCount = 24;
inline constexpr int FavoritesAddHereBase = 25344;  // + folder k: "Add URL Here..." of a folder
inline constexpr int FavoritesAddHereCount = 256;
inline constexpr int ProxyServerBase = 25600;  // + menu number n: choose a proxy server
inline constexpr int ProxyServerCount = 512;
inline constexpr int GroupMemberBase = 26112;  // + member counter m: open a group member
inline constexpr int GroupMemberCount = 4096;
inline constexpr int SearchEngineBase = 30208;  // + engine i: web search with that engine
inline constexpr int SearchEngineCount = 512;
inline constexpr int DragSearchEngineBase = 30720;  // + engine i: search the dragged text
inline constexpr int DragSearchEngineCount = 512;
inline constexpr int UpListBase = 31232;  // + g: parent page g of the "&Up" drop-down
inline constexpr int UpListCount = 10;
inline constexpr int SortSaveFolderBase = 31488;  // + folder: sorted save into that folder
inline constexpr int SortSaveFolderCount = 256;
inline constexpr int MailProgramBase = 31744;  // + i: the E-Mail drop-down's mail program i
inline constexpr int MailProgramCount = 64;
inline constexpr int HtmlEditorBase = 31808;  // + i: the Edit drop-down's HTML editor i
inline constexpr int HtmlEditorCount = 64;

// Commands of the collector window's own tool bar; they never reach the main frame.
inline constexpr int CollectorOpenCursorLine = 61208;
inline constexpr int CollectorClean = 61209;
inline constexpr int CollectorTransparent = 61210;
inline constexpr int CollectorRunScript = 61213;
inline constexpr int CollectorSave = 61216;
inline constexpr int CollectorOpenSelected = 61217;
inline constexpr int CollectorShowText = 61268;
inline constexpr int CollectorShowOutput = 61269;
inline constexpr int CollectorShowScript = 61270;

// Commands of the link list window's own tool bar; they never reach the main frame.
inline constexpr int LinkListAll = 61282;
inline constexpr int LinkListNone = 61283;
inline constexpr int LinkListPrevious = 61284;
inline constexpr int LinkListNext = 61285;
inline constexpr int LinkListOdd = 61286;
inline constexpr int LinkListEven = 61287;
inline constexpr int LinkListOpen = 61288;
inline constexpr int LinkListCut = 61289;
inline constexpr int LinkListCopyUrl = 61290;
inline constexpr int LinkListEdit = 61291;
inline constexpr int LinkListRefresh = 61292;

}  // namespace velvane::cmd
