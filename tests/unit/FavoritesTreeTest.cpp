// The favorites tree of the side panel and the organize window, on the fake platform.
#include <filesystem>

#include "WindowManagerFixture.h"
#include "favorites/CFavorites.h"
#include "favorites/FavoritesTree.h"
#include "favorites/InternetShortcut.h"
#include "platform/Dialogs.h"
#include "ui/CommandIds.h"
#include "windows/CGroups.h"
#include "windows/GroupFile.h"
#include "windows/UrlInGroupModel.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using Tree = FavoritesTree;

// The fixture builds an empty favourites folder under the temporary folder, plus the groups
// folder. It points the settings at that favourites folder with the default path turned off, so
// every tree the tests build reads base_. The trailing "/" on base_ lets the helpers join relative
// paths by plain string concatenation.
class FavoritesTreeTest : public WindowManagerFixture {
  protected:
    FavoritesTreeTest() {
        base_ = folder_.path() + "/fav/";
        fs::create_directories(base_);
        fs::create_directories(paths_.groupsFolder);
        settings_.useDefaultFavPath = 0;
        settings_.favPath = base_;
    }

    // Writes a shortcut file holding url(name). It also gives that address a page title equal to
    // name in the fake engines, which is why an opened favourite shows up in order() under its own
    // name.
    void favorite(const std::string& relative, const std::string& name) {
        fake_.engines.setPageTitle(url(name), name);
        InternetShortcut{url(name), -1}.write(base_ + relative);
    }
    // Each call asks the frame for a new tree. Calling it again after a change checks what reached
    // the disk, not what the first tree keeps in memory.
    std::unique_ptr<FavoritesTree> tree() { return frame().favoritesTree(); }
    // The shown names of a folder's children, folders with a trailing "/".
    Names names(Tree& tree, int folder) {
        Names out;
        // Only shown children count, so folder-only mode and files that are not favourites change
        // what this returns.
        for (int id : tree.shownChildren(folder)) {
            const auto* node = tree.node(id);
            out.push_back(node->name + (node->kind == Tree::Kind::Folder ? "/" : ""));
        }
        return out;
    }
    // Returns the first shown child with exactly this name. On a miss it records a non-fatal
    // failure and returns -1, so the test goes on and reports its later expectations too.
    int find(Tree& tree, int folder, const std::string& name) {
        for (int id : tree.shownChildren(folder))
            if (tree.node(id)->name == name) return id;
        ADD_FAILURE() << "no " << name;
        return -1;
    }
    bool present(const std::string& relative) { return fs::exists(base_ + relative); }

    std::string base_;
};

// Folders come before items, and the ".url" extension is dropped from item names. The "notes.txt"
// file is not a favourite and is never listed. The empty "Deep" folder is still shown.
TEST_F(FavoritesTreeTest, ShowsFoldersThenItemsAndLoadsFoldersWhenOpened) {
    favorite("b.url", "b");
    favorite("A.url", "a");
    fs::create_directories(base_ + "News/Deep");
    favorite("News/n.url", "n");
    IniTestFolder::put(base_ + "notes.txt", "x");
    auto panel = tree();
    EXPECT_EQ(names(*panel, Tree::kRoot), (Names{"News/", "A", "b"}));
    const int news = find(*panel, Tree::kRoot, "News");
    // A folder's children are not read when the tree is built. Asking for its shown children on
    // the next line is what loads them.
    EXPECT_FALSE(panel->node(news)->loaded);
    EXPECT_EQ(names(*panel, news), (Names{"Deep/", "n"}));
    EXPECT_EQ(panel->statusText(find(*panel, news, "n")), url("n"));
    // Folder-only mode hides every item and keeps only the folders.
    panel->setFolderOnly(true);
    EXPECT_EQ(names(*panel, Tree::kRoot), (Names{"News/"}));
}

// Dropping c after F and then b after c gives the order F, c, b, a, which differs from the name
// order. That proves the stored order is followed.
TEST_F(FavoritesTreeTest, DraggingWritesTheOrderTheMenusFollow) {
    for (const char* name : {"a", "b", "c"}) favorite(std::string(name) + ".url", name);
    fs::create_directory(base_ + "F");
    auto panel = tree();
    const int c = find(*panel, Tree::kRoot, "c");
    const int b = find(*panel, Tree::kRoot, "b");
    const int folder = find(*panel, Tree::kRoot, "F");
    // DropPlace::After on a folder puts the item next to the folder as a sibling, not inside it.
    ASSERT_TRUE(panel->drop(c, folder, Tree::DropPlace::After, Tree::DropEffect::Move));
    ASSERT_TRUE(panel->drop(b, c, Tree::DropPlace::After, Tree::DropEffect::Move));
    EXPECT_EQ(names(*panel, Tree::kRoot), (Names{"F/", "c", "b", "a"}));
    // A fresh tree and the menus read the stored order.
    EXPECT_EQ(names(*tree(), Tree::kRoot), (Names{"F/", "c", "b", "a"}));
    frame().favorites().rebuild();
    Names menu;
    // Separators are skipped, so the list holds the two fixed commands and then the stored order.
    for (const MenuItem& item : frame().favorites().menus().topItems())
        if (item.kind != MenuItem::Kind::Separator) menu.push_back(item.caption);
    EXPECT_EQ(menu, (Names{"Add URL Here...", "Open All URL", "F", "c", "b", "a"}));
}

