// Subscription lists (EasyList and EasyPrivacy) on typed requests from pages: compiling the lists,
// loading the compiled image from its cache file, the decision per request, and the element-hiding
// style sheet of each page. Reads the files named in the folder VELVANE_SUBSCRIPTION_DIR
// (bench/subscription-filter.sh prepares it): lists.txt (one list path per line), requests.txt
// ("type<TAB>page<TAB>address") and suffixes.dat (the public suffix list). Writes the decisions to
// ours.txt there, one line per request ("block"/"allow"/"none", a tab and the deciding rule).
// Without the folder the benchmarks are not registered.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "filters/match/ElementHiding.h"
#include "filters/match/FilterCompiler.h"
#include "filters/match/FilterImage.h"
#include "filters/match/FilterLineParser.h"
#include "filters/match/FilterRequest.h"
#include "filters/match/NetworkFilter.h"

namespace velvane {
namespace {

using Clock = std::chrono::steady_clock;

// One line of requests.txt. A type name that requestTypeNamed does not know becomes
// RequestType::Other.
struct Request {
    RequestType type;
    std::string page;
    std::string address;
};

// lists holds the full text of each list, read from the paths in lists.txt. Those paths are opened
// as written, not relative to the folder. folder keeps a trailing slash so file names can be
// appended to it.
struct SubscriptionData {
    std::string folder;
    std::vector<std::string> lists;  // list texts
    std::string suffixes;
    std::vector<Request> requests;
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loaded once into a function-local static. Returns null when the variable is unset or empty, or
// when no list or no request was read; an empty suffix file does not stop loading.
const SubscriptionData* subscriptionData() {
    static const std::optional<SubscriptionData> data = []() -> std::optional<SubscriptionData> {
        const char* folder = std::getenv("VELVANE_SUBSCRIPTION_DIR");
        if (folder == nullptr || *folder == '\0') return std::nullopt;
        SubscriptionData loaded;
        loaded.folder = std::string(folder) + "/";
        std::ifstream lists(loaded.folder + "lists.txt");
        for (std::string path; std::getline(lists, path);)
            if (!path.empty()) loaded.lists.push_back(readFile(path));
        loaded.suffixes = readFile(loaded.folder + "suffixes.dat");
        std::ifstream requests(loaded.folder + "requests.txt");
        for (std::string line; std::getline(requests, line);) {
            // Lines with fewer than two tabs are skipped. When there is no tab at all, first + 1
            // wraps to 0 and the second search finds none either. The address keeps everything
            // after the second tab, further tabs included.
            const std::size_t first = line.find('\t');
            const std::size_t second = line.find('\t', first + 1);
            if (second == std::string::npos) continue;
            const auto type = requestTypeNamed(line.substr(0, first));
            loaded.requests.push_back({type.value_or(RequestType::Other),
                                       line.substr(first + 1, second - first - 1),
                                       line.substr(second + 1)});
        }
        if (loaded.lists.empty() || loaded.requests.empty()) return std::nullopt;
        return loaded;
    }();
    return data ? &*data : nullptr;
}

// words is the compiled image. The three counts tally parsed lines by kind; ignored lines are
// counted nowhere.
struct CompiledLists {
    std::vector<std::uint64_t> words;
    std::vector<std::string> networkLines;  // by rule index, for the report of disagreements
    std::size_t network = 0;
    std::size_t cosmetic = 0;
    std::size_t unsupported = 0;
};

// Splits each list at newlines by hand. A text that ends in a newline yields no empty last line,
// because the loop stops when begin reaches the end. A carriage return before the newline stays in
// the line. With keepLines, each network line is copied in the order it is added to the compiler.
CompiledLists compileLists(const SubscriptionData& data, bool keepLines) {
    CompiledLists compiled;
    FilterCompiler compiler(data.suffixes);
    for (const std::string& text : data.lists) {
        std::size_t begin = 0;
        while (begin < text.size()) {
            std::size_t end = text.find('\n', begin);
            if (end == std::string::npos) end = text.size();
            // The view points into text, which outlives the loop. The parsed rule is moved into
            // the compiler, and a kept line is copied into its own string.
            const std::string_view line(text.data() + begin, end - begin);
            begin = end + 1;
            ParsedFilterLine parsed = parseFilterLine(line);
            switch (parsed.kind) {
                case ParsedFilterLine::Kind::Network:
                    compiler.add(std::move(parsed.network));
                    if (keepLines) compiled.networkLines.emplace_back(line);
                    ++compiled.network;
                    break;
                case ParsedFilterLine::Kind::Cosmetic:
                    compiler.add(std::move(parsed.cosmetic));
                    ++compiled.cosmetic;
                    break;
                case ParsedFilterLine::Kind::Unsupported:
                    ++compiled.unsupported;
                    break;
                case ParsedFilterLine::Kind::Ignored:
                    break;
            }
        }
    }
    compiled.words = compiler.compile();
    return compiled;
}

// Written by the compile benchmark and read by the load benchmark, so Load needs Compile to have
// run first, in this run or an earlier one.
std::string imagePath(const SubscriptionData& data) {
    return data.folder + "filters.bin";
}

double nanosecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::nano>(to - from).count();
}

double percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at),
                     samples.end());
    return samples[at];
}

