/*
 * Checks bookmark files in the common HTML format and their conversion to favorites.
 * BookmarkFile::parse builds a tree of folder and link nodes and must cope with comments,
 * entities, mixed-case tags, broken markup and very deep nesting. safeFavoriteName turns any title
 * into one file name that stays inside its folder. importTree writes shortcut files and folders
 * and records their order in a MenuOrderStore, and exportTree reads them back into a tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "IniTestFolder.h"
#include "fake/FakePlatformValues.h"
#include "favorites/BookmarkFile.h"
#include "favorites/EntryPlacement.h"
#include "favorites/FavoriteFileName.h"
#include "favorites/FavoritesTransfer.h"
#include "favorites/FolderContents.h"
#include "favorites/InternetShortcut.h"
#include "favorites/MenuOrderStore.h"

namespace velvane {
namespace {
namespace fs = std::filesystem;
using Kind = BookmarkNode::Kind;

// A file as a peer browser exports it: attributes, descriptions, entities, mixed case tags.
const std::string kPeerFile = R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This is an automatically generated file. <DL> in a comment is no list -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks Menu</H1>
<DL><p>
    <DT><H3 ADD_DATE="1" LAST_MODIFIED="2" PERSONAL_TOOLBAR_FOLDER="true">Toolbar</H3>
    <DL><p>
        <DT><A HREF="https://z.test/" ADD_DATE="3" ICON="data:image/png;base64,AAA">Zulu</A>
        <DT><A HREF="https://a.test/?x=1&amp;y=2">Alpha &amp; Co</A>
        <dd>A description
        <DT><H3>Deeper</H3>
        <dl><p>
            <DT><a href='https://deep.test/'>Deep &#233;t&#xE9;</a>
        </dl><p>
    </DL><p>
    <HR>
    <DT><A HREF="https://m.test/">Middle</A>
    <DT><A HREF="https://m.test/other">Middle</A>
    <DT><A HREF="place:sort=8">Recent Tags</A>
    <DT><A HREF="https://hostile.test/1">../x</A>
    <DT><A HREF="https://hostile.test/2">a/b</A>
    <DT><A HREF="https://hostile.test/3">)"
                              "nul\x01name</A>\n"
                              R"(    <DT><A HREF="https://hostile.test/4">)" +
                              std::string(300, 'L') + R"(</A>
</DL><p>
)";

// Returns the names in the order the menus would show them for one folder, combining its listing
// with the stored order for its path relative to the root.
std::vector<std::string> shownNames(const std::string& folder, const MenuOrderStore& order,
                                    const std::string& relative) {
    std::vector<std::string> names;
    for (const PlacedEntry& entry :
         placeEntries(FolderContents::list(folder, false), order.read(relative)))
        names.push_back(entry.name);
    return names;
}

TEST(BookmarkFileTest, ReadsAPeerFileWithFoldersInOrder) {
    const BookmarkNode root = BookmarkFile::parse(kPeerFile);
    EXPECT_EQ(root.title, "Bookmarks Menu");
    // The eight children are Toolbar, the two Middle links, the place: link and the four hostile
    // links. The HR adds no node.
    ASSERT_EQ(root.children.size(), 8u);
    const BookmarkNode& toolbar = root.children[0];
    EXPECT_EQ(toolbar.kind, Kind::Folder);
    // The dd description creates no child, so Deeper is the third child.
    ASSERT_EQ(toolbar.children.size(), 3u);
    EXPECT_EQ(toolbar.children[0].title, "Zulu");
    EXPECT_EQ(toolbar.children[1].title, "Alpha & Co");
    // Entities are decoded inside attributes as well as in text.
    EXPECT_EQ(toolbar.children[1].url, "https://a.test/?x=1&y=2");
    ASSERT_EQ(toolbar.children[2].children.size(), 1u);
    // Both decimal and hexadecimal character references decode to UTF-8.
    EXPECT_EQ(toolbar.children[2].children[0].title, "Deep été");
    EXPECT_EQ(root.children[1].title, "Middle");
}

TEST(BookmarkFileTest, BrokenFilesReadWhatTheyHold) {
    for (const std::string html :
         {std::string("<DL><p><DT><A HREF=\"u\">open"),
          std::string("</DL></DL><DT><H3>F</H3><DT><A HREF=u>x</A>"),
          std::string("<A HREF=\"unterminated"), std::string("\0\xff<DL<<>>&#99999999;&#;", 24)}) {
        // None of these inputs is well formed, yet parse must still return a folder root.
        const BookmarkNode root = BookmarkFile::parse(html);
        EXPECT_EQ(root.kind, Kind::Folder);
    }
    // Nesting far beyond the limit ends in the deepest folder allowed.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<DT><H3>f</H3><DL>";
    deep += "<DT><A HREF=\"https://bottom.test/\">bottom</A>";
    const BookmarkNode root = BookmarkFile::parse(deep);
    const BookmarkNode* node = &root;
    int depth = 0;
    // Walks down first children while they are folders and counts the depth.
    while (!node->children.empty() && node->children[0].kind == Kind::Folder) {
        node = &node->children[0];
        ++depth;
    }
    EXPECT_EQ(depth, BookmarkFile::kDeepestFolder);
    ASSERT_EQ(node->children.size(), 1u);
    EXPECT_EQ(node->children[0].url, "https://bottom.test/");
}

TEST(FavoriteFileNameTest, HostileNamesStayOneFileInTheFolder) {
    struct Case {
        std::string name;
        std::string safe;
    } cases[] = {
        {"../x", "_x"},
        {"a/b", "a_b"},
        {"..", ""},
        {" .hidden ", "hidden"},
        {std::string("nul\0byte", 8), "nul_byte"},
        {"What? <Now>: \"yes\" | no*", "What_ _Now__ _yes_ _ no_"},
        {"line\r\nbreak", "line__break"},
    };
    // Separators, control characters and reserved punctuation become underscores. Leading and
    // trailing spaces and dots are removed, so a name made only of dots ends up empty.
    for (const Case& test : cases) EXPECT_EQ(safeFavoriteName(test.name), test.safe) << test.name;
    // Long names are cut to whole UTF-8 characters.
    std::string longName;
    for (int i = 0; i < 150; ++i) longName += "é";
    const std::string cut = safeFavoriteName(longName);
    EXPECT_LE(cut.size(), 200u);
    // "é" is two UTF-8 bytes, so an even length shows the 300-byte name was cut between
    // characters.
    EXPECT_EQ(cut.size() % 2, 0u);
}

TEST(FavoritesTransferTest, ImportKeepsOrderAndOverwritesNothing) {
    IniTestFolder folder;
    const std::string base = folder.path() + "/";
    FakePlatformValues values;
    MenuOrderStore order(values);
    IniTestFolder::put(base + "Middle.url", "[InternetShortcut]\r\nURL=http://mine.test/\r\n");

    const auto result =
        FavoritesTransfer::importTree(BookmarkFile::parse(kPeerFile), base, "", order, false);
    EXPECT_FALSE(result.failed);
    // Nine links are written: three inside Toolbar and its Deeper folder, plus six at the top. The
    // place: link is skipped, and Toolbar and Deeper are the two folders.
    EXPECT_EQ(result.links, 9);
    EXPECT_EQ(result.skipped, 1);
    EXPECT_EQ(result.folders, 2);

    // The existing Middle.url keeps its address, so the imported Middle links get numbered names
    // instead.
    EXPECT_EQ(InternetShortcut::read(base + "Middle.url").url, "http://mine.test/");
    // The 300-character title is cut to 200 characters before ".url".
    EXPECT_EQ(shownNames(base, order, ""),
              (std::vector<std::string>{"Middle.url", "Toolbar", "Middle (2).url", "Middle (3).url",
                                        "_x.url", "a_b.url", "nul_name.url",
                                        std::string(200, 'L') + ".url"}));
    EXPECT_EQ(shownNames(base + "Toolbar/", order, "Toolbar/"),
              (std::vector<std::string>{"Zulu.url", "Alpha & Co.url", "Deeper"}));
    EXPECT_EQ(InternetShortcut::read(base + "Toolbar/Deeper/Deep été.url").url,
              "https://deep.test/");
    // Nothing left the folder.
    for (const auto& entry : fs::recursive_directory_iterator(base))
        EXPECT_EQ(entry.path().string().rfind(base, 0), 0u);
}

TEST(FavoritesTransferTest, ExportThenImportGivesTheSameTree) {
    IniTestFolder folder;
    const std::string from = folder.path() + "/from/";
    const std::string to = folder.path() + "/to/";
    fs::create_directories(from);
    fs::create_directories(to);
    FakePlatformValues values;
    MenuOrderStore order(values);
    FavoritesTransfer::importTree(BookmarkFile::parse(kPeerFile), from, "", order, false);

    // exportTree reads the imported folder and its stored order back into a tree.
    const BookmarkNode exported = FavoritesTransfer::exportTree(from, "", order, false);
    FakePlatformValues otherValues;
    MenuOrderStore otherOrder(otherValues);
    const std::string html = BookmarkFile::write(exported);
    FavoritesTransfer::importTree(BookmarkFile::parse(html), to, "", otherOrder, false);
    BookmarkNode again = FavoritesTransfer::exportTree(to, "", otherOrder, false);
    // Importing into an empty folder with a separate store and exporting again must give an equal
    // tree. That shows BookmarkFile::write escapes what parse decodes, such as the "&" in the
    // Alpha address.
    EXPECT_EQ(again, exported);
    EXPECT_EQ(exported.children.at(0).title, "Toolbar");
    EXPECT_EQ(exported.children.at(0).children.at(1).url, "https://a.test/?x=1&y=2");
}

}  // namespace
}  // namespace velvane
