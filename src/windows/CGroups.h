#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/MenuItem.h"
#include "windows/GroupList.h"
#include "windows/GroupMember.h"

namespace velvane {

class CChildFrame;
class CommandTable;
class DynamicMenus;
class CWindowManager;
class SaveAsGroupModel;
class SetGroupsModel;
class UrlInGroupModel;
struct AppPaths;
struct AppSettings;
struct PlatformServices;

// Groups of pages kept as group files: opening a group, adding pages to groups, saving the open
// pages as a group, the Set Groups dialog, and the Groups and "Add To Group" menus with the ids
// they carry.
class CGroups {
  public:
    // A page as a group member's name and address.
    struct NamedPage {
        std::string name;
        std::string url;
    };

    struct Hooks {
        // True when the address went to a program outside (no page is opened for it).
        std::function<bool(const std::string& url)> externalHandOff;
        // A member item opens as a favourite item opens (its flags, FavInNewWindow, Ctrl). When
        // empty a member opens as the open-page operation opens an address, with its flags.
        std::function<void(const std::string& url, int flags)> openAsFavorite;
    };
    // Hooks of features not built yet, each named with its feature; an empty one is skipped.
    struct PendingHooks {
        // Drag and gesture link menu: the link's text and address while a command comes from
        // that menu (context flag 2).
        std::function<std::optional<NamedPage>()> linkOfMenu;
    };
    // The dialogs; each answers true on OK. Without a view nothing is shown.
    struct DialogHooks {
        std::function<bool(UrlInGroupModel&)> urlInGroup;
        std::function<bool(SaveAsGroupModel&)> saveAsGroup;
        std::function<bool(SetGroupsModel&)> setGroups;
    };

    CGroups(PlatformServices& platform, const AppPaths& paths, AppSettings& settings,
            CWindowManager& windows);

    Hooks hooks;
    PendingHooks pending;
    DialogHooks dialogs;

    void registerCommands(CommandTable& commands);
    // The Groups menu and the "Add To Group" submenus, filled each time they open.
    void registerMenus(DynamicMenus& menus);
    GroupList list() const;

    // Opens the members of a group file (full path) that open with the group, in member order
    // at the end of the tab row. Programs (".exe") are started, hand-offs go outside. Answers
    // how many page windows it opened.
    int openGroupFile(const std::string& path);
    // A group from the menu (position k): first closes the unlocked pages when the user wants.
    void openGroupAt(int k);
    // Adds a page to the group at position k through the URL in Group dialog. Without a page
    // given, the page comes from where the command was issued (link menu, tab menu or the
    // active page).
    void addToGroupAt(int k, std::optional<NamedPage> page = std::nullopt);
    void saveWindowsAsGroup();
    void setGroups();

    // ---- menus
    // The items after the Groups menu's fixed ones; also records the member items' ids.
    std::vector<MenuItem> groupsMenuItems();
    // The items of an "Add To Group" submenu ("Empty", greyed, without groups).
    std::vector<MenuItem> addToGroupItems() const;
    // The member submenu of one group (right click on a group item), counting its members from 0.
    std::vector<MenuItem> memberMenu(int k);
    // A member item chosen: opened as a favourite item is opened.
    void openMemberItem(int m);
    // A member item's address, for the status bar while it is selected.
    std::string memberAddress(int m) const;

  private:
    // The one place where a group's pages are opened.
    int openPages(const std::vector<GroupMember>& pages);
    std::optional<NamedPage> pageOfCommand() const;
    std::vector<MenuItem> membersOf(int k, const std::string& name);
    // A group or member name as a menu caption: cut to MenuSize, "&" shown as it is.
    std::string caption(const std::string& text) const;

    PlatformServices& platform_;
    const AppPaths& paths_;
    AppSettings& settings_;
    CWindowManager& windows_;
    // The member items of the menu built last, by their counter m.
    std::vector<GroupMember> memberItems_;
};

}  // namespace velvane
