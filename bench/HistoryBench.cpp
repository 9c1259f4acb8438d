#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "history/HistoryDatabase.h"
#include "history/HistoryIndex.h"
#include "history/HistoryPanelModel.h"
#include "history/HistoryWriter.h"

namespace velvane {
namespace {

// The calling thread's own CPU time: on a loaded machine the wall clock also counts the time
// the thread waited for a core, which is not work the user-interface thread did.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr int kPages = 100'000;
constexpr int kVisits = 500'000;
constexpr std::int64_t kNow = 1'704'110'400;
constexpr std::int64_t kDay = 24 * 60 * 60;

// A history file of 100,000 pages and 500,000 visits over 90 days, made once per run: a few
// thousand sites, titles from a vocabulary of made-up words, pages picked with a skew so that
// some are visited often.
class SampleHistory {
  public:
    static SampleHistory& instance() {
        static SampleHistory history;
        return history;
    }
    const std::string& path() const { return path_; }
    const std::vector<HistoryPage>& pages() const { return pages_; }
    std::uintmax_t fileSize() const { return std::filesystem::file_size(path_); }
    const std::vector<std::string>& words() const { return words_; }

  private:
    SampleHistory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velvane-bench-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        path_ = folder_ + "/History.sqlite";
        std::mt19937 random(7);
        const char* syllables[] = {"ka", "lo", "mi", "re", "su",  "ta",   "ne",  "vi",
                                   "po", "da", "gu", "xe", "bri", "ston", "fel", "mar"};
        for (int i = 0; i < 3000; ++i) {
            std::string word;
            const int length = 2 + static_cast<int>(random() % 3);
            for (int s = 0; s < length; ++s) word += syllables[random() % 16];
            words_.push_back(word);
        }
        std::vector<std::string> urls, titles;
        for (int i = 0; i < kPages; ++i) {
            const std::string& site = words_[random() % 5000 % words_.size()];
            urls.push_back((random() % 3 ? "https://www." : "http://") + site + ".example/" +
                           words_[random() % words_.size()] + "/" + std::to_string(i));
            std::string title;
            const int count = 3 + static_cast<int>(random() % 5);
            for (int w = 0; w < count; ++w) {
                if (w) title += ' ';
                title += words_[random() % words_.size()];
            }
            titles.push_back(title);
        }
        HistoryDatabase database;
        database.open(path_);
        std::vector<HistoryChange> batch;
        std::geometric_distribution<int> skew(0.00005);
        for (int v = 0; v < kVisits; ++v) {
            const int page = v < kPages ? v : std::min(skew(random), kPages - 1);
            const auto transition =
                random() % 10 == 0 ? HistoryTransition::Typed : HistoryTransition::Link;
            batch.push_back(
                VisitRecord{.url = urls[static_cast<std::size_t>(page)],
                            .title = titles[static_cast<std::size_t>(page)],
                            .time = kNow - static_cast<std::int64_t>(random() % (90 * kDay)),
                            .transition = transition});
            if (batch.size() == 10'000) {
                database.apply(batch);
                batch.clear();
            }
        }
        database.apply(batch);
        pages_ = database.pages();
    }
    ~SampleHistory() { std::filesystem::remove_all(folder_); }

    std::string folder_;
    std::string path_;
    std::vector<std::string> words_;
    std::vector<HistoryPage> pages_;
};

const HistoryIndex& sampleIndex() {
    static const HistoryIndex index = [] {
        HistoryIndex built;
        built.merge(SampleHistory::instance().pages());
        return built;
    }();
    return index;
}

// Runs query once per iteration and reports the 95th percentile of the times, in milliseconds.
template <typename Query>
void timeWithPercentile(benchmark::State& state, Query query) {
    std::vector<double> times;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        query(i++);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    if (!times.empty())
        state.counters["p95_ms"] = times[std::min(times.size() - 1, times.size() * 95 / 100)];
}

// Completion for what the user has typed so far: a prefix of 1 to 3 characters of a site.
void BM_CompletionPrefix(benchmark::State& state) {
    const HistoryIndex& index = sampleIndex();
    const auto& words = SampleHistory::instance().words();
    const auto length = static_cast<std::size_t>(state.range(0));
    timeWithPercentile(state, [&](std::size_t i) {
        benchmark::DoNotOptimize(
            index.complete(words[i % words.size()].substr(0, length), kNow, 12));
    });
    state.counters["pages"] = static_cast<double>(index.size());
}
BENCHMARK(BM_CompletionPrefix)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// Completion for a whole word of a title.
void BM_CompletionTitleWord(benchmark::State& state) {
    const HistoryIndex& index = sampleIndex();
    const auto& words = SampleHistory::instance().words();
    timeWithPercentile(state, [&](std::size_t i) {
        benchmark::DoNotOptimize(index.complete(words[(i * 7919) % words.size()], kNow, 12));
    });
}
BENCHMARK(BM_CompletionTitleWord)->Unit(benchmark::kMillisecond);

// What a visit costs the user-interface thread: the page in memory and the change queued; the
// writer thread writes meanwhile. 1,000 visits in a row per iteration.
void BM_RecordThousandVisits(benchmark::State& state) {
    HistoryIndex index = sampleIndex();
    HistoryWriter::Options options;
    options.path = SampleHistory::instance().path();
    HistoryWriter writer(options);
    writer.flush();
    std::int64_t serial = 0;
    double slowest = 0;
    double slowestCpu = 0;
    for (auto _ : state) {
        for (int v = 0; v < 1000; ++v) {
            const auto start = std::chrono::steady_clock::now();
            const double startCpu = threadCpuMs();
            VisitRecord visit{.url = "https://bench.example/page/" + std::to_string(serial++),
                              .title = "Bench page",
                              .time = kNow,
                              .transition = HistoryTransition::Link};
            index.recordVisit(visit);
            writer.queue(std::move(visit));
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
            slowestCpu = std::max(slowestCpu, threadCpuMs() - startCpu);
        }
    }
    const auto start = std::chrono::steady_clock::now();
    writer.flush();
    state.counters["writer_drain_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["slowest_visit_ms"] = slowest;
    state.counters["slowest_visit_cpu_ms"] = slowestCpu;
    state.counters["per_visit_us"] = benchmark::Counter(
        1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecordThousandVisits)->Unit(benchmark::kMillisecond)->Iterations(50);

// Filling the side bar: every page, newest first, grouped by day.
void BM_SidePanelFill(benchmark::State& state) {
    const HistoryIndex& index = sampleIndex();
    const LocalTime now{.year = 2024, .month = 1, .day = 1, .hour = 12, .weekday = 1};
    for (auto _ : state)
        benchmark::DoNotOptimize(HistoryPanelModel::groupByDay(index.search(""), now, kNow));
}
BENCHMARK(BM_SidePanelFill)->Unit(benchmark::kMillisecond);

// Opening the file at start (on the writer's thread): the check, and reading every page.
void BM_OpenAndReadStore(benchmark::State& state) {
    const SampleHistory& history = SampleHistory::instance();
    for (auto _ : state) {
        HistoryDatabase database;
        database.open(history.path());
        benchmark::DoNotOptimize(database.pages());
    }
    state.counters["file_MB"] = static_cast<double>(history.fileSize()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenAndReadStore)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velvane