// A move into F takes a.url out of the root. A copy placed after x leaves b.url in the root and
// adds F/b.url, giving the order a, x, b inside F.
TEST_F(FavoritesTreeTest, DroppingIntoAnotherFolderMovesOrCopiesTheFile) {
    for (const char* name : {"a", "b"}) favorite(std::string(name) + ".url", name);
    fs::create_directories(base_ + "F");
    favorite("F/x.url", "x");
    auto panel = tree();
    const int folder = find(*panel, Tree::kRoot, "F");
    ASSERT_TRUE(panel->drop(find(*panel, Tree::kRoot, "a"), folder, Tree::DropPlace::Into,
                            Tree::DropEffect::Move));
    ASSERT_TRUE(panel->drop(find(*panel, Tree::kRoot, "b"), find(*panel, folder, "x"),
                            Tree::DropPlace::After, Tree::DropEffect::Copy));
    EXPECT_EQ(names(*panel, folder), (Names{"a", "x", "b"}));
    EXPECT_EQ(names(*panel, Tree::kRoot), (Names{"F/", "b"}));
    EXPECT_FALSE(present("a.url"));
    EXPECT_EQ(InternetShortcut::read(base_ + "F/a.url").url, url("a"));
    EXPECT_TRUE(present("b.url"));
    EXPECT_TRUE(present("F/b.url"));
    // A fresh tree shows the same order inside F, so the order reached the disk.
    EXPECT_EQ(names(*tree(), find(*tree(), Tree::kRoot, "F")), (Names{"a", "x", "b"}));
}

// Each refused drop returns false and leaves the files and the shown order as they were.
TEST_F(FavoritesTreeTest, RefusedDropsChangeNothing) {
    fs::create_directories(base_ + "Outer/Inner");
    favorite("Outer/same.url", "inner");
    favorite("same.url", "outer");
    auto panel = tree();
    const int outer = find(*panel, Tree::kRoot, "Outer");
    const int inner = find(*panel, outer, "Inner");
    // Into itself or below itself.
    EXPECT_FALSE(panel->drop(outer, inner, Tree::DropPlace::Into, Tree::DropEffect::Move));
    EXPECT_FALSE(panel->drop(outer, outer, Tree::DropPlace::Into, Tree::DropEffect::Move));
    // Over a favourite of the same name: said, and both files stay.
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "could not be moved");
    EXPECT_FALSE(panel->drop(find(*panel, Tree::kRoot, "same"), outer, Tree::DropPlace::Into,
                             Tree::DropEffect::Move));
    EXPECT_EQ(InternetShortcut::read(base_ + "same.url").url, url("outer"));
    EXPECT_EQ(InternetShortcut::read(base_ + "Outer/same.url").url, url("inner"));
    EXPECT_EQ(names(*panel, Tree::kRoot), (Names{"Outer/", "same"}));
    EXPECT_EQ(names(*panel, outer), (Names{"Inner/", "same"}));
}

// y is first moved to the top of A, and then A is moved into B. A fresh tree still shows y before
// x, so a folder's stored order moves with the folder.
TEST_F(FavoritesTreeTest, MovingAFolderTakesItsOrderAlong) {
    fs::create_directories(base_ + "A");
    fs::create_directories(base_ + "B");
    favorite("A/x.url", "x");
    favorite("A/y.url", "y");
    auto panel = tree();
    const int a = find(*panel, Tree::kRoot, "A");
    ASSERT_TRUE(
        panel->drop(find(*panel, a, "y"), a, Tree::DropPlace::Into, Tree::DropEffect::Move));
    ASSERT_TRUE(panel->drop(a, find(*panel, Tree::kRoot, "B"), Tree::DropPlace::Into,
                            Tree::DropEffect::Move));
    auto fresh = tree();
    const int moved = find(*fresh, find(*fresh, Tree::kRoot, "B"), "A");
    EXPECT_EQ(names(*fresh, moved), (Names{"y", "x"}));

    // Moving by folder path, as the organize window does.
    ASSERT_TRUE(fresh->moveToFolder(find(*fresh, moved, "x"), base_ + "B/"));
    // x lands in B before the A folder.
    EXPECT_EQ(names(*fresh, find(*fresh, Tree::kRoot, "B")), (Names{"x", "A/"}));
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "favorites folder");
    // The temporary folder lies outside the favourites folder, so the move is refused with a
    // message and y stays in B/A.
    EXPECT_FALSE(fresh->moveToFolder(find(*fresh, moved, "y"), folder_.path() + "/"));
    EXPECT_TRUE(present("B/A/y.url"));
}

