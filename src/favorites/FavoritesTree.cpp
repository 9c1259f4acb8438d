/*
 * Keeps a tree of the favorites folder for the side panel and carries out its edits on disk:
 * moving, copying, renaming, deleting, creating folders and the context-menu commands. Nodes live
 * in nodes_ and are referred to by index. An index is never reused, and a removed node stays as a
 * flagged entry that node() hides. A folder's children are read from disk only when first needed
 * (loadChildren) and dropped again by unload, which flags them removed so their ids go stale.
 * Edits that change a folder's entries write its order to the MenuOrderStore and call markChanged;
 * the reloaded callback tells the view.
 */
#include "favorites/FavoritesTree.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "favorites/CFavorites.h"
#include "favorites/EntryPlacement.h"
#include "favorites/FavoriteFileName.h"
#include "favorites/FolderContents.h"
#include "favorites/InternetShortcut.h"
#include "favorites/ShortcutResolver.h"
#include "platform/PlatformServices.h"
#include "ui/CommandIds.h"
#include "ui/CommandInfo.h"
#include "ui/MenuTranslator.h"

namespace velvane {
namespace fs = std::filesystem;

namespace {

// Only the first "%1" and the first "%2" are replaced, e.g. "Cannot move %1 to %2" with "News" and
// "Work" gives "Cannot move News to Work".
std::string fillIn(std::string pattern, const std::string& first, const std::string& second = {}) {
    for (const auto& [mark, text] : {std::pair{"%1", first}, std::pair{"%2", second}})
        if (const auto at = pattern.find(mark); at != std::string::npos)
            pattern.replace(at, 2, text);
    return pattern;
}

bool exists(const std::string& path) {
    std::error_code error;
    // symlink_status is used, so a dangling link still counts as taken. A status that cannot be
    // read counts as taken as well, since only not_found means free.
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

void translated(std::vector<MenuItem>& menu, std::string_view section) {
    if (currentLanguage().enabled()) MenuTranslator(currentLanguage()).translate(menu, section);
}

MenuItem commandItem(int id) {
    return MenuItem::command(id, std::string(commandCaption(id)));
}

}  // namespace

FavoritesTree::FavoritesTree(CFavorites& favorites, AppSettings& settings)
    : favorites_(favorites), settings_(settings) {
    load();
}

void FavoritesTree::load() {
    nodes_.clear();
    // -1 means there is no context node; ids from before the reload now point into the new node
    // list.
    context_ = -1;
    Node root;
    root.kind = Kind::Folder;
    root.path = favorites_.folder().favorites();
    // The root is the first node added. Its children are read right away; deeper folders are read
    // only on demand.
    add(std::move(root));
    loadChildren(kRoot);
}

int FavoritesTree::add(Node node) {
    // Ids are positions in nodes_ and are never reused. push_back can move nodes_, so references
    // into it do not survive this call.
    nodes_.push_back(std::move(node));
    return static_cast<int>(nodes_.size()) - 1;
}

const FavoritesTree::Node* FavoritesTree::node(int id) const {
    // Removed nodes stay in nodes_ so that other ids keep their meaning; here they read as absent.
    if (id < 0 || id >= static_cast<int>(nodes_.size()) || nodes_[id].removed) return nullptr;
    return &nodes_[id];
}

std::string FavoritesTree::relativeOf(int folder) const {
    return favorites_.folder().relative(nodes_[folder].path).value_or("");
}

void FavoritesTree::loadChildren(int folder) {
    // Each folder is read once, until unload clears loaded. drop and createFolder call this before
    // they change the disk, so a later first read does not list their new entry a second time.
    if (nodes_[folder].loaded) return;
    nodes_[folder].loaded = true;
    const std::string path = nodes_[folder].path;
    const FolderContents contents = FolderContents::list(path, settings_.showHiddenFav != 0);
    const auto relative = favorites_.folder().relative(path);
    const auto placed = placeEntries(
        contents, relative ? favorites_.order().read(*relative) : std::vector<MenuOrderEntry>{});
    std::vector<int> children;
    for (const PlacedEntry& entry : placed) {
        Node child;
        child.parent = folder;
        child.fileName = entry.name;
        if (entry.kind == PlacedEntry::Kind::Folder) {
            child.kind = Kind::Folder;
            child.name = entry.name;
            child.path = path + entry.name + "/";
        } else {
            child.kind = Kind::Item;
            child.name = favoriteDisplayName(entry.name);
            child.path = path + entry.name;
            child.address =
                hasUrlSuffix(entry.name) ? InternetShortcut::read(child.path).url : child.path;
        }
        children.push_back(add(std::move(child)));
    }
    nodes_[folder].children = std::move(children);
}

std::vector<int> FavoritesTree::shownChildren(int folder) {
    if (!node(folder) || nodes_[folder].kind != Kind::Folder) return {};
    loadChildren(folder);
    std::vector<int> shown;
    for (int child : nodes_[folder].children)
        if (!folderOnly_ || nodes_[child].kind == Kind::Folder) shown.push_back(child);
    return shown;
}

bool FavoritesTree::isStartFolder(int id) const {
    const Node* found = node(id);
    if (!found || found->kind != Kind::Folder || settings_.startFolder.empty()) return false;
    std::string start = settings_.startFolder;
    // The setting may lack the trailing "/", e.g. "/f/News" is compared as "/f/News/".
    if (start.back() != '/') start += '/';
    return start == found->path;
}

std::string FavoritesTree::statusText(int id) const {
    const Node* found = node(id);
    if (!found) return "";
    return found->kind == Kind::Item && hasUrlSuffix(found->fileName) ? found->address
                                                                      : found->path;
}

bool FavoritesTree::open(int id, bool newWindow) {
    const Node* found = node(id);
    if (!found || found->kind != Kind::Item) return false;
    return favorites_.openFavoriteText(
        found->path, -1,
        newWindow ? CFavorites::FavoriteWindow::New : CFavorites::FavoriteWindow::AsSettingsSay);
}

bool FavoritesTree::inside(int folder, int ancestor) const {
    // Walks the parent chain up to the root and stops at the first negative parent, which the
    // root's parent must be.
    for (int at = folder; at >= 0; at = nodes_[at].parent)
        if (at == ancestor) return true;
    return false;
}

void FavoritesTree::writeOrder(int folder) {
    const auto relative = favorites_.folder().relative(nodes_[folder].path);
    if (!relative) return;
    std::vector<PlacedEntry> order;
    for (int child : nodes_[folder].children) {
        const Node& entry = nodes_[child];
        order.push_back(
            {entry.kind == Kind::Folder ? PlacedEntry::Kind::Folder : PlacedEntry::Kind::Item,
             entry.fileName, -1});
    }
    // Writes the children's current list as the folder's stored order; folders outside the
    // favorites folder keep none.
    favorites_.order().writeOrder(nodes_[folder].path, *relative, order);
}

void FavoritesTree::unload(int folder) {
    for (int child : nodes_[folder].children) {
        if (nodes_[child].kind == Kind::Folder) unload(child);
        // Every node below folder is flagged removed. The folder itself stays, to be read again
        // with new ids.
        nodes_[child].removed = true;
    }
    nodes_[folder].children.clear();
    nodes_[folder].loaded = false;
}

bool FavoritesTree::drop(int dragged, int target, DropPlace place, DropEffect effect) {
    if (!node(dragged) || !node(target) || dragged == kRoot || dragged == target) return false;
    // Into puts the entry inside target; otherwise it goes next to target, in target's folder.
    const int into = place == DropPlace::Into ? target : nodes_[target].parent;
    if (into < 0 || nodes_[into].kind != Kind::Folder) return false;
    // A folder never goes into itself or below itself.
    if (nodes_[dragged].kind == Kind::Folder && inside(into, dragged)) return false;
    loadChildren(into);
    const int from = nodes_[dragged].parent;

    int moved = dragged;
    if (from != into && !moveFile(dragged, into, effect, moved)) return false;

    // References into nodes_ are taken only after moveFile, which may add a node and so move the
    // vector.
    auto& source = nodes_[from].children;
    // An item copy leaves the original in its folder; only a move or a reorder takes it out.
    if (moved == dragged)
        source.erase(std::remove(source.begin(), source.end(), dragged), source.end());
    auto& children = nodes_[into].children;
    // Into puts the entry first in the folder; After puts it right behind target, e.g. children
    // [3,5,8] with target 5 become [3,5,d,8].
    auto at = children.begin();
    if (place == DropPlace::After) {
        at = std::find(children.begin(), children.end(), target);
        if (at != children.end()) ++at;
    }
    children.insert(at, moved);
    nodes_[moved].parent = into;
    // Within one folder only the order changes and no file is touched, whatever the effect.
    if (from != into) writeOrder(from);
    writeOrder(into);
    favorites_.markChanged(CFavorites::Change::FromSidePanel);
    return true;
}

bool FavoritesTree::moveFile(int dragged, int into, DropEffect effect, int& moved) {
    // This is a copy, not a reference, because add() below can move nodes_.
    const Node entry = nodes_[dragged];
    const std::string targetFolder = nodes_[into].path;
    // The folder target keeps its trailing "/", like every folder path here.
    std::string target = targetFolder + entry.fileName + (entry.kind == Kind::Folder ? "/" : "");
    std::error_code error;
    bool done = false;
    if (exists(target)) {
        // Never over another favourite or folder.
    } else if (entry.kind == Kind::Folder) {
        // A folder is always renamed into place, whatever the effect, and its stored order moves
        // with it to the new key.
        fs::rename(entry.path, target, error);
        done = !error;
        if (done) {
            const auto fromKey = favorites_.folder().relative(entry.path);
            const auto toKey = favorites_.folder().relative(target);
            if (fromKey && toKey) favorites_.order().moveFolder(*fromKey, *toKey);
        }
    } else {
        // Items are copied without overwriting; a move then deletes the original.
        done = fs::copy_file(entry.path, target, fs::copy_options::none, error) && !error;
        if (done && effect == DropEffect::Move) fs::remove(entry.path, error);
    }
    if (!done) {
        PlatformServices& platform = favorites_.platform();
        platform.dialogs.messageBox(
            fillIn(str(ids::FavoriteNotMoved), entry.name,
                   nodes_[into].name.empty() ? targetFolder : nodes_[into].name),
            str(ids::AppTitle), MessageBox::Ok | MessageBox::IconError);
        return false;
    }
    if (effect == DropEffect::Copy && entry.kind == Kind::Item) {
        Node copy = entry;
        copy.path = target;
        // The copy becomes a new node with the same file name and address, and the dragged node
        // stays where it was.
        moved = add(std::move(copy));
        return true;
    }
    // A moved node keeps its id.
    nodes_[dragged].path = target;
    // What a moved folder held is read again from its new place.
    if (entry.kind == Kind::Folder) unload(dragged);
    return true;
}

bool FavoritesTree::rename(int id, const std::string& newName) {
    if (!node(id) || id == kRoot) return false;
    const auto renamed = favorites_.renameEntry(nodes_[id].path, newName);
    if (!renamed) return false;
    Node& entry = nodes_[id];
    entry.path = *renamed;
    if (entry.kind == Kind::Folder) {
        // A folder path ends with "/", e.g. "/f/a/News/" becomes "/f/a/News" and then "News".
        entry.fileName = entry.path.substr(0, entry.path.size() - 1);
        entry.fileName = entry.fileName.substr(entry.fileName.rfind('/') + 1);
        entry.name = entry.fileName;
        // Its children's paths still name the old folder, so they are dropped to be read again.
        unload(id);
    } else {
        entry.fileName = entry.path.substr(entry.path.rfind('/') + 1);
        entry.name = favoriteDisplayName(entry.fileName);
        // A ".url" item keeps its address; any other item's address is its path, which has just
        // changed.
        if (!hasUrlSuffix(entry.fileName)) entry.address = entry.path;
    }
    // The entry keeps its place rather than falling to the sorted rest.
    writeOrder(entry.parent);
    favorites_.markChanged(CFavorites::Change::FromSidePanel);
    return true;
}

bool FavoritesTree::remove(int id) {
    if (!node(id) || id == kRoot) return false;
    // The file or folder is deleted first; the tree changes only when deleteEntry succeeds.
    if (!favorites_.deleteEntry(nodes_[id].path)) return false;
    auto& siblings = nodes_[nodes_[id].parent].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    if (nodes_[id].kind == Kind::Folder) unload(id);
    nodes_[id].removed = true;
    // The context menu's node must not outlive the node itself.
    if (context_ == id) context_ = -1;
    favorites_.markChanged(CFavorites::Change::FromSidePanel);
    return true;
}

std::optional<int> FavoritesTree::createFolder(int parent, const std::string& name) {
    if (!node(parent) || nodes_[parent].kind != Kind::Folder) return std::nullopt;
    const std::string safe = safeFavoriteName(name);
    PlatformServices& platform = favorites_.platform();
    // A name that is empty once made safe is refused with a message instead of being created.
    if (safe.empty()) {
        messageBox(platform.dialogs, ids::FavoriteNeedsName, MessageBox::Ok);
        return std::nullopt;
    }
    loadChildren(parent);
    const std::string path = nodes_[parent].path + safe + "/";
    std::error_code error;
    // An existing entry of that name is refused, whether it is a file or a folder.
    if (exists(path) || !fs::create_directory(path, error) || error) {
        platform.dialogs.messageBox(fillIn(str(ids::FolderNotCreated), safe), str(ids::AppTitle),
                                    MessageBox::Ok | MessageBox::IconError);
        return std::nullopt;
    }
    Node folder;
    folder.kind = Kind::Folder;
    folder.parent = parent;
    folder.name = safe;
    folder.fileName = safe;
    folder.path = path;
    // A new folder is empty, so there is nothing to read.
    folder.loaded = true;
    const int id = add(std::move(folder));
    // The folder is added at the end of the parent's list, and the order is written so it stays
    // there.
    nodes_[parent].children.push_back(id);
    writeOrder(parent);
    favorites_.markChanged(CFavorites::Change::FromSidePanel);
    return id;
}

std::optional<int> FavoritesTree::folderAt(const std::string& folderPath) {
    std::string wanted = folderPath;
    if (wanted.empty() || wanted.back() != '/') wanted += '/';
    const auto relative = favorites_.folder().relative(wanted);
    // Paths outside the favorites folder, or whose relative part contains "../" or starts with
    // "/", have no node. E.g. favorites "/f/" and "/f/a/b" give "a/b/", which is walked as "a"
    // then "b"; "/f" itself gives "" and so the root.
    if (!relative || relative->find("../") != std::string::npos || relative->rfind("/", 0) == 0)
        return std::nullopt;
    int at = kRoot;
    std::size_t start = 0;
    while (start < relative->size()) {
        const std::size_t slash = relative->find('/', start);
        const std::string name = relative->substr(start, slash - start);
        start = slash + 1;
        // Each step reads only the folder it searches, so a deep path loads just the folders along
        // it.
        loadChildren(at);
        const auto& children = nodes_[at].children;
        const auto found = std::find_if(children.begin(), children.end(), [&](int child) {
            return nodes_[child].kind == Kind::Folder && nodes_[child].fileName == name;
        });
        if (found == children.end()) return std::nullopt;
        at = *found;
    }
    return at;
}

bool FavoritesTree::moveToFolder(int id, const std::string& folderPath) {
    const auto folder = folderAt(folderPath);
    if (!folder) {
        messageBox(favorites_.platform().dialogs, ids::FolderOutsideFavorites,
                   MessageBox::Ok | MessageBox::IconWarning);
        return false;
    }
    // If the entry is already in that folder there is nothing to do, and the result is false.
    if (node(id) && nodes_[id].parent == *folder) return false;
    return drop(id, *folder, DropPlace::Into, DropEffect::Move);
}

// ---- menus

std::vector<MenuItem> FavoritesTree::contextMenu(int id) {
    const Node* found = node(id);
    // Set even for an absent node, so later commands act on this node or on none.
    context_ = found ? id : -1;
    favorites_.setContextFavorite(contextFavorite());
    if (!found) return {};
    if (found->kind == Kind::Item) {
        // The group list comes from the hook; without one the submenu is empty.
        std::vector<MenuItem> groups =
            hooks.groupItems ? hooks.groupItems() : std::vector<MenuItem>{};
        std::vector<MenuItem> menu{
            MenuItem::submenu(str(ids::FavoriteAddToGroup), std::move(groups)),
            commandItem(cmd::AddToStartupFolder),
            MenuItem::separator(),
            commandItem(cmd::OpenFavoriteInNewWindow),
            MenuItem::separator(),
            commandItem(cmd::FavoriteUrlAlias),
            commandItem(cmd::FavoriteQuickKey),
            MenuItem::separator(),
            commandItem(cmd::CopyFavoriteUrl),
            commandItem(cmd::DeleteFavorite),
            commandItem(cmd::RenameFavorite),
            MenuItem::separator(),
            commandItem(cmd::FavoriteProperty)};
        // Captions are translated only when a language is enabled; item and folder menus use
        // different sections.
        translated(menu, "MenuFavUrl");
        return menu;
    }
    MenuItem startFolder = commandItem(cmd::SetStartupFolder);
    // The same command unsets the start folder when this folder already is it; toggleStartFolder
    // handles both cases.
    if (isStartFolder(id)) startFolder.caption = str(ids::UnsetStartupFolder);
    std::vector<MenuItem> menu{commandItem(cmd::OpenAllLinks), startFolder,
                               commandItem(cmd::FindInFolder), MenuItem::separator(),
                               commandItem(cmd::ResetFolderOrder)};
    // The root cannot be renamed.
    if (id != kRoot) menu.push_back(commandItem(cmd::RenameFavorite));
    menu.push_back(MenuItem::separator());
    menu.push_back(commandItem(cmd::FolderOnly));
    translated(menu, "MenuFavFolder");
    return menu;
}

std::optional<std::pair<std::string, std::string>> FavoritesTree::contextFavorite() const {
    const Node* found = node(context_);
    if (!found || found->kind != Kind::Item) return std::nullopt;
    // A shortcut's address is its target.
    return std::pair{found->name, hasUrlSuffix(found->fileName)
                                      ? found->address
                                      : CFavorites::addressOf(found->path)};
}

bool FavoritesTree::isEnabled(int command) const {
    const Node* found = node(context_);
    // FolderOnly works without a context node; all other commands need one.
    if (command == cmd::FolderOnly) return true;
    if (!found) return false;
    switch (command) {
        case cmd::AddToStartupFolder:
            // Off when no start folder is set, or when the item already sits in it.
            return !settings_.startFolder.empty() && !isStartFolder(found->parent);
        case cmd::FavoriteUrlAlias:
        case cmd::FavoriteQuickKey:
            // Alias and quick key are enabled only when the runCommand hook is set.
            return static_cast<bool>(hooks.runCommand);
        default:
            return true;
    }
}

bool FavoritesTree::isChecked(int command) const {
    return command == cmd::FolderOnly && folderOnly_;
}

void FavoritesTree::run(int command) {
    if (command == cmd::FolderOnly) {
        // This only changes what shownChildren lists; nothing is read again from disk.
        folderOnly_ = !folderOnly_;
        if (reloaded) reloaded();
        return;
    }
    const Node* found = node(context_);
    if (!found) return;
    const int id = context_;
    // Group commands form a range, and the offset from AddToGroupBase is the group index passed to
    // the hook, e.g. AddToGroupBase + 2 gives group 2.
    if (command >= cmd::AddToGroupBase && command < cmd::AddToGroupBase + cmd::AddToGroupCount) {
        if (const auto favorite = contextFavorite(); favorite && hooks.addToGroup)
            hooks.addToGroup(command - cmd::AddToGroupBase, favorite->first, favorite->second);
        return;
    }
    PlatformServices& platform = favorites_.platform();
    switch (command) {
        case cmd::AddToStartupFolder:
            addToStartupFolder(id);
            break;
        case cmd::OpenFavoriteInNewWindow:
            open(id, true);
            break;
        case cmd::FavoriteUrlAlias:
        case cmd::FavoriteQuickKey:
            if (hooks.runCommand) hooks.runCommand(command);
            break;
        case cmd::CopyFavoriteUrl:
            if (const auto favorite = contextFavorite())
                platform.clipboard.setText(favorite->second);
            break;
        case cmd::DeleteFavorite:
            remove(id);
            break;
        case cmd::RenameFavorite:
            askRename(id);
            break;
        case cmd::FavoriteProperty:
            editProperty(id);
            break;
        case cmd::OpenAllLinks:
            favorites_.openFolderPages(found->path);
            break;
        case cmd::SetStartupFolder:
            toggleStartFolder(id);
            break;
        case cmd::FindInFolder:
            platform.shell.openWithDefault(found->path);
            break;
        case cmd::ResetFolderOrder:
            resetOrder(id);
            break;
        default:
            break;
    }
}

void FavoritesTree::askRename(int id) {
    const auto wanted =
        favorites_.platform().dialogs.input(std::string(commandCaption(cmd::RenameFavorite)),
                                            str(ids::FavoriteNewName), nodes_[id].name);
    // The view is told only after a successful rename; a cancelled input does nothing.
    if (wanted && rename(id, *wanted) && reloaded) reloaded();
}

void FavoritesTree::addToStartupFolder(int id) {
    // Nothing to do when no start folder is set or the item is already in it.
    if (settings_.startFolder.empty() || isStartFolder(nodes_[id].parent)) return;
    std::string start = settings_.startFolder;
    if (start.back() != '/') start += '/';
    const std::string target = start + nodes_[id].fileName;
    std::error_code error;
    // A name already taken in the start folder is skipped without a message.
    if (exists(target)) return;
    fs::copy_file(nodes_[id].path, target, fs::copy_options::none, error);
    if (error) {
        favorites_.platform().dialogs.messageBox(fillIn(str(ids::FavoriteNotWritten), target),
                                                 str(ids::AppTitle),
                                                 MessageBox::Ok | MessageBox::IconError);
        return;
    }
    // Reported as Changed; no node is added for the copy, even when the start folder is loaded in
    // this tree.
    favorites_.markChanged(CFavorites::Change::Changed);
}

void FavoritesTree::toggleStartFolder(int id) {
    // Clears the setting when this folder is the start folder; otherwise stores this folder's
    // path.
    settings_.startFolder = isStartFolder(id) ? std::string() : nodes_[id].path;
    if (reloaded) reloaded();
}

void FavoritesTree::resetOrder(int id) {
    const auto relative = favorites_.folder().relative(nodes_[id].path);
    if (relative) favorites_.order().resetFolder(*relative);
    favorites_.markChanged(CFavorites::Change::FromSidePanel);
    // The root is rebuilt with load(), which also drops the context node. Other folders are
    // unloaded, to be read again in default order.
    if (id == kRoot) {
        load();
    } else {
        unload(id);
    }
    if (reloaded) reloaded();
}

void FavoritesTree::editProperty(int id) {
    Node& entry = nodes_[id];
    if (entry.kind != Kind::Item) return;
    // editProperties returns the file's path after the dialog, which may differ from the old one.
    const std::string path = favorites_.editProperties(entry.path);
    const std::string address =
        hasUrlSuffix(path) ? InternetShortcut::read(path).url : entry.address;
    // Nothing changed on disk, so the node and the order stay as they are.
    if (path == entry.path && address == entry.address) return;
    entry.path = path;
    entry.fileName = path.substr(path.rfind('/') + 1);
    entry.name = favoriteDisplayName(entry.fileName);
    entry.address = address;
    // The order is written so that a renamed file keeps its place.
    writeOrder(entry.parent);
    favorites_.markChanged(CFavorites::Change::FromSidePanel);
    if (reloaded) reloaded();
}

}  // namespace velvane
