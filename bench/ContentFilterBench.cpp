// Content filter lookups on a real-world list: the index against a literal scan of the entries.
// Reads filter.txt, unfilter.txt and addresses.txt from the folder named by
// VELVANE_CONTENT_FILTER_DIR (bench/content-filter.sh makes them from EasyList); without it the
// benchmarks are not registered.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "LiteralContentScan.h"
#include "filters/match/ContentFilterIndex.h"
#include "filters/match/ContentRule.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

using Clock = std::chrono::steady_clock;

// Collects the non-empty lines of a file in order. A file that cannot be opened gives an empty
// vector, because the first getline already fails. A carriage return before the newline stays in
// the line.
std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

struct BenchData {
    std::vector<std::string> filter;
    std::vector<std::string> unfilter;
    std::vector<std::string> addresses;
};

const BenchData* benchData() {
    static const std::optional<BenchData> data = []() -> std::optional<BenchData> {
        const char* folder = std::getenv("VELVANE_CONTENT_FILTER_DIR");
        if (folder == nullptr || *folder == '\0') return std::nullopt;
        const std::string base = std::string(folder) + "/";
        BenchData loaded{readLines(base + "filter.txt"), readLines(base + "unfilter.txt"),
                         readLines(base + "addresses.txt")};
        if (loaded.filter.empty() || loaded.addresses.empty()) return std::nullopt;
        return loaded;
    }();
    return data ? &*data : nullptr;
}

// The oracle the fuzz target of the index uses, here to time and to check the index against.
using LiteralScan = fuzz::LiteralContentScan;

double nanosecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::nano>(to - from).count();
}

// Takes the samples by value because nth_element reorders them. Picks the element at rank
// floor(fraction * (n - 1)) without interpolation: with 1,000 samples, 0.99 gives rank 989, the
// 990th smallest. An empty set reports 0.
double percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at),
                     samples.end());
    return samples[at];
}

// The cost of reading the clock twice, included in every per-address figure.
double clockCost() {
    // Takes the median of 100,000 back-to-back clock reads, so a few reads slowed by interruptions
    // do not move the figure.
    std::vector<double> samples(100000);
    for (double& sample : samples) {
        const auto start = Clock::now();
        sample = nanosecondsBetween(start, Clock::now());
    }
    return percentile(samples, 0.5);
}

// Times every address on its own; returns the samples and how many were ad content.
template <typename Lookup>
std::vector<double> timeEachAddress(const std::vector<std::string>& addresses, int passes,
                                    Lookup&& lookup, std::vector<char>* answers) {
    // Reserves room for every pass up front, so the samples are never reallocated and copied
    // between timed lookups.
    std::vector<double> samples;
    samples.reserve(addresses.size() * static_cast<std::size_t>(passes));
    // The answers are sized to the addresses, not to addresses times passes. Each pass overwrites
    // the same slot, so the last pass's answer is the one kept.
    if (answers) answers->assign(addresses.size(), 0);
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            // Only the lookup callable sits between the two clock reads. Whatever it does, such as
            // lowering the address, is part of the sample.
            const auto start = Clock::now();
            const bool isAd = lookup(addresses[i]);
            const auto end = Clock::now();
            benchmark::DoNotOptimize(isAd);
            samples.push_back(nanosecondsBetween(start, end));
            if (answers) (*answers)[i] = isAd;
        }
    }
    return samples;
}

void reportSamples(benchmark::State& state, const std::vector<double>& samples,
                   const std::vector<char>& answers) {
    state.counters["median_ns"] = percentile(samples, 0.5);
    state.counters["p99_ns"] = percentile(samples, 0.99);
    state.counters["addresses"] = static_cast<double>(answers.size());
    // Answers are stored as 0 or 1, so counting the value 1 gives the number of addresses found to
    // be ad content.
    state.counters["ad_addresses"] =
        static_cast<double>(std::count(answers.begin(), answers.end(), 1));
    // Measured afresh at report time, after the samples were taken, so the reader can subtract it
    // from median_ns and p99_ns.
    state.counters["clock_ns"] = clockCost();
}

void fileCounters(benchmark::State& state, const ContentFilterIndex::Stats& stats) {
    state.counters["exact"] = static_cast<double>(stats.exact);
    state.counters["by_token"] = static_cast<double>(stats.byToken);
    state.counters["by_prefix"] = static_cast<double>(stats.byPrefix);
    state.counters["by_suffix"] = static_cast<double>(stats.bySuffix);
    state.counters["always_tried"] = static_cast<double>(stats.alwaysTried);
}

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// Heap growth is measured once, outside the timed loop. malloc_trim first returns freed memory,
// and the difference is read while the index is still alive, so it counts what the built index
// holds. The timed loop then builds and destroys a fresh index on every iteration.
void BM_ContentFilterIndexBuild(benchmark::State& state) {
    const BenchData& data = *benchData();
    double memory = 0;
    {
        malloc_trim(0);
        const std::size_t before = heapInUse();
        ContentFilterIndex index;
        index.build(data.filter, data.unfilter);
        memory = static_cast<double>(heapInUse() - before);
        fileCounters(state, index.filterStats());
    }
    for (auto _ : state) {
        ContentFilterIndex index;
        index.build(data.filter, data.unfilter);
        benchmark::DoNotOptimize(index);
    }
    state.counters["memory_bytes"] = memory;
    state.counters["entries"] = static_cast<double>(data.filter.size() + data.unfilter.size());
}