// c is first placed between a and b. Every case renames the same node in turn, so each expected
// file name is the one left after that step.
TEST_F(FavoritesTreeTest, RenameKeepsThePlaceAndRefusesUnsafeOrTakenNames) {
    for (const char* name : {"a", "b", "c"}) favorite(std::string(name) + ".url", name);
    auto panel = tree();
    ASSERT_TRUE(panel->drop(find(*panel, Tree::kRoot, "c"), find(*panel, Tree::kRoot, "a"),
                            Tree::DropPlace::After, Tree::DropEffect::Move));
    const int c = find(*panel, Tree::kRoot, "c");
    struct Case {
        const char* wanted;
        bool renamed;
        const char* file;  // what the file is called after
    } cases[] = {
        {"  c  ", false, "c.url"},   // the same name once trimmed
        {"b", false, "c.url"},       // another favourite's
        {"../up", true, "_up.url"},  // stays inside its folder
        {"zed", true, "zed.url"},
    };
    for (const Case& test : cases) {
        // Only the taken-name case shows a message, so the answer is queued only for it.
        if (std::string(test.wanted) == "b")
            fake_.dialogs.answerMessageBox(MessageBox::IdOk, "could not be renamed");
        EXPECT_EQ(panel->rename(c, test.wanted), test.renamed) << test.wanted;
        EXPECT_TRUE(present(test.file)) << test.wanted;
    }
    // After the rename to "zed" the favourite keeps its place between a and b.
    EXPECT_EQ(names(*tree(), Tree::kRoot), (Names{"a", "zed", "b"}));
    // The "../up" case was turned into "_up" inside the favourites folder, and nothing was written
    // one level up.
    EXPECT_FALSE(fs::exists(folder_.path() + "/up.url"));
}

// contextMenu() sets the node the following run() and isEnabled() calls act on. It must therefore
// be called before them.
TEST_F(FavoritesTreeTest, MenuCommandsActOnTheContextNode) {
    favorite("page.url", "page");
    fs::create_directories(base_ + "Start");
    IniTestFolder::put(paths_.groupsFolder + "G.cgp", "[Group]\r\n");
    auto panel = tree();
    const int start = find(*panel, Tree::kRoot, "Start");
    const int page = find(*panel, Tree::kRoot, "page");

    // The folder menu marks the start folder; then the item can be copied there.
    panel->contextMenu(start);
    // Marks "Start" as the startup folder, so the second entry of its menu now offers to unset it.
    panel->run(cmd::SetStartupFolder);
    EXPECT_TRUE(panel->isStartFolder(start));
    EXPECT_EQ(panel->contextMenu(start)[1].caption, "Unset Startup Folder");

    const std::vector<MenuItem> menu = panel->contextMenu(page);
    ASSERT_FALSE(menu.empty());
    // The first entry is the Add To Group submenu, with one child for the single G.cgp group file.
    ASSERT_EQ(menu[0].children.size(), 1u);  // Add To Group: the one group
    EXPECT_TRUE(panel->isEnabled(cmd::AddToStartupFolder));
    // Copies the context favourite into the startup folder.
    panel->run(cmd::AddToStartupFolder);
    EXPECT_TRUE(present("Start/page.url"));
    panel->run(cmd::CopyFavoriteUrl);
    EXPECT_EQ(fake_.clipboard.text(), url("page"));
    // The address features see the context favourite.
    EXPECT_EQ(frame().favorites().contextFavorite(),
              (CFavorites::NamedAddress{"page", url("page")}));
    EXPECT_TRUE(frame().commands().isEnabled(cmd::FavoriteUrlAlias));

    // The group dialog is replaced by one that confirms at once, so running the submenu child
    // writes the favourite into G.cgp.
    frame().groups().dialogs.urlInGroup = [](UrlInGroupModel&) { return true; };
    panel->run(menu[0].children[0].id);
    const auto members = GroupFile(paths_.groupsFolder + "G.cgp").listMembers();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].url, url("page"));

    panel->run(cmd::DeleteFavorite);  // at once, without asking
    EXPECT_FALSE(present("page.url"));
    EXPECT_EQ(names(*panel, Tree::kRoot), (Names{"Start/"}));
}

