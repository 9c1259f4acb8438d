// A re-layout of the tab bar with 500 tabs; the bar must stay responsive (target: under 2 ms).
#include <benchmark/benchmark.h>

#include <functional>

#include "windows/CTabBar.h"

namespace velvane {
namespace {

constexpr int Tabs = 500;
constexpr int BarWidth = 1280;

void fillBar(CTabBar& bar, const TabBarLayout::Options& options) {
    bar.layout().setOptions(options);
    for (int i = 0; i < Tabs; ++i) bar.insert(i, nullptr);
    bar.select(Tabs / 2);
}

void relayout(benchmark::State& state, const TabBarLayout::Options& options,
              const std::function<int(int)>& naturalWidth = {}) {
    CTabBar bar;
    fillBar(bar, options);
    for (auto _ : state) {
        bar.relayout(BarWidth, 1, naturalWidth);
        benchmark::DoNotOptimize(bar.rowCount());
        // What the mouse asks after a layout: the tab under the pointer.
        benchmark::DoNotOptimize(bar.hitTest(BarWidth / 2, bar.layout().height() - 5));
    }
    state.counters["rows"] = bar.rowCount();
}

void BM_Relayout500TabsInRows(benchmark::State& state) {
    relayout(state, TabBarLayout::Options{});
}
BENCHMARK(BM_Relayout500TabsInRows)->Unit(benchmark::kMicrosecond);

void BM_Relayout500TabsInOneScrolledRow(benchmark::State& state) {
    TabBarLayout::Options options;
    options.multiLine = false;
    relayout(state, options);
}
BENCHMARK(BM_Relayout500TabsInOneScrolledRow)->Unit(benchmark::kMicrosecond);

void BM_Relayout500TabsOwnWidths(benchmark::State& state) {
    TabBarLayout::Options options;
    options.autoTab = false;
    options.style = TabStyle::FlatButton;
    relayout(state, options, [](int index) { return 60 + index % 70; });
}
BENCHMARK(BM_Relayout500TabsOwnWidths)->Unit(benchmark::kMicrosecond);

// Renumbering every tab after a change near the front, as a close of the first tab does.
void BM_Renumber500Tabs(benchmark::State& state) {
    CTabBar bar;
    fillBar(bar, TabBarLayout::Options{});
    for (auto _ : state) {
        bar.renumberFrom(0);
        bar.relayout(BarWidth, 1);
    }
}
BENCHMARK(BM_Renumber500Tabs)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velvane
