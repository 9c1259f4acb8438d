/*
 * Maps each stored application setting to its place in the settings file and to the AppSettings
 * member that holds it, and moves single values between that file, an edited document and
 * AppSettings objects. Each table row keeps a pointer-to-member as a variant with an int
 * alternative and a string alternative. read, write, sameValue and copyValue dispatch on that
 * variant, so one row serves either type. Defaults for reads come from one default-constructed
 * AppSettings, not from the object being filled. The table is exposed as a span for walking in
 * layout order, and findSetting searches it without regard to case.
 */
#include "app/settings/SettingDescriptor.h"

#include <strings.h>
#include <array>

#include "app/settings/IniDocument.h"
#include "app/settings/SettingsStore.h"

namespace velvane {
namespace {

using S = AppSettings;
// Section shared by most rows. It is also the section findSetting assumes when a caller passes
// none, so a key looked up without a section only finds rows listed under this constant.
constexpr std::string_view kSettings = "Settings";
// The four read points mark the start-up stage at which a row is read: Early before the main frame
// exists, FrameCreation while it is built, General in the general reader, and Delayed in the
// delayed initialisation.
constexpr ReadPoint kEarly = ReadPoint::Early;
constexpr ReadPoint kFrame = ReadPoint::FrameCreation;
constexpr ReadPoint kGeneral = ReadPoint::General;
constexpr ReadPoint kDelayed = ReadPoint::Delayed;

// std::to_array deduces the element count from the list, so rows can be added or removed without
// touching a size. Each row's member pointer converts to the variant alternative that matches the
// member's type: an int member selects IntMember, a std::string member selects TextMember. Keys
// repeat across sections (top, left, width and height appear under Settings, LinkList, Collector
// and Monitor), so only section and key together identify a row. The read point stored in each row
// is what counts, not the heading above it: several rows under the delayed heading carry kGeneral.
const std::array kDescriptors = std::to_array<SettingDescriptor>({
    // Application start, before the main frame exists.
    {kSettings, "ForbidMult", &S::forbidMult, kEarly},
    {kSettings, "GroupPath", &S::groupPath, kEarly},
    {kSettings, "UseLngFile", &S::useLngFile, kEarly},
    {kSettings, "LngFile", &S::lngFile, kEarly},
    {kSettings, "SkinPath", &S::skinPath, kEarly},

    // Main frame creation: skin, bars, menus, favorites paths, hot key, system bar.
    {kSettings, "SkinName", &S::skinName, kFrame},
    {kSettings, "DisableBackground", &S::disableBackground, kFrame},
    {kSettings, "LockToolbar", &S::lockToolbar, kFrame},
    {kSettings, "SmallToolbar", &S::smallToolbar, kFrame},
    {kSettings, "TextLabel", &S::textLabel, kFrame},
    {kSettings, "ColorIcon", &S::colorIcon, kFrame},
    {kSettings, "ShowToolbarLabel", &S::showToolbarLabel, kFrame},
    {kSettings, "ShowAddressBarButton", &S::showAddressBarButton, kFrame},
    {kSettings, "ShowSearchBarButton", &S::showSearchBarButton, kFrame},
    {kSettings, "ComboShowIcon", &S::comboShowIcon, kFrame},
    {kSettings, "MenuStyle", &S::menuStyle, kFrame},
    {kSettings, "FullScreenShow", &S::fullScreenShow, kFrame},
    {kSettings, "AutoHideShow", &S::autoHideShow, kFrame},
    {kSettings, "StartFolder", &S::startFolder, kFrame},
    {kSettings, "MenuSize", &S::menuSize, kFrame},
    {kSettings, "SingleMenu", &S::singleMenu, kFrame},
    {kSettings, "UseDefaultFavPath", &S::useDefaultFavPath, kFrame},
    {kSettings, "FavPath", &S::favPath, kFrame},
    {kSettings, "UseDefaultLinkPath", &S::useDefaultLinkPath, kFrame},
    {kSettings, "LinkPath", &S::linkPath, kFrame},
    {kSettings, "ShowHiddenFav", &S::showHiddenFav, kFrame},
    {kSettings, "DisplayOpenAll", &S::displayOpenAll, kFrame},
    {kSettings, "DisplayAddFav", &S::displayAddFav, kFrame},
    {kSettings, "FavShowUrl", &S::favShowUrl, kFrame},
    {kSettings, "CompactFavBar", &S::compactFavBar, kFrame},
    {kSettings, "ShowHideModifiers", &S::showHideModifiers, kFrame},
    {kSettings, "ShowHideKey", &S::showHideKey, kFrame},
    {"TabStyle", "TabPos", &S::tabPos, kFrame},
    {"TabStyle", "TabStyle", &S::tabStyle, kFrame},
    {"TabStyle", "UnSelColor", &S::unSelColor, kFrame},
    {"TabStyle", "UnSelFontColor", &S::unSelFontColor, kFrame},
    {"TabStyle", "SelFontColor", &S::selFontColor, kFrame},
    {"TabStyle", "SepColor", &S::sepColor, kFrame},
    {"WinButtons", "0", &S::winButtonPrevious, kFrame},
    {"WinButtons", "1", &S::winButtonNext, kFrame},
    {"WinButtons", "2", &S::winButtonCloseAll, kFrame},
    {"WinButtons", "3", &S::winButtonMinimize, kFrame},
    {"WinButtons", "4", &S::winButtonRestore, kFrame},
    {"WinButtons", "5", &S::winButtonClose, kFrame},
    // Read with the frame so that the host interface settles them before the first page.
    {kSettings, "Silent", &S::silent, kFrame},
    {kSettings, "DefaultProperty", &S::defaultProperty, kFrame},
    {kSettings, "MenuLoadLastClose", &S::menuLoadLastClose, kFrame},

    // The general reader: filters, frame rectangle, tabs, proxy, new windows, side bar, page
    // tools, download control; then the start-up values.
    {kSettings, "KillPop", &S::killPop, kGeneral},
    {kSettings, "KillAutoWin", &S::killAutoWin, kGeneral},
    {kSettings, "KillDupWin", &S::killDupWin, kGeneral},
    {kSettings, "KillListWin", &S::killListWin, kGeneral},
    {kSettings, "UseUrlFilter", &S::useUrlFilter, kGeneral},
    {kSettings, "UseFlyingFilter", &S::useFlyingFilter, kGeneral},
    {kSettings, "UseDialogFilter", &S::useDialogFilter, kGeneral},
    {kSettings, "EnableFilter", &S::enableFilter, kGeneral},
    {kSettings, "NotConfirmPopupFilter", &S::notConfirmPopupFilter, kGeneral},
    {kSettings, "PlayPopupFilterSound", &S::playPopupFilterSound, kGeneral},
    {kSettings, "PopupBound", &S::popupBound, kGeneral},
    {kSettings, "FilterRefresh", &S::filterRefresh, kGeneral},
    {kSettings, "NotFilterClickDialog", &S::notFilterClickDialog, kGeneral},
    {"Filter", "KillBlank", &S::killBlank, kGeneral},
    {"Filter", "BlankContent", &S::blankContent, kGeneral},
    {kSettings, "top", &S::top, kGeneral},
    {kSettings, "left", &S::left, kGeneral},
    {kSettings, "width", &S::width, kGeneral},
    {kSettings, "height", &S::height, kGeneral},
    {kSettings, "Zoomed", &S::zoomed, kGeneral},
    {kSettings, "TabSize", &S::tabSize, kGeneral},
    {kSettings, "MultiLineTab", &S::multiLineTab, kGeneral},
    {kSettings, "AutoTab", &S::autoTab, kGeneral},
    {kSettings, "MaxTabWidth", &S::maxTabWidth, kGeneral},
    {kSettings, "MinTabWidth", &S::minTabWidth, kGeneral},
    {kSettings, "ShowIndex", &S::showIndex, kGeneral},
    {kSettings, "ShowDot", &S::showDot, kGeneral},
    {kSettings, "ShowRead", &S::showRead, kGeneral},
    {kSettings, "EnableProxy", &S::enableProxy, kGeneral},
    {kSettings, "DefaultWebProxy", &S::defaultWebProxy, kGeneral},
    {kSettings, "CurrentProxy", &S::currentProxy, kGeneral},
    {kSettings, "CurrentProxyName", &S::currentProxyName, kGeneral},
    {kSettings, "ProxyByPass", &S::proxyByPass, kGeneral},
    {kSettings, "GoProxyMenu", &S::goProxyMenu, kGeneral},
    {kSettings, "ActiveNew", &S::activeNew, kGeneral},
    {kSettings, "NewSequence", &S::newSequence, kGeneral},
    {kSettings, "LinkInNewWindow", &S::linkInNewWindow, kGeneral},
    {kSettings, "CloseSequence", &S::closeSequence, kGeneral},
    {kSettings, "NewWindow", &S::newWindow, kGeneral},
    {kSettings, "Interval", &S::interval, kGeneral},
    {kSettings, "ExpBar", &S::expBar, kGeneral},
    {kSettings, "ExpWidth", &S::expWidth, kGeneral},
    {kSettings, "AutoScrollAfterDL", &S::autoScrollAfterDL, kGeneral},
    {kSettings, "UseAutoScroll", &S::useAutoScroll, kGeneral},
    {kSettings, "SrSpeed", &S::srSpeed, kGeneral},
    {kSettings, "AutoScrollPage", &S::autoScrollPage, kGeneral},
    {kSettings, "MouseCtrlSpeed", &S::mouseCtrlSpeed, kGeneral},
    {kSettings, "SpeedSeed", &S::speedSeed, kGeneral},
    {kSettings, "BGColor", &S::bgColor, kGeneral},
    {kSettings, "AutoSetBG", &S::autoSetBG, kGeneral},
    {kSettings, "AutoRefresh", &S::autoRefresh, kGeneral},
    {kSettings, "AutoRefreshActive", &S::autoRefreshActive, kGeneral},
    {kSettings, "AnimateIcon", &S::animateIcon, kGeneral},
    {kSettings, "DisDownActivex", &S::disDownActivex, kGeneral},
    {kSettings, "DefFontSize", &S::defFontSize, kGeneral},
    {kSettings, "DefaultCharSet", &S::defaultCharSet, kGeneral},
    {kSettings, "StartupMode", &S::startupMode, kGeneral},
    {kSettings, "MaxWins", &S::maxWins, kGeneral},
    {kSettings, "Running", &S::running, kGeneral},
    {kSettings, "PageMax", &S::pageMax, kGeneral},
    {kSettings, "KeepOnePage", &S::keepOnePage, kGeneral},
    {kSettings, "StartGroup", &S::startGroup, kGeneral},
    {kSettings, "LazyRestore", &S::lazyRestore, kGeneral},
    {kSettings, "AutoRunExternal", &S::autoRunExternal, kGeneral},
    {kSettings, "AutoHide", &S::autoHide, kGeneral},
    {kSettings, "FullScreen", &S::fullScreen, kGeneral},

    // The delayed initialisation: everything else.
    {kSettings, "ShowTrayIcon", &S::showTrayIcon, kDelayed},
    {kSettings, "MinimizeToTray", &S::minimizeToTray, kDelayed},
    {kSettings, "CloseToTray", &S::closeToTray, kDelayed},
    {kSettings, "CloseAllWhenCloseToTray", &S::closeAllWhenCloseToTray, kDelayed},
    {kSettings, "ConfirmExit", &S::confirmExit, kDelayed},
    {kSettings, "ConfirmExitDowning", &S::confirmExitDowning, kDelayed},
    {kSettings, "UseSC", &S::useSC, kDelayed},
    {kSettings, "UseAlias", &S::useAlias, kDelayed},
    {kSettings, "DirectOpenFile", &S::directOpenFile, kDelayed},
    {kSettings, "OpenInNew", &S::openInNew, kDelayed},
    {kSettings, "GroupMenuShowMember", &S::groupMenuShowMember, kDelayed},
    {kSettings, "CloseAllBeforeNewGroup", &S::closeAllBeforeNewGroup, kDelayed},
    {kSettings, "AddressInNewWindow", &S::addressInNewWindow, kGeneral},
    {kSettings, "ActiveNewAddress", &S::activeNewAddress, kGeneral},
    {kSettings, "OpenFolderOut", &S::openFolderOut, kGeneral},
    {kSettings, "HomeInNewWindow", &S::homeInNewWindow, kGeneral},
    {kSettings, "ActiveFileNew", &S::activeFileNew, kGeneral},
    {kSettings, "SystemCodePage", &S::systemCodePage, kGeneral},
    {kSettings, "OtherBrowser", &S::otherBrowser, kGeneral},
    {"Domains", "CE1", &S::ctrlEnterPrefix, kGeneral},
    {"Domains", "CE2", &S::ctrlEnterSuffix, kGeneral},
    {"Domains", "SE1", &S::shiftEnterPrefix, kGeneral},
    {"Domains", "SE2", &S::shiftEnterSuffix, kGeneral},
    {"Domains", "CSE1", &S::ctrlShiftEnterPrefix, kGeneral},
    {"Domains", "CSE2", &S::ctrlShiftEnterSuffix, kGeneral},
    {"Shortcuts", "F2", &S::quickKeyF2, kDelayed},
    {"Shortcuts", "F3", &S::quickKeyF3, kDelayed},
    {"Shortcuts", "F4", &S::quickKeyF4, kDelayed},
    {"Shortcuts", "F5", &S::quickKeyF5, kDelayed},
    {"Shortcuts", "F6", &S::quickKeyF6, kDelayed},
    {"Shortcuts", "F7", &S::quickKeyF7, kDelayed},
    {"Shortcuts", "F8", &S::quickKeyF8, kDelayed},
    {"Shortcuts", "F9", &S::quickKeyF9, kDelayed},
    {"Shortcuts", "F10", &S::quickKeyF10, kDelayed},
    {"Shortcuts", "F11", &S::quickKeyF11, kDelayed},
    {"Shortcuts", "F12", &S::quickKeyF12, kDelayed},
    {"Shortcuts", "UseIeKey", &S::useIeKey, kDelayed},
    {kSettings, "ConfirmUnsafePage", &S::confirmUnsafePage, kGeneral},
    {kSettings, "UseTargetFrameName", &S::useTargetFrameName, kGeneral},
    {kSettings, "DownAll", &S::downAll, kGeneral},
    {kSettings, "BlankMonitorClip", &S::blankMonitorClip, kGeneral},
    {kSettings, "ReloadUnShownImage", &S::reloadUnShownImage, kGeneral},
    {"FtpOpen", "FtpOpenType", &S::ftpOpenType, kGeneral},
    {"FtpOpen", "FtpExePath", &S::ftpExePath, kGeneral},
    {kSettings, "RememberHistory", &S::rememberHistory, kGeneral},
    {kSettings, "HistoryDays", &S::historyDays, kGeneral},
    {kSettings, "DisScrollText", &S::disScrollText, kDelayed},
    {kSettings, "LockHomepage", &S::lockHomepage, kDelayed},
    {kSettings, "FileTypes", &S::fileTypes, kDelayed},
    {kSettings, "SortSaveFolder", &S::sortSaveFolder, kDelayed},
    {kSettings, "ShowSortSaveDlg", &S::showSortSaveDlg, kDelayed},
    {kSettings, "DefaultDir", &S::defaultDir, kDelayed},
    {kSettings, "DefaultDirSort", &S::defaultDirSort, kDelayed},
    {kSettings, "ImagePath", &S::imagePath, kDelayed},
    {kSettings, "AutoSave", &S::autoSave, kDelayed},
    {kSettings, "CateWithSite", &S::cateWithSite, kDelayed},
    {kSettings, "ImgCateWithSite", &S::imgCateWithSite, kDelayed},
    {kSettings, "NameByTitle", &S::nameByTitle, kDelayed},
    {kSettings, "SavePageByDate", &S::savePageByDate, kDelayed},
    {kSettings, "FilteBlank", &S::filteBlank, kDelayed},
    {kSettings, "FavInNewWindow", &S::favInNewWindow, kDelayed},
    {kSettings, "HisInNewWindow", &S::hisInNewWindow, kDelayed},
    {kSettings, "FileInNewWindow", &S::fileInNewWindow, kDelayed},
    {kSettings, "ConfirmCloseAll", &S::confirmCloseAll, kDelayed},
    {kSettings, "ConfirmCloseAllKeepCur", &S::confirmCloseAllKeepCur, kDelayed},
    {kSettings, "ConfirmCloseLock", &S::confirmCloseLock, kDelayed},
    {kSettings, "ForbidMainTitle", &S::forbidMainTitle, kDelayed},
    {kSettings, "ClickClose", &S::clickClose, kDelayed},
    {kSettings, "AllowDBC", &S::allowDbc, kDelayed},
    {kSettings, "AllowMC", &S::allowMc, kDelayed},
    {kSettings, "AllowRC", &S::allowRc, kDelayed},
    {kSettings, "LDbClickTabBlank", &S::lDbClickTabBlank, kDelayed},
    {kSettings, "RDbClickTabBlank", &S::rDbClickTabBlank, kDelayed},
    {"Search", "SearchMatchCase", &S::searchMatchCase, kDelayed},
    {"Search", "SearchMatchWhole", &S::searchMatchWhole, kDelayed},
    {"Search", "NotSaveKeyword", &S::notSaveKeyword, kDelayed},
    {"Mouse", "RMouseDrag", &S::rMouseDrag, kDelayed},
    {"Mouse", "RMouseGesture", &S::rMouseGesture, kDelayed},
    {"Mouse", "WheelTab", &S::wheelTab, kDelayed},
    {"Mouse", "WheelOnTab", &S::wheelOnTab, kDelayed},
    {"Mouse", "ShowGesture", &S::showGesture, kDelayed},
    {"Mouse", "ShowGestureTrail", &S::showGestureTrail, kDelayed},
    {"Mouse", "LButtonDown", &S::lButtonDown, kDelayed},
    {"Mouse", "LDbClick", &S::lDbClick, kDelayed},
    {"Mouse", "MButtonDown", &S::mButtonDown, kDelayed},
    {"Mouse", "RButtonDown", &S::rButtonDown, kDelayed},
    {"Mouse", "LeftRight", &S::leftRight, kDelayed},
    {"Mouse", "RightLeft", &S::rightLeft, kDelayed},
    {"Mouse", "ImgUp", &S::imgUp, kDelayed},
    {"Mouse", "ImgDown", &S::imgDown, kDelayed},
    {"Mouse", "ImgLeft", &S::imgLeft, kDelayed},
    {"Mouse", "ImgRight", &S::imgRight, kDelayed},
    {"Mouse", "TextUp", &S::textUp, kDelayed},
    {"Mouse", "TextDown", &S::textDown, kDelayed},
    {"Mouse", "TextLeft", &S::textLeft, kDelayed},
    {"Mouse", "TextRight", &S::textRight, kDelayed},
    {"Mouse", "LinkUp", &S::linkUp, kDelayed},
    {"Mouse", "LinkDown", &S::linkDown, kDelayed},
    {"Mouse", "LinkLeft", &S::linkLeft, kDelayed},
    {"Mouse", "LinkRight", &S::linkRight, kDelayed},
    {"Mouse", "SimuDragLink", &S::simuDragLink, kDelayed},
    {"LinkList", "top", &S::linkListTop, kDelayed},
    {"LinkList", "left", &S::linkListLeft, kDelayed},
    {"LinkList", "width", &S::linkListWidth, kDelayed},
    {"LinkList", "height", &S::linkListHeight, kDelayed},
    {"Collector", "OutputSaveTime", &S::outputSaveTime, kDelayed},
    {"Collector", "CollectorAddtoBottom", &S::collectorAddtoBottom, kDelayed},
    {"Collector", "OutputSaveFilter", &S::outputSaveFilter, kDelayed},
    {"Collector", "OutputSaveUrlFilter", &S::outputSaveUrlFilter, kDelayed},
    {"Collector", "OutputSavePage", &S::outputSavePage, kDelayed},
    {"Collector", "OutputSaveImg", &S::outputSaveImg, kDelayed},
    {"Collector", "OutputSaveText", &S::outputSaveText, kDelayed},
    {"Collector", "OutputAutoClean", &S::outputAutoClean, kDelayed},
    {"Collector", "top", &S::collectorTop, kDelayed},
    {"Collector", "left", &S::collectorLeft, kDelayed},
    {"Collector", "width", &S::collectorWidth, kDelayed},
    {"Collector", "height", &S::collectorHeight, kDelayed},
    {kSettings, "CollectorTrans", &S::collectorTrans, kDelayed},
    {kSettings, "EncryptStringItem", &S::encryptStringItem, kDelayed},
    {kSettings, "FormMainPwd", &S::formMainPwd, kDelayed},
    {kSettings, "FormDataLetterKey", &S::formDataLetterKey, kDelayed},
    {kSettings, "FormPasswordLetterKey", &S::formPasswordLetterKey, kDelayed},
    {kSettings, "DownloadFolder", &S::downloadFolder, kGeneral},
    {kSettings, "AskDownloadFolder", &S::askDownloadFolder, kGeneral},
    {kSettings, "CleanAllMode", &S::cleanAllMode, kGeneral},
    {"CloseMode", "CloseCleanCache", &S::closeCleanCache, kGeneral},
    {"CloseMode", "CloseCleanCookies", &S::closeCleanCookies, kGeneral},
    {"CloseMode", "CloseCleanFormData", &S::closeCleanFormData, kGeneral},
    {"CloseMode", "CloseCleanHistory", &S::closeCleanHistory, kGeneral},
    {"CloseMode", "CloseCleanTypedAddress", &S::closeCleanTypedAddress, kGeneral},
    {"CloseMode", "CloseCleanTypedSearch", &S::closeCleanTypedSearch, kGeneral},
    {"CloseMode", "CloseCleanUndoClose", &S::closeCleanUndoClose, kGeneral},
    {kSettings, "PreviousDefaultBrowser", &S::previousDefaultBrowser, kGeneral},
    {kSettings, "StatusDispFormat", &S::statusDispFormat, kDelayed},
    {kSettings, "SubscriptionUpdateDays", &S::subscriptionUpdateDays, kGeneral},
    {kSettings, "MonitorTrans", &S::monitorTrans, kDelayed},
    {"Monitor", "ShowMonitor", &S::showMonitor, kDelayed},
    {"Monitor", "top", &S::monitorTop, kDelayed},
    {"Monitor", "left", &S::monitorLeft, kDelayed},
});

// The block-scope static is built once, on the first call, and then shared; the language makes
// that first initialisation happen once even under concurrent first calls. Because it is
// default-constructed, each member holds its in-class initializer, which is the default. Taking
// defaults from here rather than from the object being filled means a key absent from the file
// sets the member to its built-in value instead of keeping whatever the target held before.
const AppSettings& builtInDefaults() {
    static const AppSettings defaults;
    return defaults;
}

// Equality of two views without regard to case. The size check comes first, so a prefix never
// matches: "Tab" against "TabPos" fails on 3 versus 6 before any byte is compared, while "TOP"
// against "top" passes. strncasecmp is bounded by the size, so the views need no terminating NUL.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

// Exactly one branch runs, picked by the variant's active alternative. The store is asked for the
// value with the built-in default as the fallback, so a missing key, or a read that SettingsStore
// turns into its default, leaves the member at its built-in value. Only the one member this row
// names is assigned; the rest of settings is untouched.
void SettingDescriptor::read(const SettingsStore& store, AppSettings& settings) const {
    if (const auto* number = std::get_if<IntMember>(&member))
        settings.*(*number) = store.readInt(section, key, builtInDefaults().*(*number));
    else if (const auto* text = std::get_if<TextMember>(&member))
        settings.*(*text) = store.readString(section, key, builtInDefaults().*(*text));
}

// Ints are stored as decimal text through std::to_string, so -5 becomes "-5" and 1 becomes "1";
// strings go in unchanged. The result is whatever IniDocument::set reports for that section and
// key.
bool SettingDescriptor::write(IniDocument& document, const AppSettings& settings) const {
    if (const auto* number = std::get_if<IntMember>(&member))
        return document.set(section, key, std::to_string(settings.*(*number)));
    // With only two alternatives, reaching here means the member is a TextMember, so std::get
    // cannot fail; the member pointer is taken out of the variant by value.
    const auto text = std::get<TextMember>(member);
    return document.set(section, key, settings.*text);
}

// The generic lambda is instantiated once per alternative, so the same line compares either ints
// or strings. Only the member this row names is compared, which tells whether two AppSettings
// objects differ in this one setting.
bool SettingDescriptor::sameValue(const AppSettings& a, const AppSettings& b) const {
    return std::visit([&](auto field) { return a.*field == b.*field; }, member);
}

// Copies only this row's member, using the same visit pattern as sameValue; every other member of
// to keeps its value.
void SettingDescriptor::copyValue(AppSettings& to, const AppSettings& from) const {
    std::visit([&](auto field) { to.*field = from.*field; }, member);
}

// The span views the static table, so it stays valid for the whole program, lists rows in table
// order and gives no way to change them.
std::span<const SettingDescriptor> settingDescriptors() {
    return kDescriptors;
}

// A linear scan that returns the first row whose key and section both match without regard to
// case. With the default section, findSetting("TOP") finds the Settings row for top, while
// findSetting("top", "linklist") finds the LinkList row. A key that exists only in another
// section, such as CE1, gives nullptr unless "Domains" is passed. A returned pointer points into
// the static table and stays valid.
const SettingDescriptor* findSetting(std::string_view key, std::string_view section) {
    for (const SettingDescriptor& descriptor : kDescriptors)
        if (sameName(descriptor.key, key) && sameName(descriptor.section, section))
            return &descriptor;
    // No row matched, so callers must check for nullptr before using the result.
    return nullptr;
}

}  // namespace velvane