// With favInNewWindow set to 0, a plain open replaces the "first" page in place, giving the order
// {"page"}. Opening with true adds a second tab.
TEST_F(FavoritesTreeTest, OpensItemsAsFavouritesOpen) {
    favorite("page.url", "page");
    settings_.favInNewWindow = 0;
    openPage("first", true);
    auto panel = tree();
    const int page = find(*panel, Tree::kRoot, "page");
    ASSERT_TRUE(panel->open(page, false));
    run();
    EXPECT_EQ(order(), Names{"page"});
    ASSERT_TRUE(panel->open(page, true));
    run();
    EXPECT_EQ(order(), (Names{"page", "page"}));
}

TEST_F(FavoritesTreeTest, CreatedAndDeletedFolders) {
    auto panel = tree();
    // The ":" in the asked name becomes "_" in the folder created on disk.
    const auto made = panel->createFolder(Tree::kRoot, "Work: new");
    ASSERT_TRUE(made);
    EXPECT_TRUE(fs::is_directory(base_ + "Work_ new"));
    favorite("Work_ new/a.url", "a");
    fake_.dialogs.answerMessageBox(MessageBox::IdNo, "Delete the folder");
    // The user answers No, so the folder and the favourite inside it stay.
    EXPECT_FALSE(panel->remove(*made));
    EXPECT_TRUE(present("Work_ new/a.url"));
    fake_.dialogs.answerMessageBox(MessageBox::IdYes, "Delete the folder");
    EXPECT_TRUE(panel->remove(*made));
    EXPECT_FALSE(present("Work_ new"));
    // Deleting a subfolder never removes the favourites folder itself.
    EXPECT_TRUE(fs::is_directory(base_));
}

// Covers the right-click menus of favourite items and group items, and the commands run through
// the frame.
TEST_F(FavoritesTreeTest, RightClickMenusOfFavouriteAndGroupItems) {
    favorite("page.url", "page");
    IniTestFolder::put(paths_.groupsFolder + "G.cgp",
                       "[Group]\r\nname0=member\r\nurl0=" + url("member") + "\r\n");
    openPage("first", true);
    CFavorites& favorites = frame().favorites();
    // Rebuilds the menus before each lookup, so a renamed favourite gets a fresh id. It returns 0
    // when no top item has that caption.
    const auto itemId = [&](const std::string& caption) {
        favorites.rebuild();
        for (const MenuItem& item : favorites.menus().topItems())
            if (item.caption == caption) return item.id;
        return 0;
    };
    int id = itemId("page");
    const std::vector<MenuItem> menu = frame().itemContextMenu(id);
    // The first of the seven entries is the item's own id, shown in bold as the default action.
    ASSERT_EQ(menu.size(), 7u);
    EXPECT_EQ(menu[0].id, id);  // open, as a click does
    EXPECT_TRUE(menu[0].bold);
    EXPECT_EQ(frame().itemStatusText(id), url("page"));

    // Opening in a new window keeps "first" and adds "page" after it.
    frame().runItemContextCommand(id, cmd::OpenFavoriteInNewWindow);
    run();
    EXPECT_EQ(order(), (Names{"first", "page"}));

    // The rename asks for the new name through an input box. The answer is queued before the
    // command runs.
    fake_.dialogs.answerInput(std::string("renamed"), "New name");
    frame().runItemContextCommand(id, cmd::RenameFavorite);
    EXPECT_TRUE(present("renamed.url"));
    id = itemId("renamed");
    fake_.dialogs.answerMessageBox(MessageBox::IdNo, "Delete the favorite");
    frame().runItemContextCommand(id, cmd::DeleteFavorite);
    EXPECT_TRUE(present("renamed.url"));
    fake_.dialogs.answerMessageBox(MessageBox::IdYes, "Delete the favorite");
    frame().runItemContextCommand(id, cmd::DeleteFavorite);
    EXPECT_FALSE(present("renamed.url"));

    // A group item offers its member menu; a member item shows its address while selected.
    const std::vector<MenuItem> members = frame().itemContextMenu(cmd::OpenGroupBase);
    // The menu of the first group's item has four entries: the add-to-group command first, then
    // the member as the fourth.
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].id, cmd::AddToGroupBase);
    EXPECT_EQ(members[3].caption, "member");
    EXPECT_EQ(frame().itemStatusText(members[3].id), url("member"));
    // A plain command id that is not a menu item has no item menu.
    EXPECT_TRUE(frame().itemContextMenu(cmd::Open).empty());
}

}  // namespace
}  // namespace velvane
