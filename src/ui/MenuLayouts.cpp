/*
 * Builds the built-in menu trees from command ids, taking each command item's caption from the
 * command catalog, and offers two operations on them: moving the tab menu's close items to the top
 * and finding a placeholder submenu by its marker. The small helpers item, separator and submenu
 * keep the layouts short. Placeholder submenus carry negative markers together with the fixed
 * items their owners keep. The order of items matters beyond looks, since language files address
 * submenus by position path and separators count as positions.
 */
#include "ui/MenuLayouts.h"

#include <string>

#include "ui/CommandIds.h"
#include "ui/CommandInfo.h"

namespace velvane {
namespace {

// Builds an owned caption string from the command catalog; a translator may later replace it,
// keyed by this command id.
MenuItem item(int id) {
    return MenuItem::command(id, std::string(commandCaption(id)));
}
MenuItem separator() {
    return MenuItem::separator();
}
// Plain submenus carry id 0, so no negative marker of menu_marker ever finds them.
MenuItem submenu(const char* caption, std::vector<MenuItem> children) {
    return MenuItem::submenu(caption, std::move(children));
}

// The positions of this submenu are the values of the NewWindow setting (Ctrl+N, New button):
// 0 Blank Page, 2 Home Page, 3 From Clipboard, 5 Selected Text, 6 Selected Links, 8 Current
// Page, 9 Current Up Page, 10 Current Root Page.
MenuItem newMenu() {
    // Separators take positions too, which lines the items up with the setting values: BlankPage
    // 0, separator 1, HomePage 2, FromClipboard 3, and so on to CurrentRootPage at 10.
    return submenu("&New\tCtrl+N", {item(cmd::BlankPage), separator(), item(cmd::HomePage),
                                    item(cmd::FromClipboard), separator(), item(cmd::SelectedText),
                                    item(cmd::SelectedLinks), separator(), item(cmd::CurrentPage),
                                    item(cmd::CurrentUpPage), item(cmd::CurrentRootPage)});
}

// Positions count every item, separators included: Clo&se Tabs is X0X14 and Current &Tab is X0X15,
// so an item inserted above them moves their language keys.
MenuItem fileMenu() {
    // In the main menu New is path X0X0 and Save is X0X3; Save keeps its seven fixed items, six
    // commands and a separator, and its owner appends the sort folders after AutoSortSave.
    return submenu(
        "&File",
        {newMenu(), item(cmd::Open), separator(),
         MenuItem::placeholder(
             menu_marker::SortSaveFolders, "&Save",
             {item(cmd::SaveAs), item(cmd::SaveHtml), item(cmd::SaveWholeContent), separator(),
              item(cmd::AutoSave), item(cmd::AutoSaveAll), item(cmd::AutoSortSave)}),
         item(cmd::PageByEmail), item(cmd::LinkByEmail), separator(), item(cmd::Print), separator(),
         item(cmd::WorkOffline), separator(), item(cmd::Close), item(cmd::CloseAll),
         item(cmd::CloseAllKeepCurrent),
         submenu("Clo&se Tabs", {item(cmd::CloseAlikeUrlTabs), item(cmd::CloseAlikeTitleTabs),
                                 separator(), item(cmd::CloseLeftTabs), item(cmd::CloseRightTabs),
                                 item(cmd::CloseUnmarkedTabs)}),
         submenu("Current &Tab",
                 {item(cmd::LockTab), item(cmd::ProtectTab), item(cmd::MarkTab),
                  item(cmd::MarkAlikeUrlTabs), separator(), item(cmd::ForbidAutoNavigate)}),
         separator(), item(cmd::Exit)});
}

MenuItem editMenu() {
    // Holds no submenu, so every caption here is translated by command id alone.
    return submenu("&Edit", {item(cmd::Cut), item(cmd::Copy), item(cmd::Paste), separator(),
                             item(cmd::SelectAll), separator(), item(cmd::Find)});
}

MenuItem toolbarsMenu() {
    // As the first View item this is X2X0, and System Bar &Buttons, after eight bar commands and a
    // separator, is X2X0X9.
    return submenu(
        "&Toolbars",
        {item(cmd::MainToolbar), item(cmd::AddressBar), item(cmd::SearchBar), item(cmd::LinksBar),
         item(cmd::FavoritesBar), item(cmd::ExternalToolbar), item(cmd::TabBar),
         item(cmd::SystemBar), separator(),
         submenu("System Bar &Buttons", {item(cmd::SystemBarPrevious), item(cmd::SystemBarNext),
                                         item(cmd::SystemBarCloseAll), item(cmd::SystemBarMinimize),
                                         item(cmd::SystemBarRestore), item(cmd::SystemBarClose)}),
         separator(), item(cmd::LockToolbars), item(cmd::ToolbarTextLabel),
         item(cmd::CustomizeToolbar)});
}

// Encodings in the order of the menu; the rarer ones sit in "&More".
MenuItem encodingMenu() {
    // Enco&de is item 14 of View, X2X14, and &More, after twelve commands and two separators, is
    // X2X14X14.
    return submenu(
        "Enco&de",
        {item(cmd::EncodingAutoSelect), separator(), item(cmd::EncodingWesternEuropean),
         item(cmd::EncodingUtf8), item(cmd::EncodingGb2312), item(cmd::EncodingHz),
         item(cmd::EncodingBig5), item(cmd::EncodingJapaneseAuto), item(cmd::EncodingJapaneseEuc),
         item(cmd::EncodingJapaneseShiftJis), item(cmd::EncodingKoreanAuto),
         item(cmd::EncodingKoreanEuc), item(cmd::EncodingKoreanIso), separator(),
         submenu("&More", {item(cmd::EncodingCentralEuropeanDos),
                           item(cmd::EncodingCyrillicDos),
                           item(cmd::EncodingWestern),
                           item(cmd::EncodingWesternIso),
                           item(cmd::EncodingCentralEuropeanIso),
                           item(cmd::EncodingLatin3Iso),
                           item(cmd::EncodingBalticIso),
                           item(cmd::EncodingCyrillicIso),
                           item(cmd::EncodingArabicIso),
                           item(cmd::EncodingGreekIso),
                           item(cmd::EncodingHebrewIso),
                           item(cmd::EncodingKoi8r),
                           item(cmd::EncodingUnicode),
                           item(cmd::EncodingUnicodeBigEndian),
                           item(cmd::EncodingUtf7),
                           item(cmd::EncodingCentralEuropeanWindows),
                           item(cmd::EncodingCyrillicWindows),
                           item(cmd::EncodingGreekWindows),
                           item(cmd::EncodingTurkish),
                           item(cmd::EncodingHebrewWindows),
                           item(cmd::EncodingArabicWindows),
                           item(cmd::EncodingBalticWindows),
                           item(cmd::EncodingVietnamese),
                           item(cmd::EncodingThai),
                           item(cmd::EncodingUserDefined)})});
}

// Submenu keys of this menu: Side &Bar X2X3, &Go X2X5, Te&xt Size X2X12, Page &Zoom X2X13, Page
// &Download Control X2X15, Scro&ll Page X2X16.
MenuItem viewMenu() {
    // &Undo Close at X2X18 is a placeholder whose three fixed items end in a separator, so the
    // closed entries are appended right after that separator.
    return submenu(
        "&View",
        {toolbarsMenu(),
         item(cmd::StatusBar),
         item(cmd::DisableScrollText),
         submenu("Side &Bar", {item(cmd::SideBarFavorites), item(cmd::SideBarHistory),
                               item(cmd::SideBarFolder), item(cmd::SideBarResource)}),
         separator(),
         submenu("&Go", {item(cmd::Back), item(cmd::Forward), item(cmd::Up), item(cmd::GoHome),
                         separator(), item(cmd::PreviousWindow), item(cmd::NextWindow)}),
         item(cmd::Stop),
         item(cmd::Refresh),
         item(cmd::CompletelyRefresh),
         item(cmd::StopAll),
         item(cmd::RefreshAll),
         separator(),
         submenu("Te&xt Size",
                 {item(cmd::TextSizeLargest), item(cmd::TextSizeLarge), item(cmd::TextSizeMedium),
                  item(cmd::TextSizeSmall), item(cmd::TextSizeSmallest), separator(),
                  item(cmd::TextSizeIncrease), item(cmd::TextSizeDecrease)}),
         submenu("Page &Zoom", {item(cmd::Zoom50), item(cmd::Zoom100), item(cmd::Zoom150),
                                separator(), item(cmd::ZoomIn), item(cmd::ZoomOut)}),
         encodingMenu(),
         submenu("Page &Download Control",
                 {item(cmd::ShowImages), item(cmd::PlaySounds), item(cmd::PlayVideos),
                  item(cmd::EnableActiveX), item(cmd::EnableJava), item(cmd::EnableScripts),
                  separator(), item(cmd::DisableDownloadActiveX), item(cmd::DisableAnimations),
                  item(cmd::DisableFlash)}),
         submenu("Scro&ll Page",
                 {item(cmd::ScrollPageUp), item(cmd::ScrollPageDown), item(cmd::ScrollPageTop),
                  item(cmd::ScrollPageBottom), separator(), item(cmd::ScrollPageLeft),
                  item(cmd::ScrollPageRight)}),
         separator(),
         MenuItem::placeholder(menu_marker::UndoCloseList, "&Undo Close",
                               {item(cmd::SetUndoClose), item(cmd::UndoClose), separator()}),
         item(cmd::PageManager),
         separator(),
         item(cmd::FullScreen),
         item(cmd::AutoHide),
         item(cmd::ViewSource),
         separator(),
         item(cmd::SelectLanguage)});
}

MenuItem favoritesMenu() {
    // The top-level menu itself is the placeholder, so findPlaceholder returns it directly; its
    // four fixed items end in a separator, and &Import/Export Favorites is X3X2.
    return MenuItem::placeholder(menu_marker::Favorites, "F&avorites",
                                 {item(cmd::AddToFavorites), item(cmd::OrganizeFavorites),
                                  submenu("&Import/Export Favorites",
                                          {item(cmd::ImportFavorites), item(cmd::ExportFavorites),
                                           separator(), item(cmd::ResetFavoritesOrder)}),
                                  separator()});
}

MenuItem groupsMenu() {
    // &Add To Group is a second placeholder, nested as the third fixed item with no children of
    // its own; the depth-first search reaches it through Groups, and its caption key is X4X2.
    return MenuItem::placeholder(
        menu_marker::Groups, "&Groups",
        {item(cmd::SetGroups), item(cmd::SaveWindowsAsGroup),
         MenuItem::placeholder(menu_marker::AddToGroup, "&Add To Group"), separator()});
}

// "Searc&h" is item 15 of this menu, where the search engine Part looks for it.
MenuItem toolsMenu() {
    // ProxyServers (X5X12) and WebProxies (X5X13) have no fixed items and are built whole by their
    // owners; Searc&h keeps SetSearchEngine, &More Tools (X5X15X1) and a separator before the
    // engines, and S&kin (X5X18) keeps three items before the skin folders.
    return submenu(
        "&Tools",
        {submenu("Ad &Filter", {item(cmd::EnableFilter), separator(), item(cmd::EnablePopupFilter),
                                item(cmd::EnableContentFilter), item(cmd::EnableFlyingFilter),
                                item(cmd::EnableDialogFilter), separator(),
                                item(cmd::AddToPopupFilter), item(cmd::UpdateFilterSubscriptions)}),
         submenu("Auto Fill F&orm",
                 {item(cmd::FillForm), item(cmd::SaveForm), item(cmd::SaveGeneralForm), separator(),
                  item(cmd::SetFormData)}),
         item(cmd::Collector),
         item(cmd::LinkList),
         separator(),
         submenu(
             "Auto &Scroll",
             {item(cmd::AutoScroll), item(cmd::AutoScrollAll), item(cmd::AutoScrollAfterDownload),
              separator(), item(cmd::MouseControlSpeed), separator(), item(cmd::AutoScrollOneLine),
              item(cmd::AutoScrollQuarterPage), item(cmd::AutoScrollHalfPage),
              item(cmd::AutoScrollOnePage), separator(), item(cmd::ScrollSpeedSlow),
              item(cmd::ScrollSpeedMedium), item(cmd::ScrollSpeedFast)}),
         submenu("Auto &Refresh", {item(cmd::AutoRefresh), item(cmd::SetRefreshFrequency)}),
         submenu("&Background Color",
                 {item(cmd::BackgroundColorCurrent), item(cmd::BackgroundColorAll),
                  item(cmd::AutoBackgroundColor), separator(), item(cmd::SetBackgroundColor)}),
         submenu("&Mouse", {item(cmd::MouseGesture), item(cmd::MouseDragPage)}),
         submenu("New &Windows",
                 {item(cmd::ActivateNewWindow), item(cmd::NewToNext), item(cmd::LinkInNewWindow),
                  separator(), item(cmd::StopOpenWindows)}),
         submenu("URL &Alias and Quick Key",
                 {item(cmd::EnableUrlAlias), item(cmd::SetUrlAlias), separator(),
                  item(cmd::EnableQuickKey), item(cmd::SetQuickKey)}),
         submenu("&Proxy", {item(cmd::SetProxy), separator(), item(cmd::EnableProxy),
                            item(cmd::EnableWebProxy), separator(), item(cmd::ImportProxy),
                            item(cmd::ExportProxy)}),
         MenuItem::placeholder(menu_marker::ProxyServers, "Proxy Ser&vers"),
         MenuItem::placeholder(menu_marker::WebProxies, "W&eb Proxies"),
         MenuItem::placeholder(menu_marker::ExternalTools, "E&xternal Toolbar",
                               {item(cmd::SetExternalTools), item(cmd::RunSelectedTools),
                                item(cmd::AutoRunExternal), separator()}),
         MenuItem::placeholder(
             menu_marker::SearchEngines, "Searc&h",
             {item(cmd::SetSearchEngine),
              submenu("&More Tools",
                      {item(cmd::FindKeyword), item(cmd::HighlightKeyword), separator(),
                       item(cmd::SearchSelectedText), item(cmd::HighlightSelectedText),
                       item(cmd::FindNextSelectedText), item(cmd::FindPreviousSelectedText),
                       separator(), item(cmd::MatchCase), item(cmd::MatchWholeWord),
                       item(cmd::NotSaveKeyword), separator(), item(cmd::DeleteKeyword)}),
              separator()}),
         separator(),
         submenu("&Clean System", {item(cmd::CleanCache), item(cmd::CleanCookies),
                                   item(cmd::CleanFormData), item(cmd::CleanHistory),
                                   item(cmd::CleanTypedAddress), item(cmd::CleanTypedSearch),
                                   item(cmd::CleanUndoClose), separator(), item(cmd::CleanAll)}),
         MenuItem::placeholder(
             menu_marker::Skins, "S&kin",
             {item(cmd::DisableBackground), item(cmd::UseDefaultSkin), separator()}),
         submenu("Pro&grams", {item(cmd::EMail), item(cmd::AddressBook), item(cmd::HtmlEdit),
                               item(cmd::OpenInOtherBrowser), item(cmd::Synchronize)}),
         item(cmd::Downloads),
         separator(),
         item(cmd::Monitor),
         item(cmd::InternetOptions),
         item(cmd::Options)});
}

// The first nine items stay when the window list is rebuilt behind them.
MenuItem windowMenu() {
    // Ends with a separator, so the per-tab entries appended by the owner sit apart from the
    // window commands.
    return MenuItem::placeholder(
        menu_marker::WindowList, "&Window",
        {item(cmd::Cascade), item(cmd::TileHorizontally), item(cmd::TileVertically), separator(),
         item(cmd::RestoreWindow), item(cmd::MinimizeWindow), separator(),
         item(cmd::CurrentVisitingPages), separator()});
}

MenuItem helpMenu() {
    // A single item; &Help is the last top-level key, X7.
    return submenu("&Help", {item(cmd::About)});
}

// One depth-first search serves both findPlaceholder overloads: Items is deduced as a const or
// non-const vector, and auto* becomes const MenuItem* or MenuItem* to match.
template <typename Items>
auto* findIn(Items& items, int marker) {
    for (auto& entry : items) {
        // Only submenus are tested, so a command whose id equals a marker never matches.
        if (entry.kind != MenuItem::Kind::Submenu) continue;
        // A submenu is tested before its children, so an outer placeholder wins over one nested in
        // it.
        if (entry.id == marker) return &entry;
        if (auto* found = findIn(entry.children, marker)) return found;
    }
    // The cast gives this return the same pointer type as the one inside the loop, which auto*
    // return deduction requires; a bare nullptr would not deduce.
    return static_cast<decltype(&*items.begin())>(nullptr);
}

}  // namespace

// Favorites is the fourth and Groups the fifth top-level menu: their owners count on it.
std::vector<MenuItem> buildMainMenu() {
    // Each call builds fresh trees, so a caller may translate and fill its own copy; the top-level
    // keys run from X0, &File, to X7, &Help.
    return {fileMenu(),   editMenu(),  viewMenu(),   favoritesMenu(),
            groupsMenu(), toolsMenu(), windowMenu(), helpMenu()};
}

std::vector<MenuItem> buildTrayMenu() {
    // Has no submenus, so section MenuTray is keyed by command ids only; Exit is the same command
    // id used in the File menu.
    return {item(cmd::HideShow), separator(),        item(cmd::FillForm), item(cmd::SaveForm),
            separator(),         item(cmd::Monitor), separator(),         item(cmd::Exit)};
}

// The close commands sit at the end, next to the pointer of a menu that opens upwards from
// the tab bar at the bottom.
std::vector<MenuItem> buildTabMenu() {
    // &Send to and &Assign are X15 and X16 in section MenuTab, counted before any move of the
    // close items; Add to &Group at X14 is the AddToGroup placeholder with no fixed items.
    return {
        item(cmd::StopTab),
        item(cmd::RefreshTab),
        item(cmd::AutoRefreshTab),
        item(cmd::SetRefreshFrequencyTab),
        separator(),
        item(cmd::LockTabContext),
        item(cmd::ProtectTabContext),
        item(cmd::MarkTabContext),
        item(cmd::MarkAlikeUrlTabs),
        item(cmd::ForbidAutoNavigateContext),
        separator(),
        item(cmd::AutoSaveTab),
        item(cmd::AutoSortSaveTab),
        separator(),
        MenuItem::placeholder(menu_marker::AddToGroup, "Add to &Group"),
        submenu("&Send to", {item(cmd::SendToNewWindow), item(cmd::OpenInOtherBrowser),
                             item(cmd::AddTabToFavorites), item(cmd::SendToPopupFilter)}),
        submenu("&Assign", {item(cmd::FixedTitle), item(cmd::TabUrlAlias), item(cmd::TabQuickKey)}),
        separator(),
        item(cmd::CloseAlikeUrlTabs),
        item(cmd::CloseAlikeTitleTabs),
        item(cmd::CloseLeftTabs),
        item(cmd::CloseRightTabs),
        item(cmd::CloseUnmarkedTabs),
        separator(),
        item(cmd::CloseTab),
        item(cmd::CloseAllKeepCurrentTab)};
}

// Pulls both close commands off the top level, keeping their order, and puts them first with a
// separator after them; close items inside a submenu stay put.
void moveTabCloseItemsToTop(std::vector<MenuItem>& tabMenu) {
    std::vector<MenuItem> moved;
    for (auto it = tabMenu.begin(); it != tabMenu.end();) {
        // Matching is by id, so the built menu's CloseTab and CloseAllKeepCurrentTab move while
        // CloseAlikeUrlTabs and the other close commands stay.
        const bool closeItem = it->kind == MenuItem::Kind::Command &&
                               (it->id == cmd::CloseTab || it->id == cmd::CloseAllKeepCurrentTab);
        if (closeItem) {
            moved.push_back(std::move(*it));
            // erase returns the iterator after the removed item, so the loop advances only in the
            // else branch.
            it = tabMenu.erase(it);
        } else {
            ++it;
        }
    }
    // A menu with neither item is left unchanged, its trailing separator included.
    if (moved.empty()) return;
    // The separator that led to them now ends the menu; it goes to the top behind them.
    if (!tabMenu.empty() && tabMenu.back().kind == MenuItem::Kind::Separator) tabMenu.pop_back();
    // On the built tab menu the result starts CloseTab, CloseAllKeepCurrentTab, separator,
    // StopTab; a menu made only of close items gets no separator, so it never ends in one.
    if (!tabMenu.empty()) moved.push_back(MenuItem::separator());
    // Moving out of moved leaves its items hollow, which does no harm since moved is discarded.
    tabMenu.insert(tabMenu.begin(), std::make_move_iterator(moved.begin()),
                   std::make_move_iterator(moved.end()));
}

// The pointer points into the vector's storage, so anything that reallocates or erases items in
// the holding vector leaves it dangling.
MenuItem* findPlaceholder(std::vector<MenuItem>& menu, int marker) {
    return findIn(menu, marker);
}

const MenuItem* findPlaceholder(const std::vector<MenuItem>& menu, int marker) {
    // The same findIn search, for read-only menus.
    return findIn(menu, marker);
}

}  // namespace velvane
