/*
 * Checks the two models used to add favorites. AddFavoriteModel turns a page title into a file
 * name inside a chosen folder below the favorites root and writes a shortcut there, replacing an
 * existing file only when allowed. AddUrlHereModel proposes a name from a title and converts a
 * flag word to check boxes and back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "IniTestFolder.h"
#include "favorites/AddFavoriteModel.h"
#include "favorites/AddUrlHereModel.h"
#include "favorites/InternetShortcut.h"

namespace velvane {
namespace {
namespace fs = std::filesystem;

TEST(AddFavoriteModelTest, WritesIntoTheChosenFolderAndAsksBeforeReplacing) {
    IniTestFolder folder;
    const std::string favorites = folder.path() + "/Favorites/";
    fs::create_directories(favorites);
    AddFavoriteModel model(favorites, "News: today?", "http://news.test/");

    // The slash becomes an underscore so the new name stays a single folder, and the returned path
    // ends in a slash.
    const auto made = model.createFolder(favorites, "Daily/Reads");
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, favorites + "Daily_Reads/");
    // A parent outside the favorites root, or a name such as "..", yields no folder.
    EXPECT_FALSE(model.createFolder(folder.path() + "/", "Outside"));
    EXPECT_FALSE(model.createFolder(favorites, ".."));

    model.folder = *made;
    // ':' and '?' become underscores in the file name.
    EXPECT_EQ(model.targetPath(), favorites + "Daily_Reads/News_ today_.url");
    EXPECT_EQ(model.save(false), AddFavoriteModel::Outcome::Written);
    EXPECT_EQ(InternetShortcut::read(model.targetPath()).url, "http://news.test/");

    AddFavoriteModel again(favorites, "News: today?", "http://other.test/");
    again.folder = *made;
    // Without permission to replace, the existing file keeps its address and Exists is reported.
    // Passing true overwrites the file.
    EXPECT_EQ(again.save(false), AddFavoriteModel::Outcome::Exists);
    EXPECT_EQ(InternetShortcut::read(model.targetPath()).url, "http://news.test/");
    EXPECT_EQ(again.save(true), AddFavoriteModel::Outcome::Written);
    EXPECT_EQ(InternetShortcut::read(model.targetPath()).url, "http://other.test/");

    again.name = " .. ";
    // A name that cleans down to nothing yields NoName rather than a file.
    EXPECT_EQ(again.save(false), AddFavoriteModel::Outcome::NoName);
    // A folder outside the favorites folder is not taken.
    again.name = "x";
    again.folder = favorites + "../";
    // The escaping folder is dropped, and the path falls back to the root itself.
    EXPECT_EQ(again.targetPath(), favorites + "x.url");
}

TEST(AddUrlHereModelTest, NameFromTheTitle) {
    struct Case {
        const char* title;
        const char* name;
    } cases[] = {
        {"Plain Title", "Plain Title"},
        {"Who? What: now", "Who_ What_ now"},
        {"http://site.test/dir/page.html", "page.html"},
        {"http://site.test/dir/", "http___site.test_dir_"},
        {"www.site.test", "www.site.test"},
        {"about:blank", "about_blank"},
        {"C:\\docs\\file.txt", "file.txt"},
    };
    // A title that looks like an address or a path gives its last segment. If that segment is
    // empty, the whole title is cleaned instead.
    for (const Case& test : cases)
        EXPECT_EQ(AddUrlHereModel::proposedName(test.title), test.name) << test.title;
}

TEST(AddUrlHereModelTest, BoxesAndFlags) {
    const std::uint32_t defaults = 0x70;
    const AddUrlHereModel plain =
        AddUrlHereModel::forPage("t", "http://a.test/", "/f/Sub/", "/f/", defaults, defaults);
    // folderShown is the chosen folder relative to the favorites root.
    EXPECT_EQ(plain.folderShown, "Sub/");
    EXPECT_FALSE(plain.specialControl);
    // When the page flags equal the defaults, specialControl stays off and flags() reports -1
    // rather than a flag word.
    EXPECT_EQ(plain.flags(), -1);

    AddUrlHereModel special =
        AddUrlHereModel::forPage("t", "http://a.test/", "/f/", "/f/", 0x10 | 0x80, defaults);
    EXPECT_TRUE(special.specialControl);
    EXPECT_TRUE(special.images);
    EXPECT_FALSE(special.sounds);
    EXPECT_FALSE(special.scripts);
    // flags() rebuilds the word from the boxes, and here it matches the flags passed in.
    EXPECT_EQ(special.flags(), 0x90);
    special.java = false;
    special.activeX = false;
    special.videos = true;
    EXPECT_EQ(special.flags(), 0x10 | 0x20 | 0x80 | 0x100 | 0x200);
}

}  // namespace
}  // namespace velvane
