// The link list's share of "Link List" on a page of many links: the script's answer read into
// the list, and a filter typed into the Name box. The script's own run in the page and the
// toolkit's list fill are not measured here.
#include <benchmark/benchmark.h>

#include <string>

#include "app/settings/AppSettings.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePlatform.h"
#include "pagedata/LinkList.h"

namespace velvane {
namespace {

// What the collecting script hands back for a page of count links: title and address of each.
std::string linksJson(int count) {
    std::string json = "[";
    for (int i = 0; i < count; ++i) {
        if (i) json += ',';
        json += "\"  Article number " + std::to_string(i) + " \\\"quoted\\\"\\n  \",";
        json += "\"https://news.example.org/section/" + std::to_string(i % 40) + "/story-" +
                std::to_string(i) + (i % 3 ? ".html\"" : ".php?id=7\"");
    }
    return json + "]";
}

struct LinkListFixture {
    FakePlatform platform;
    FakeFrameView frame;
    PlatformServices services = platform.services(frame);
    AppSettings settings;
    LinkList list{services, settings, "", {}};
};

void BM_LinkListShowLinks(benchmark::State& state) {
    const std::string json = linksJson(static_cast<int>(state.range(0)));
    LinkListFixture fixture;
    for (auto _ : state) benchmark::DoNotOptimize(fixture.list.showLinks(json));
}
BENCHMARK(BM_LinkListShowLinks)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

void BM_LinkListFilter(benchmark::State& state) {
    LinkListFixture fixture;
    fixture.list.showLinks(linksJson(static_cast<int>(state.range(0))));
    bool wide = false;
    for (auto _ : state) {
        // Alternates a filter that keeps a tenth with one that keeps a third.
        fixture.list.onFilter(LinkListModel::FilterField::Address, wide ? ".php" : "/7/");
        wide = !wide;
    }
}
BENCHMARK(BM_LinkListFilter)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velvane
