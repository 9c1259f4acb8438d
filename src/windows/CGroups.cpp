/*
 * Manages groups, which are named lists of pages kept as files in the groups folder. It registers
 * commands and dynamic-menu fillers. Building the Groups menu refills memberItems_, and the member
 * commands later index into that list, so they act on the latest build. Opening a group hands
 * members to an external hook, starts programs, or restores the remaining pages as tabs at the end
 * of the row. Adding a page goes through the urlInGroup dialog hook before it is written to the
 * chosen group file.
 */
#include "windows/CGroups.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "platform/Guard.h"
#include "platform/PlatformServices.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/DynamicMenus.h"
#include "ui/MenuCaption.h"
#include "ui/MenuColumns.h"
#include "ui/MenuLayouts.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CWindowManager.h"
#include "windows/GroupFile.h"
#include "windows/SaveAsGroupModel.h"
#include "windows/SetGroupsModel.h"
#include "windows/UrlInGroupModel.h"

namespace velvane {
namespace {

// One command id per member, shared by every group in a single menu build.
constexpr int kMemberItemLimit = cmd::GroupMemberCount;

// Programs in a group are started, not shown: only these two spellings count.
bool isProgram(const std::string& url) {
    // Example: "app.exe" and "APP.EXE" count, but "app.Exe" does not; names shorter than four
    // characters never count.
    if (url.size() < 4) return false;
    const std::string end = url.substr(url.size() - 4);
    return end == ".exe" || end == ".EXE";
}

}  // namespace

CGroups::CGroups(PlatformServices& platform, const AppPaths& paths, AppSettings& settings,
                 CWindowManager& windows)
    : platform_(platform), paths_(paths), settings_(settings), windows_(windows) {
    // The folder is made with the frame, as the first build of the Groups menu made it.
    list().ensureFolder();
}

// A fresh GroupList on each call, built from the configured groups folder.
GroupList CGroups::list() const {
    return GroupList(paths_.groupsFolder);
}

void CGroups::registerCommands(CommandTable& commands) {
    commands.registerCommand(cmd::SetGroups, [this] { setGroups(); });
    // Enabled only while a window is open.
    commands.registerCommand(
        cmd::SaveWindowsAsGroup, [this] { saveWindowsAsGroup(); },
        [this] { return windows_.windowCount() > 0; });
    // Each range holds kMenuLimit ids; the offset is the group's menu position, counted from 0.
    commands.registerRange(cmd::OpenGroupBase, GroupList::kMenuLimit,
                           [this](int k) { openGroupAt(k); });
    commands.registerRange(cmd::AddToGroupBase, GroupList::kMenuLimit,
                           [this](int k) { addToGroupAt(k); });
    commands.registerRange(cmd::GroupMemberBase, kMemberItemLimit,
                           [this](int m) { openMemberItem(m); });
}

void CGroups::registerMenus(DynamicMenus& menus) {
    menus.registerFiller(menu_marker::Groups, [this](int, std::vector<MenuItem>& menu) {
        for (MenuItem& item : groupsMenuItems()) menu.push_back(std::move(item));
        splitMenuIntoColumns(menu, 0, MenuColumnMetrics::fromScreen(platform_.screen));
    });
    menus.registerFiller(menu_marker::AddToGroup, [this](int, std::vector<MenuItem>& menu) {
        for (MenuItem& item : addToGroupItems()) menu.push_back(std::move(item));
    });
}

std::string CGroups::caption(const std::string& text) const {
    // Cut to the menu width setting first, then made literal for the menu.
    return literalMenuCaption(cutMenuCaption(text, settings_.menuSize));
}

// ---- opening

int CGroups::openGroupFile(const std::string& path) {
    std::vector<GroupMember> pages;
    // Order matters: the hand-off hook wins, then programs are spawned, and only the rest become
    // pages. The result counts restored windows only.
    for (const GroupMember& member : GroupFile(path).openingMembers()) {
        if (hooks.externalHandOff && hooks.externalHandOff(member.url)) continue;
        if (isProgram(member.url)) {
            platform_.shell.spawn({member.url});
            continue;
        }
        pages.push_back(member);
    }
    return openPages(pages);
}

int CGroups::openPages(const std::vector<GroupMember>& pages) {
    std::vector<RestoreEntry> entries;
    entries.reserve(pages.size());
    for (const GroupMember& page : pages) {
        RestoreEntry entry{.url = page.url, .title = page.name};
        // A download value of -1 means no fixed download control, so the page keeps the default.
        if (page.download != -1) {
            entry.downloadControl = static_cast<std::uint32_t>(page.download);
            entry.downloadControlFixed = true;
        }
        entries.push_back(std::move(entry));
    }
    // New windows go to the end of the row in member order, whatever NewSequence says; with
    // lazy restore only the page that becomes active loads now.
    return static_cast<int>(windows_.restorePages(entries, TabPlacement::Tail).size());
}

void CGroups::openGroupAt(int k) {
    const GroupList groups = list();
    // A missing folder warns; an unknown position does nothing.
    if (!groups.folderExists()) {
        messageBox(platform_.dialogs, ids::GroupPathMissing, MessageBox::IconWarning);
        return;
    }
    const std::string file = groups.fileOfPosition(k);
    if (file.empty()) return;
    // All windows close only after the group file has been found.
    if (settings_.closeAllBeforeNewGroup)
        windows_.closeWhere([](int, const CChildFrame&) { return true; });
    openGroupFile(groups.folder() + file);
}

void CGroups::openMemberItem(int m) {
    // The index refers to memberItems_ as filled by the last menu build.
    if (m < 0 || m >= static_cast<int>(memberItems_.size())) return;
    const GroupMember member = memberItems_[static_cast<std::size_t>(m)];
    // An openAsFavorite hook takes over entirely; otherwise the hand-off hook may take the
    // address, and if not, it opens as a single page.
    if (hooks.openAsFavorite) {
        hooks.openAsFavorite(member.url, member.download);
        return;
    }
    if (hooks.externalHandOff && hooks.externalHandOff(member.url)) return;
    openPages({member});
}

std::string CGroups::memberAddress(int m) const {
    if (m < 0 || m >= static_cast<int>(memberItems_.size())) return "";
    return memberItems_[static_cast<std::size_t>(m)].url;
}

// ---- adding

std::optional<CGroups::NamedPage> CGroups::pageOfCommand() const {
    // Context flag 2 means the command came from a link's menu, and the pending hook supplies that
    // link. Otherwise the reference window gives its current address, or its requested address
    // while the current one is empty.
    if (windows_.contextFlag() == 2)
        return pending.linkOfMenu ? pending.linkOfMenu() : std::nullopt;
    const CChildFrame* window = windows_.referenceWindow();
    if (!window) return std::nullopt;
    const auto& nav = window->view().nav;
    std::string url = nav.currentAddress().empty() ? nav.requestedAddress() : nav.currentAddress();
    // The name is the fixed title when set, else the title, with no fallback to the address.
    return NamedPage{window->fixedTitle.empty() ? window->title : window->fixedTitle,
                     std::move(url)};
}

void CGroups::addToGroupAt(int k, std::optional<NamedPage> page) {
    if (!page) page = pageOfCommand();
    if (!page) return;
    const GroupList groups = list();
    if (!groups.folderExists()) {
        messageBox(platform_.dialogs, ids::GroupPathMissing, MessageBox::IconWarning);
        return;
    }
    UrlInGroupModel model(page->name, page->url, true, -1, true, settings_.defaultProperty);
    // Nothing is saved when the dialog hook is unset or returns false; the model's values after
    // the dialog are what get written.
    if (!dialogs.urlInGroup || !dialogs.urlInGroup(model)) return;
    const std::string file = groups.fileOfPosition(k);
    // The group file is resolved only after the dialog closes.
    if (file.empty()) return;
    GroupFile(groups.folder() + file).add({model.name, model.url, model.opens, model.flags()});
}

// ---- dialogs

void CGroups::saveWindowsAsGroup() {
    if (windows_.windowCount() == 0 || !dialogs.saveAsGroup) return;
    std::vector<GroupMember> pages;
    for (int i = 0; i < windows_.windowCount(); ++i) {
        const CChildFrame* window = windows_.tabWindow(i);
        if (!window) continue;
        const auto& nav = window->view().nav;
        // Windows with no requested address, or already closing, are left out; a member's name is
        // its title, never the fixed title.
        if (nav.requestedAddress().empty() || nav.closing()) continue;
        pages.push_back({window->title, nav.requestedAddress()});
    }
    SaveAsGroupModel model(std::move(pages), list(), platform_.dialogs,
                           platform_.clock.localTime());
    dialogs.saveAsGroup(model);
}

void CGroups::setGroups() {
    if (!dialogs.setGroups) return;
    const GroupList groups = list();
    groups.ensureFolder();
    SetGroupsModel model(groups, settings_, platform_.dialogs);
    // Settings change only when the dialog returns true.
    if (dialogs.setGroups(model)) model.accept(settings_);
}

// ---- menus

std::vector<MenuItem> CGroups::membersOf(int k, const std::string& name) {
    // Each submenu starts with add, open and a separator before the members.
    std::vector<MenuItem> items{
        MenuItem::command(cmd::AddToGroupBase + k, str(ids::AddUrlToGroup)),
        MenuItem::command(cmd::OpenGroupBase + k, str(ids::OpenSelectedGroupMembers)),
        MenuItem::separator()};
    for (const GroupMember& member : GroupFile(list().pathOf(name)).menuMembers()) {
        if (static_cast<int>(memberItems_.size()) >= kMemberItemLimit) break;
        // Member ids continue from memberItems_'s size. Example: if group 0 adds 3 members as
        // GroupMemberBase+0..2, group 1's first member is GroupMemberBase+3, until the shared
        // limit stops all further groups.
        items.push_back(MenuItem::command(
            cmd::GroupMemberBase + static_cast<int>(memberItems_.size()), caption(member.name)));
        memberItems_.push_back(member);
    }
    // Columns are split unless the single-menu setting is on.
    if (!settings_.singleMenu)
        splitMenuIntoColumns(items, 0, MenuColumnMetrics::fromScreen(platform_.screen));
    return items;
}

std::vector<MenuItem> CGroups::groupsMenuItems() {
    const GroupList groups = list();
    groups.ensureFolder();
    // Cleared once per build, before every membersOf call.
    memberItems_.clear();
    std::vector<MenuItem> items;
    const std::vector<std::string> names = groups.menuNames();
    for (int k = 0; k < static_cast<int>(names.size()); ++k) {
        const std::string& name = names[static_cast<std::size_t>(k)];
        // Captions count from 1 while commands count from 0: "1. Work" runs OpenGroupBase+0.
        const std::string text = caption(std::to_string(k + 1) + ". " + name);
        if (settings_.groupMenuShowMember) {
            items.push_back(MenuItem::submenu(text, membersOf(k, name)));
        } else {
            // Without member submenus, the group item opens the group directly.
            items.push_back(MenuItem::command(cmd::OpenGroupBase + k, text));
        }
    }
    return items;
}

std::vector<MenuItem> CGroups::addToGroupItems() const {
    std::vector<MenuItem> items;
    const std::vector<std::string> names = list().menuNames();
    for (int k = 0; k < static_cast<int>(names.size()); ++k)
        items.push_back(MenuItem::command(
            cmd::AddToGroupBase + k,
            caption(std::to_string(k + 1) + ". " + names[static_cast<std::size_t>(k)])));
    // A greyed item: no command carries id 0.
    if (items.empty()) items.push_back(MenuItem::command(0, str(ids::EmptyMenuItem)));
    splitMenuIntoColumns(items, 0, MenuColumnMetrics::fromScreen(platform_.screen));
    return items;
}

std::vector<MenuItem> CGroups::memberMenu(int k) {
    const std::string file = list().fileOfPosition(k);
    // An unknown position gives an empty menu and leaves memberItems_ untouched; otherwise the
    // file name, minus its last four characters, is the name passed on.
    if (file.empty()) return {};
    memberItems_.clear();
    return membersOf(k, file.substr(0, file.size() - 4));
}

}  // namespace velvane