// The image kept is the last iteration's. It is written raw, 8 bytes per word in the machine's
// byte order, and image_bytes reports the same size.
void BM_SubscriptionCompile(benchmark::State& state) {
    const SubscriptionData& data = *subscriptionData();
    CompiledLists compiled;
    for (auto _ : state) compiled = compileLists(data, false);
    std::ofstream out(imagePath(data), std::ios::binary);
    out.write(reinterpret_cast<const char*>(compiled.words.data()),
              static_cast<std::streamsize>(compiled.words.size() * 8));
    state.counters["network_rules"] = static_cast<double>(compiled.network);
    state.counters["cosmetic_rules"] = static_cast<double>(compiled.cosmetic);
    state.counters["unsupported_rules"] = static_cast<double>(compiled.unsupported);
    state.counters["image_bytes"] = static_cast<double>(compiled.words.size() * 8);
}

// Mapping the cache file and checking it, as every start and every web process does.
void BM_SubscriptionLoad(benchmark::State& state) {
    const SubscriptionData& data = *subscriptionData();
    for (auto _ : state) {
        auto image = FilterImage::fromFile(imagePath(data));
        auto network = NetworkFilter::open(image);
        auto hiding = ElementHiding::open(image);
        // A refused file ends the benchmark with an error instead of timing the failure; the check
        // covers both views of the same image.
        if (!network || !hiding) state.SkipWithError("the cache file was refused");
        benchmark::DoNotOptimize(network);
    }
}

