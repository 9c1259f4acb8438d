#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/MenuItem.h"

namespace velvane {

class CFavorites;
struct AppSettings;

// The favorites folder as a tree, for the side panel and the organize window: folders load their
// children when first opened, in the menus' order; items open as favourites open; dragging
// reorders or moves entries and writes the folders' menu-order values from the tree. Nodes are
// named by ids that stay valid until the next load().
class FavoritesTree {
  public:
    enum class Kind { Folder, Item };
    struct Node {
        Kind kind = Kind::Folder;
        int parent = -1;
        std::string name;      // shown: a folder's name, an item's name without its suffix
        std::string fileName;  // the folder's or the file's name
        std::string path;      // full path; a folder's ends with "/"
        // An item's address: a ".url" file's URL, or the shortcut's own path.
        std::string address;
        bool loaded = false;
        bool removed = false;
        std::vector<int> children;
    };
    // Where a dragged entry lands: first in a folder, or after an entry.
    enum class DropPlace { Into, After };
    // A drop that moves a favourite file copies it when Ctrl is held.
    enum class DropEffect { Move, Copy };

    struct Hooks {
        // The groups' "Add To Group" items (ids AddToGroupBase + k) and adding to group k.
        std::function<std::vector<MenuItem>()> groupItems;
        std::function<void(int k, const std::string& name, const std::string& url)> addToGroup;
        // Commands of other features that act on the context favourite (URL alias, quick key).
        std::function<void(int id)> runCommand;
    };

    static constexpr int kRoot = 0;

    FavoritesTree(CFavorites& favorites, AppSettings& settings);

    Hooks hooks;
    // Called after the tree changed from inside (a reload, a folder emptied for reloading).
    std::function<void()> reloaded;

    // Reads the favorites folder's top level again; every other folder loads when opened.
    void load();
    const Node* node(int id) const;
    // A folder's children, loaded on the first call; with "Folder Only" the items are left out.
    std::vector<int> shownChildren(int folder);
    bool folderOnly() const { return folderOnly_; }
    void setFolderOnly(bool on) { folderOnly_ = on; }
    bool isStartFolder(int id) const;
    // What the status bar shows for a selected entry: a ".url" file's address, else its path.
    std::string statusText(int id) const;

    // Opens an item as a favourite opens (newWindow: always in a new page window).
    bool open(int id, bool newWindow);
    bool drop(int dragged, int target, DropPlace place, DropEffect effect);
    bool rename(int id, const std::string& newName);
    // Deletes an item at once; a folder after asking, with everything in it.
    bool remove(int id);
    std::optional<int> createFolder(int parent, const std::string& name);
    // "Move to Folder": into a folder named by its path, which must lie in the favorites folder.
    bool moveToFolder(int id, const std::string& folderPath);
    // The node of a folder path inside the favorites folder, loading the folders on the way.
    std::optional<int> folderAt(const std::string& folderPath);

    // ---- the menus of a node (MenuFavUrl, MenuFavFolder), acting on the context node
    std::vector<MenuItem> contextMenu(int id);
    int contextNode() const { return context_; }
    bool isEnabled(int command) const;
    bool isChecked(int command) const;
    void run(int command);
    // The context item's name and address (for the commands of other features).
    std::optional<std::pair<std::string, std::string>> contextFavorite() const;

  private:
    int add(Node node);
    void loadChildren(int folder);
    // The folder's node order as the menu-order value's entries, written for that folder.
    void writeOrder(int folder);
    std::string relativeOf(int folder) const;
    bool inside(int folder, int ancestor) const;
    void unload(int folder);
    bool moveFile(int dragged, int target, DropEffect effect, int& moved);
    void addToStartupFolder(int id);
    void toggleStartFolder(int id);
    void resetOrder(int id);
    void editProperty(int id);
    void askRename(int id);

    CFavorites& favorites_;
    AppSettings& settings_;
    std::vector<Node> nodes_;
    bool folderOnly_ = false;
    int context_ = -1;
};

}  // namespace velvane
