/*
 * Times the favorites menus on generated trees of Internet shortcut files in a temporary folder:
 * the full rebuild at three sizes, handing over the top level, and the first opening of a
 * 1,000-item folder. Each benchmark builds its own tree and keeps the menu order in an
 * IniPlatformValues file beside the Favorites folder. It layers MenuOrderStore and FavoritesMenus
 * on that file. rebuild must run before topItems or folderItems can return anything from the tree.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings/IniPlatformValues.h"
#include "favorites/FavoritesMenus.h"
#include "favorites/MenuOrderStore.h"

namespace velvane {
namespace {

// A favorites tree: folders at the top level, the first holding 1,000 items and the others
// sharing the rest, as a large synced collection looks.
class FavoritesTree {
  public:
    // mkdtemp replaces the XXXXXX in place and creates the folder. The remainder of the division
    // is dropped: 125 folders and 2,500 items give 1,000 files in the first folder and 1,500 / 124
    // = 12 in each other, 2,488 files in all. Binary mode writes the CRLF line ends to disk
    // unchanged.
    FavoritesTree(int folders, int items) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velvane-fav-bench-XXXXXX").string();
        root_ = std::string(::mkdtemp(pattern.data())) + "/";
        favorites_ = root_ + "Favorites/";
        const int bigFolder = std::min(items, 1000);
        const int perFolder = folders > 1 ? (items - bigFolder) / (folders - 1) : 0;
        for (int f = 0; f < folders; ++f) {
            const std::string folder = favorites_ + "Folder " + std::to_string(f) + "/";
            std::filesystem::create_directories(folder);
            const int count = f == 0 ? bigFolder : perFolder;
            for (int i = 0; i < count; ++i)
                std::ofstream(folder + "Page " + std::to_string(i) + ".url", std::ios::binary)
                    << "[InternetShortcut]\r\nURL=http://www.example.org/" << f << "/" << i
                    << "\r\n";
        }
    }
    // Removes the whole root, the favorites and the settings file alike, when the tree goes out of
    // scope.
    ~FavoritesTree() { std::filesystem::remove_all(root_); }
    const std::string& favorites() const { return favorites_; }
    std::string platformFile() const { return root_ + "Platform.ini"; }

  private:
    std::string root_;
    std::string favorites_;
};

FavoritesMenuOptions optionsFor(const FavoritesTree& tree) {
    FavoritesMenuOptions options;
    options.favoritesFolder = tree.favorites();
    return options;
}

// The start-up rebuild for trees of 2,500, 5,000 and 10,000 files in 125, 250 and 500 folders.
void BM_FavoritesRebuild(benchmark::State& state) {
    const int folders = static_cast<int>(state.range(0));
    // Twenty items per folder gives 2,500, 5,000 and 10,000 requested items. SetComplexityN uses
    // that requested count, not the slightly smaller number of files written.
    const FavoritesTree tree(folders, folders * 20);
    IniPlatformValues values(tree.platformFile());
    MenuOrderStore order(values);
    FavoritesMenus menus(order);
    for (auto _ : state) {
        menus.rebuild(optionsFor(tree));
        benchmark::DoNotOptimize(menus.topItems().size());
    }
    state.SetComplexityN(folders * 20);
}
BENCHMARK(BM_FavoritesRebuild)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Opening the Favorites menu after a rebuild: the filler hands over the top level.
void BM_FavoritesOpenTopMenu(benchmark::State& state) {
    const FavoritesTree tree(500, 10000);
    IniPlatformValues values(tree.platformFile());
    MenuOrderStore order(values);
    FavoritesMenus menus(order);
    // Rebuilt once before the loop, so each iteration times only producing the top-level items.
    menus.rebuild(optionsFor(tree));
    for (auto _ : state) {
        std::vector<MenuItem> shown = menus.topItems();
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(BM_FavoritesOpenTopMenu)->Unit(benchmark::kMillisecond);

// Opening the 1,000-item folder submenu for the first time after a rebuild.
void BM_FavoritesOpenLargeFolder(benchmark::State& state) {
    const FavoritesTree tree(500, 10000);
    IniPlatformValues values(tree.platformFile());
    MenuOrderStore order(values);
    FavoritesMenus menus(order);
    for (auto _ : state) {
        // The rebuild and the search for Folder 0's id are paused, so each timed folderItems call
        // sees a folder not opened since the rebuild. If no caption matches, marker stays 0 and
        // the size check reports the error.
        state.PauseTiming();
        menus.rebuild(optionsFor(tree));
        int marker = 0;
        for (const MenuItem& item : menus.topItems())
            if (item.caption == "Folder 0") marker = item.id;
        state.ResumeTiming();
        std::vector<MenuItem> shown = menus.folderItems(marker);
        benchmark::DoNotOptimize(shown.data());
        if (shown.size() < 1000) state.SkipWithError("the large folder was not found");
    }
}
BENCHMARK(BM_FavoritesOpenLargeFolder)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velvane
