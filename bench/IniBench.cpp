#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings/IniCache.h"
#include "app/settings/SettingsStore.h"

namespace velvane {
namespace {

// A settings file with a numbered list of n keys, as visit lists and filter lists keep them.
class NumberedListFile {
  public:
    explicit NumberedListFile(int count) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velvane-bench-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        path_ = folder_ + "/list.ini";
        std::ofstream out(path_, std::ios::binary);
        out << "[Settings]\r\nKillPop=1\r\n[List]\r\n";
        for (int i = 0; i < count; ++i)
            out << "url" << i << "=http://www.example.org/page/" << i << "/index.html\r\n";
    }
    ~NumberedListFile() { std::filesystem::remove_all(folder_); }
    const std::string& path() const { return path_; }

  private:
    std::string folder_;
    std::string path_;
};

void readEveryKey(const SettingsStore& store, int count) {
    for (int i = 0; i < count; ++i)
        benchmark::DoNotOptimize(store.readString("List", "url" + std::to_string(i)));
}

void reportPerKey(benchmark::State& state, int count) {
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["time_per_key"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Reading a list key by key from a file the cache already holds.
void BM_ReadNumberedListCached(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const NumberedListFile file(count);
    const SettingsStore store(file.path());
    readEveryKey(store, count);
    for (auto _ : state) readEveryKey(store, count);
    reportPerKey(state, count);
}

// The same, with the file parsed afresh on every pass (the first read after start-up or after
// another process changed the file).
void BM_ReadNumberedListFresh(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const NumberedListFile file(count);
    const SettingsStore store(file.path());
    for (auto _ : state) {
        IniCache::instance().clear();
        readEveryKey(store, count);
    }
    reportPerKey(state, count);
}

BENCHMARK(BM_ReadNumberedListCached)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadNumberedListFresh)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velvane