// The answers of the index, kept for the literal scan to compare with.
std::vector<char>& indexAnswers() {
    // Filled by the index lookup benchmark and read by the literal scan benchmark. This works only
    // when both run in that order within one process, which their registration order gives.
    static std::vector<char> answers;
    return answers;
}

void BM_ContentFilterIndexLookup(benchmark::State& state) {
    const BenchData& data = *benchData();
    ContentFilterIndex index;
    index.build(data.filter, data.unfilter);
    const auto lookup = [&index](const std::string& address) {
        return index.isAdContent(lowerAscii(address));
    };
    // The warm-up pass's answers are thrown away; the three measured passes then fill
    // indexAnswers.
    timeEachAddress(data.addresses, 1, lookup, nullptr);  // warm-up
    const std::vector<double> samples = timeEachAddress(data.addresses, 3, lookup, &indexAnswers());
    // The batch loop: one address per iteration, no clock around each.
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(data.addresses[next]));
        // Cycles through the addresses and wraps to the first after the last; benchData guarantees
        // at least one address.
        if (++next == data.addresses.size()) next = 0;
    }
    reportSamples(state, samples, indexAnswers());
}

// The literal scan takes milliseconds per address; two threads share the addresses so that the
// comparison of all answers does not take minutes longer than needed.
void BM_ContentFilterLiteralScan(benchmark::State& state) {
    const BenchData& data = *benchData();
    const LiteralScan scan(data.filter, data.unfilter);
    // hardware_concurrency may return 0, which the clamp turns into one thread; machines with more
    // than two cores still get two.
    const std::size_t parts = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
    std::vector<std::vector<std::string>> shares(parts);
    for (std::size_t i = 0; i < data.addresses.size(); ++i)
        shares[i * parts / data.addresses.size()].push_back(data.addresses[i]);
    std::vector<std::vector<double>> samples(parts);
    std::vector<std::vector<char>> answers(parts);
    // Iterations(1) makes this body run once. Each thread writes only its own samples and answers
    // slots, so the shared vectors need no lock.
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (std::size_t part = 0; part < parts; ++part) {
            threads.emplace_back([&, part] {
                samples[part] = timeEachAddress(
                    shares[part], 1,
                    [&scan](const std::string& address) {
                        return scan.isAdContent(lowerAscii(address));
                    },
                    &answers[part]);
            });
        }
        for (std::thread& thread : threads) thread.join();
    }
    std::vector<double> allSamples;
    std::vector<char> allAnswers;
    for (std::size_t part = 0; part < parts; ++part) {
        allSamples.insert(allSamples.end(), samples[part].begin(), samples[part].end());
        allAnswers.insert(allAnswers.end(), answers[part].begin(), answers[part].end());
    }
    reportSamples(state, allSamples, allAnswers);
    const std::vector<char>& fromIndex = indexAnswers();
    // A size mismatch, such as an empty indexAnswers when the lookup benchmark was filtered out,
    // gives -1 and skips the comparison; otherwise each differing answer adds 1.
    double disagreements = fromIndex.size() == allAnswers.size() ? 0 : -1;
    for (std::size_t i = 0; disagreements >= 0 && i < allAnswers.size(); ++i)
        disagreements += allAnswers[i] != fromIndex[i];
    state.counters["disagreements"] = disagreements;  // -1: the index was not measured first
    state.counters["threads"] = static_cast<double>(parts);
}

// Runs during static initialisation and registers the benchmarks only when the data loaded.
// Registration order is run order, which puts IndexLookup before LiteralScan as indexAnswers
// needs. The literal scan reports real time because its work runs on other threads, whose CPU time
// the main thread's figure would miss.
[[maybe_unused]] const bool registered = [] {
    if (benchData() == nullptr) return false;
    benchmark::RegisterBenchmark("ContentFilter/IndexBuild", BM_ContentFilterIndexBuild)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ContentFilter/IndexLookup", BM_ContentFilterIndexLookup)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("ContentFilter/LiteralScan", BM_ContentFilterLiteralScan)
        ->Unit(benchmark::kSecond)
        ->Iterations(1)
        ->UseRealTime();
    return true;
}();

}  // namespace
}  // namespace velvane
