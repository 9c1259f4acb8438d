/*
 * Copies a bookmark tree into a favorites folder as sub-folders and ".url" files, and reads a
 * favorites folder back into such a tree. Both walks recurse folder by folder and use placeEntries
 * with the MenuOrderStore to get the order the menus show. Import appends what it creates to that
 * order and writes it back, while export follows it. One ImportResult is shared through the whole
 * import recursion and counts what happened.
 */
#include "favorites/FavoritesTransfer.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "favorites/EntryPlacement.h"
#include "favorites/FavoriteFileName.h"
#include "favorites/FolderContents.h"
#include "favorites/InternetShortcut.h"
#include "favorites/MenuOrderStore.h"
#include "favorites/ShortcutResolver.h"

namespace velvane {
namespace fs = std::filesystem;

namespace {

// An address that would break the shortcut file's line or that names no page here.
bool usableAddress(const std::string& url) {
    // The rfind at position 0 only tests whether url starts with "place:".
    if (url.empty()) return false;
    for (char c : url)
        if (c == '\0' || c == '\r' || c == '\n') return false;
    // Internal addresses of other programs (saved searches and the like) open nothing.
    return url.rfind("place:", 0) != 0;
}

void importFolder(const BookmarkNode& source, const std::string& folder,
                  const std::string& relative, MenuOrderStore& order, bool showHidden,
                  FavoritesTransfer::ImportResult& result) {
    // What the folder shows now stays first.
    std::vector<PlacedEntry> placed =
        placeEntries(FolderContents::list(folder, showHidden), order.read(relative));
    // Set only when something was added, so a folder that only received joined sub-folders keeps
    // its stored order untouched.
    bool changed = false;
    for (const BookmarkNode& child : source.children) {
        std::string name = safeFavoriteName(child.title);
        if (child.kind == BookmarkNode::Kind::Folder) {
            if (name.empty()) name = "Folder";
            const std::string path = folder + name;
            std::error_code error;
            // A directory already of this name is joined as it is. A file of that name, or a
            // failed check, leads to a fresh name from unusedFavoritePath instead.
            if (!fs::is_directory(path, error)) {
                const std::string fresh = unusedFavoritePath(folder, name, "");
                if (!fs::create_directory(fresh, error) || error) {
                    result.failed = true;
                    // On failure the child's whole subtree is skipped.
                    continue;
                }
                name = fs::path(fresh).filename().string();
                // Appended after the existing entries, so imported ones follow what the folder
                // already showed.
                placed.push_back({PlacedEntry::Kind::Folder, name, -1});
                changed = true;
            }
            // Joined folders are counted as well as created ones.
            ++result.folders;
            importFolder(child, folder + name + "/", relative + name + "/", order, showHidden,
                         result);
            continue;
        }
        if (!usableAddress(child.url)) {
            ++result.skipped;
            continue;
        }
        // The name falls back to the address made safe, then to "Link"; unusedFavoritePath keeps
        // an existing file from being overwritten.
        if (name.empty()) name = safeFavoriteName(child.url);
        if (name.empty()) name = "Link";
        const std::string path = unusedFavoritePath(folder, name, ".url");
        if (!InternetShortcut{child.url}.write(path)) {
            result.failed = true;
            continue;
        }
        placed.push_back({PlacedEntry::Kind::Item, fs::path(path).filename().string(), -1});
        changed = true;
        ++result.links;
    }
    if (changed) order.writeOrder(folder, relative, placed);
}

void exportFolder(const std::string& folder, const std::string& relative,
                  const MenuOrderStore& order, bool showHidden, BookmarkNode& into,
                  std::set<std::string>& visited, int depth) {
    std::error_code error;
    // A linked folder met twice (a loop) is written once.
    if (!visited.insert(fs::canonical(folder, error).string()).second || error) return;
    const FolderContents contents = FolderContents::list(folder, showHidden);
    for (const PlacedEntry& entry : placeEntries(contents, order.read(relative))) {
        if (entry.kind == PlacedEntry::Kind::Folder) {
            // Folders at the depth limit are dropped entirely, not written empty; the top folder
            // is depth 0.
            if (depth >= BookmarkFile::kDeepestFolder) continue;
            BookmarkNode child{BookmarkNode::Kind::Folder, entry.name, "", {}};
            exportFolder(folder + entry.name + "/", relative + entry.name + "/", order, showHidden,
                         child, visited, depth + 1);
            into.children.push_back(std::move(child));
            continue;
        }
        const std::string path = folder + entry.name;
        std::string url;
        if (hasUrlSuffix(entry.name)) {
            url = InternetShortcut::read(path).url;
        } else if (const auto target = ShortcutResolver::resolve(path)) {
            url = target->target.front() == '/' ? "file://" + target->target : target->target;
        }
        // Entries with no address, such as an unreadable ".url" file or a shortcut that does not
        // resolve, are left out.
        if (url.empty()) continue;
        into.children.push_back(
            {BookmarkNode::Kind::Link, favoriteDisplayName(entry.name), url, {}});
    }
}

}  // namespace

FavoritesTransfer::ImportResult FavoritesTransfer::importTree(const BookmarkNode& root,
                                                              const std::string& folder,
                                                              const std::string& relativeFolder,
                                                              MenuOrderStore& order,
                                                              bool showHidden) {
    ImportResult result;
    importFolder(root, folder, relativeFolder, order, showHidden, result);
    return result;
}

BookmarkNode FavoritesTransfer::exportTree(const std::string& folder,
                                           const std::string& relativeFolder,
                                           const MenuOrderStore& order, bool showHidden) {
    // Each export starts with an empty visited set, so loops are only cut within one call.
    BookmarkNode root{BookmarkNode::Kind::Folder, "Favorites", "", {}};
    std::set<std::string> visited;
    exportFolder(folder, relativeFolder, order, showHidden, root, visited, 0);
    return root;
}

}  // namespace velvane