void BM_SubscriptionDecide(benchmark::State& state) {
    const SubscriptionData& data = *subscriptionData();
    // Lines are kept so that verdicts can name their rule. The heap is trimmed and sampled after
    // compiling, so the compile's own allocations stay outside the memory figure.
    const CompiledLists compiled = compileLists(data, true);
    malloc_trim(0);
    const std::size_t heapBefore = mallinfo2().uordblks;
    // A copy of the words goes into the filter, and its size is taken before the move. The copy
    // sits on the heap, so its bytes are subtracted from the later heap reading and added back as
    // imageBytes. memory_bytes is therefore the image plus whatever the filter allocated beyond
    // it, warm-up included.
    std::vector<std::uint64_t> words = compiled.words;
    const std::size_t imageBytes = words.size() * 8;
    auto filter = NetworkFilter::open(FilterImage::fromWords(std::move(words)));
    FilterRequest asked;  // reused, as the web process does
    const auto ask = [&](const Request& request) {
        asked.assign(filter->suffixes(), request.address, request.page, request.type);
        return filter->decide(asked);
    };
    for (const Request& request : data.requests) ask(request);  // warm-up, expressions compiled
    const std::size_t heapAfter = mallinfo2().uordblks - imageBytes;
    std::vector<double> samples;
    samples.reserve(data.requests.size() * 3);
    // One verdict slot per request, overwritten on each of the three passes, so the last pass's
    // verdicts are the ones written out.
    std::vector<NetworkFilter::Verdict> verdicts(data.requests.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t i = 0; i < data.requests.size(); ++i) {
            const auto start = Clock::now();
            verdicts[i] = ask(data.requests[i]);
            samples.push_back(nanosecondsBetween(start, Clock::now()));
        }
    }
    // The batch loop cycles through the requests with no clock around each; loading guaranteed at
    // least one request.
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ask(data.requests[next]));
        if (++next == data.requests.size()) next = 0;
    }
    // ours.txt gets one line per request, in file order: none for no match, otherwise block or
    // allow followed by the full text of the rule the verdict names.
    std::ofstream out(data.folder + "ours.txt");
    std::size_t blocked = 0;
    for (const NetworkFilter::Verdict& verdict : verdicts) {
        using Decision = NetworkFilter::Decision;
        if (verdict.decision == Decision::NoMatch) {
            out << "none\n";
            continue;
        }
        // Only Blocked verdicts are counted; allow verdicts are written out but not counted.
        blocked += verdict.decision == Decision::Blocked;
        out << (verdict.decision == Decision::Blocked ? "block\t" : "allow\t")
            << compiled.networkLines[verdict.rule] << '\n';
    }
    state.counters["median_ns"] = percentile(samples, 0.5);
    state.counters["p99_ns"] = percentile(samples, 0.99);
    state.counters["requests"] = static_cast<double>(data.requests.size());
    state.counters["blocked"] = static_cast<double>(blocked);
    state.counters["memory_bytes"] = static_cast<double>(imageBytes + (heapAfter - heapBefore));
}

// What a page costs: the page exceptions looked up and the site's style sheet made.
void BM_ElementHidingPerPage(benchmark::State& state) {
    const SubscriptionData& data = *subscriptionData();
    auto image = FilterImage::fromWords(compileLists(data, false).words);
    auto network = NetworkFilter::open(image);
    auto hiding = ElementHiding::open(image);
    std::vector<double> samples;
    std::size_t bytes = 0;
    // Samples every tenth request's page: 25 requests give pages 0, 10 and 20. Each sample times
    // the page's hiding lookup, cutting the host out of the page address, and making the site
    // style sheet with hiding on or off as the lookup said.
    for (std::size_t i = 0; i < data.requests.size(); i += 10) {
        const std::string& page = data.requests[i].page;
        const auto start = Clock::now();
        const auto switches = network->hidingOn(page);
        const HostSpan host = hostSpanOf(page);
        const std::string sheet = hiding->siteStyleSheet(
            page.substr(host.begin, host.end - host.begin), switches == NetworkFilter::Hiding::On);
        samples.push_back(nanosecondsBetween(start, Clock::now()));
        bytes += sheet.size();
    }
    // The timed loop measures only reading the generic sheet's size; the per-page costs come from
    // the samples above.
    for (auto _ : state) benchmark::DoNotOptimize(hiding->genericStyleSheet().size());
    state.counters["median_ns"] = percentile(samples, 0.5);
    state.counters["p99_ns"] = percentile(samples, 0.99);
    state.counters["generic_sheet_bytes"] = static_cast<double>(hiding->genericStyleSheet().size());
    state.counters["site_sheet_bytes_mean"] =
        samples.empty() ? 0 : static_cast<double>(bytes) / static_cast<double>(samples.size());
}

// Registers the benchmarks only when the folder loaded. Registration order is run order, so
// Compile writes filters.bin before Load reads it. Compile is held to three iterations because
// each one compiles all the lists from their text.
[[maybe_unused]] const bool registered = [] {
    if (subscriptionData() == nullptr) return false;
    benchmark::RegisterBenchmark("Subscription/Compile", BM_SubscriptionCompile)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Subscription/Load", BM_SubscriptionLoad)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Subscription/Decide", BM_SubscriptionDecide)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("Subscription/ElementHidingPerPage", BM_ElementHidingPerPage)
        ->Unit(benchmark::kNanosecond);
    return true;
}();

}  // namespace
}  // namespace velvane
