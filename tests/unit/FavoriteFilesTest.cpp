/*
 * Checks the file-level parts of favorites: reading and writing internet shortcut files, resolving
 * link files that are either symbolic links or desktop entries, listing a folder's favorite files
 * and subfolders, and finding the favorites and links folders from the settings. Each test works
 * in a fresh temporary folder from IniTestFolder and writes its files byte for byte. That lets
 * damaged and unusual input be checked next to the normal case.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "IniTestFolder.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "fake/FakePlatformValues.h"
#include "favorites/FavoritesFolder.h"
#include "favorites/FolderContents.h"
#include "favorites/InternetShortcut.h"
#include "favorites/ShortcutResolver.h"

namespace velvane {
namespace {
namespace fs = std::filesystem;

TEST(InternetShortcutTest, ReadsAddressAndFlagsDefensively) {
    IniTestFolder folder;
    // A 5000-character address checks that reading has no fixed line length.
    const std::string longUrl = "http://site.test/" + std::string(5000, 'x');
    // Each case pairs raw file bytes with the expected address and flag value, where -1 means no
    // usable value. A value too large for a positive int is rejected, section and key names match
    // regardless of case, and a stray carriage return inside the address is dropped.
    struct Case {
        const char* what;
        std::string bytes;
        std::string url;
        int property;
    } cases[] = {
        {"plain", "[InternetShortcut]\r\nURL=http://a.test/\r\n", "http://a.test/", -1},
        {"flags as unsigned decimal", "[InternetShortcut]\nURL=http://a.test/\nProperty=144\n",
         "http://a.test/", 144},
        {"flags with high bit", "[InternetShortcut]\nURL=u\nProperty=4294967295\n", "u", -1},
        {"flags not a number", "[InternetShortcut]\nURL=u\nProperty=lots\n", "u", -1},
        {"other sections only", "[DEFAULT]\nBASEURL=http://a.test/\n", "", -1},
        {"section in another case", "[internetshortcut]\nurl=http://a.test/\n", "http://a.test/",
         -1},
        {"5 KB address kept whole", "[InternetShortcut]\nURL=" + longUrl + "\n", longUrl, -1},
        {"binary garbage", std::string("\x00\xff\x13[Intern\x00etShortcut]\nURL\x00=\xfe", 26), "",
         -1},
        {"empty file", "", "", -1},
        {"carriage return inside the address", "[InternetShortcut]\nURL=http://a.test/\rx\n",
         "http://a.test/x", -1},
    };
    int n = 0;
    for (const Case& test : cases) {
        // Every case gets its own file, so no case reads a file written by an earlier one.
        const std::string path = folder.file("f" + std::to_string(n++) + ".url");
        IniTestFolder::put(path, test.bytes);
        const InternetShortcut shortcut = InternetShortcut::read(path);
        EXPECT_EQ(shortcut.url, test.url) << test.what;
        EXPECT_EQ(shortcut.property, test.property) << test.what;
    }
    // A missing file gives an empty address instead of an error.
    EXPECT_EQ(InternetShortcut::read(folder.file("missing.url")).url, "");
}

TEST(InternetShortcutTest, WriteReplacesTheSectionAndKeepsOthers) {
    IniTestFolder folder;
    const std::string path = folder.file("a.url");
    IniTestFolder::put(
        path, "[DEFAULT]\r\nBASEURL=b\r\n[InternetShortcut]\r\nURL=old\r\nIconIndex=3\r\n");
    // write replaces the whole InternetShortcut section, so IconIndex disappears while the DEFAULT
    // section stays.
    ASSERT_TRUE((InternetShortcut{"http://new.test/", 0x90}).write(path));
    const std::string written = *IniTestFolder::get(path);
    EXPECT_NE(written.find("BASEURL=b"), std::string::npos);
    EXPECT_EQ(written.find("IconIndex"), std::string::npos);
    const InternetShortcut back = InternetShortcut::read(path);
    EXPECT_EQ(back.url, "http://new.test/");
    EXPECT_EQ(back.property, 0x90);
}

TEST(ShortcutResolverTest, ResolvesLinksAndLinkEntries) {
    IniTestFolder folder;
    const std::string base = folder.path() + "/";
    fs::create_directory(base + "target-folder");
    IniTestFolder::put(base + "page.html", "<p>x</p>");
    IniTestFolder::put(base + "tool", "#!/bin/sh\n");
    fs::permissions(base + "tool", fs::perms::owner_all);
    // These .lnk files are real symbolic links, including one whose target is missing and a
    // two-link cycle. entry.lnk, app.lnk and noise.lnk are plain files.
    fs::create_symlink(base + "page.html", base + "file.lnk");
    fs::create_symlink(base + "target-folder", base + "folder.lnk");
    fs::create_symlink(base + "tool", base + "tool.lnk");
    fs::create_symlink(base + "nothing-here", base + "dangling.lnk");
    fs::create_symlink(base + "loop-b.lnk", base + "loop-a.lnk");
    fs::create_symlink(base + "loop-a.lnk", base + "loop-b.lnk");
    IniTestFolder::put(base + "entry.lnk",
                       "[Desktop Entry]\nType=Link\nName=Site\nURL=http://site.test/\n");
    IniTestFolder::put(base + "app.lnk", "[Desktop Entry]\nType=Application\nExec=true\n");
    IniTestFolder::put(base + "noise.lnk", std::string("\x00\x01\x02 binary", 10));

    // target is nullopt where resolution must fail. program is true only for the tool, which has
    // execute permission. Only a desktop entry of Type=Link with a URL resolves.
    struct Case {
        const char* name;
        std::optional<std::string> target;
        bool program;
    } cases[] = {
        {"file.lnk", base + "page.html", false}, {"folder.lnk", base + "target-folder", false},
        {"tool.lnk", base + "tool", true},       {"dangling.lnk", std::nullopt, false},
        {"loop-a.lnk", std::nullopt, false},     {"entry.lnk", "http://site.test/", false},
        {"app.lnk", std::nullopt, false},        {"noise.lnk", std::nullopt, false},
        {"missing.lnk", std::nullopt, false},
    };
    for (const Case& test : cases) {
        const auto resolved = ShortcutResolver::resolve(base + test.name);
        ASSERT_EQ(resolved.has_value(), test.target.has_value()) << test.name;
        if (!resolved) continue;
        // Filesystem targets are compared with fs::equivalent so that a different spelling of the
        // same path still matches. URL targets are compared as strings.
        if (test.target->front() == '/') {
            EXPECT_TRUE(fs::equivalent(resolved->target, *test.target)) << test.name;
        } else {
            EXPECT_EQ(resolved->target, *test.target) << test.name;
        }
        EXPECT_EQ(resolved->program, test.program) << test.name;
    }
}

// Only .url and .lnk files count as items, matched regardless of case. Names that start with a dot
// appear only when hidden entries are requested.
TEST(FolderContentsTest, ListsFavoriteFilesAndFoldersOnly) {
    IniTestFolder folder;
    const std::string base = folder.path() + "/";
    for (const char* name : {"a.url", "B.URL", "c.lnk", "d.LNK", "notes.txt", ".hidden.url"})
        IniTestFolder::put(base + name, "");
    fs::create_directory(base + "News");
    fs::create_directory(base + ".secret");

    // The checks sort the results first, so they do not depend on the order list returns.
    auto sorted = [](std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    const FolderContents shown = FolderContents::list(base, false);
    EXPECT_EQ(sorted(shown.items), (std::vector<std::string>{"B.URL", "a.url", "c.lnk"}));
    EXPECT_EQ(shown.folders, std::vector<std::string>{"News"});
    const FolderContents all = FolderContents::list(base, true);
    EXPECT_EQ(sorted(all.items),
              (std::vector<std::string>{".hidden.url", "B.URL", "a.url", "c.lnk"}));
    EXPECT_EQ(sorted(all.folders), (std::vector<std::string>{".secret", "News"}));
    // favoriteDisplayName drops the extension.
    EXPECT_EQ(favoriteDisplayName("Daily News.url"), "Daily News");
}

TEST(FavoritesFolderTest, FoldersFollowTheSettings) {
    IniTestFolder folder;
    const std::string base = folder.path() + "/";
    AppSettings settings;
    // With a program folder given, relative settings paths below resolve against it.
    const AppPaths paths = AppPaths::forProgramFolder(base + "prog/", base + "prog/");
    FakePlatformValues values;
    const FavoritesFolder favorites(settings, paths, base + "data");

    EXPECT_EQ(favorites.favorites(), base + "data/velvane/Favorites/");
    ASSERT_TRUE(favorites.ensureExists());
    // A new default folder gets starter favorites and a links folder.
    EXPECT_FALSE(FolderContents::list(favorites.favorites(), false).items.empty());
    // With no platform value and no translated name, the Links folder made with the defaults is
    // found.
    EXPECT_EQ(favorites.links(values, ""), favorites.favorites() + "Links/");
    // An existing one is left as it is.
    fs::remove_all(favorites.favorites() + "Links");
    ASSERT_TRUE(favorites.ensureExists());
    EXPECT_FALSE(fs::exists(favorites.favorites() + "Links"));

    // The platform value's name comes first, then the built-in names and the translated one.
    fs::create_directory(favorites.favorites() + "Verweise");
    EXPECT_EQ(favorites.links(values, "Verweise"), favorites.favorites() + "Verweise/");
    fs::create_directory(favorites.favorites() + "links");
    // Adding a lowercase links folder does not displace the translated one.
    EXPECT_EQ(favorites.links(values, "Verweise"), favorites.favorites() + "Verweise/");
    values.setString(FavoritesFolder::kToolbarKey, "LinksFolderName", "../../etc");
    // A platform value that would leave the favorites folder is ignored, and the lowercase links
    // folder is found.
    EXPECT_EQ(favorites.links(values, ""), favorites.favorites() + "links/");

    settings.useDefaultFavPath = 0;
    // A relative path in backslash form resolves against the program folder and ends with a slash.
    settings.favPath = ".\\Favs";
    EXPECT_EQ(favorites.favorites(), base + "prog/Favs/");
    // ensureExists returns false for this configured folder, which the test never creates.
    EXPECT_FALSE(favorites.ensureExists());
    // relative returns the part below the favorites folder with a trailing slash, or nullopt for a
    // path outside it.
    EXPECT_EQ(favorites.relative(base + "prog/Favs/a/b"), "a/b/");
    EXPECT_EQ(favorites.relative(base + "prog/Other/"), std::nullopt);
    // An empty favPath falls back to the default folder even while useDefaultFavPath is 0.
    settings.favPath = "";
    EXPECT_EQ(favorites.favorites(), base + "data/velvane/Favorites/");

    settings.useDefaultLinkPath = 0;
    // A relative link path also resolves against the program folder.
    settings.linkPath = "./Bar";
    EXPECT_EQ(favorites.links(values, ""), base + "prog/Bar/");
}

}  // namespace
}  // namespace velvane
