// Saving and filling a form of 2,000 fields, the program's side: the snapshot's JSON read, the
// decision, the file written (save) or read (fill) and the fill script built. The page's own
// share (the two scripts) runs in the engine and is not measured here.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <unordered_map>

#include "app/settings/IniCache.h"
#include "pagedata/FormDataFile.h"
#include "pagedata/FormDecision.h"
#include "pagedata/FormScripts.h"
#include "pagedata/FormSecrets.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

constexpr int kFields = 2000;
constexpr const char* kAddress = "http://www.example.org/account/settings?tab=2";

// Owns a fresh temporary folder made by mkdtemp and deletes it with all its files on destruction.
// file() only joins a name to the folder; it creates nothing.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velvane-bench-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    ~BenchFolder() { std::filesystem::remove_all(folder_); }
    std::string file(const std::string& name) const { return folder_ + "/" + name; }

  private:
    std::string folder_;
};

// A snapshot with every kind: text fields, text areas, check boxes, radio groups and selects.
std::string snapshot() {
    // Builds a JSON array with one row per field, the kind chosen by i % 5, so the 2,000 fields
    // hold 400 of each kind.
    std::string rows = "[";
    for (int i = 0; i < kFields; ++i) {
        if (i) rows += ',';
        const std::string n = std::to_string(i);
        switch (i % 5) {
            case 0:
                rows +=
                    R"(["input","text","name)" + n + R"(","value number )" + n + R"(",false,-1,0])";
                break;
            case 1:
                rows += R"(["textarea","","note)" + n + R"(","line one\r\nline two",false,-1,0])";
                break;
            case 2:
                rows += R"(["input","checkbox","box)" + n + R"(","on",true,-1,0])";
                break;
            case 3:
                // Radios are grouped by i / 10, so fields 3 and 8 share group0, 13 and 18 share
                // group1, and so on. i % 2 marks the odd-numbered one as checked, giving each
                // group one checked and one unchecked radio.
                rows += R"(["input","radio","group)" + std::to_string(i / 10) + R"(","x",)" +
                        (i % 2 ? "true" : "false") + ",-1,0]";
                break;
            default:
                rows += R"(["select","","pick)" + n + R"(","",false,3,0])";
                break;
        }
    }
    return rows + "]";
}

// Each iteration times the whole save path: parsing the snapshot, planning the entries,
// enciphering each value when asked, and writing the section. The same section of the same file is
// rewritten every time.
void saveForm(benchmark::State& state, bool encrypt) {
    BenchFolder folder;
    FormDataFile file(folder.file("FormData.ini"));
    FormSecrets secrets(folder.file("FormData.key"), {});
    const std::string json = snapshot();
    const std::string section = FormDataFile::sectionFor(kAddress);
    for (auto _ : state) {
        const auto elements = FormDecision::parseSnapshot(json);
        const FormSavePlan plan = FormDecision::save(*elements, [&](const std::string& text) {
            return encrypt ? *secrets.encipher(text) : text;
        });
        benchmark::DoNotOptimize(file.save(section, plan.entries, true));
    }
}

// The file is written once before timing, with the same encipher choice, so the fill reads values
// in the form it can decode.
void fillForm(benchmark::State& state, bool encrypt) {
    BenchFolder folder;
    FormDataFile file(folder.file("FormData.ini"));
    FormSecrets secrets(folder.file("FormData.key"), {});
    const std::string json = snapshot();
    {
        const FormSavePlan plan = FormDecision::save(
            *FormDecision::parseSnapshot(json),
            [&](const std::string& text) { return encrypt ? *secrets.encipher(text) : text; });
        file.save(FormDataFile::sectionFor(kAddress), plan.entries, true);
    }
    for (auto _ : state) {
        // A fresh read of the file each time, as a fill after a start would see it.
        IniCache::instance().clear();
        const auto entry = file.entryFor(kAddress);
        std::unordered_map<std::string, std::string> values;
        for (IniEntry& item : file.entries(*entry))
            values.emplace(lowerAscii(item.key), std::move(item.value));
        const auto elements = FormDecision::parseSnapshot(json);
        const FormFillPlan plan = FormDecision::fill(
            *elements,
            [&](const std::string& name) -> std::optional<std::string> {
                const auto found = values.find(lowerAscii(FormDataFile::keyFor(name)));
                if (found == values.end()) return std::nullopt;
                return found->second;
            },
            [&](const std::string& value) -> std::optional<std::string> {
                // Without encipherment the stored value is passed through unchanged; otherwise
                // decipher's optional result goes straight to the fill.
                if (!encrypt) return value;
                return secrets.decipher(value);
            },
            false);
        // Building the fill script is part of the timed work; only running it in the page is left
        // out.
        benchmark::DoNotOptimize(FormScripts::apply(plan));
    }
}

// The four registered variants pair save and fill with and without encipherment, each on the same
// 2,000-field snapshot and address.
void BM_FormSave2000(benchmark::State& state) {
    saveForm(state, false);
}
void BM_FormSave2000Enciphered(benchmark::State& state) {
    saveForm(state, true);
}
void BM_FormFill2000(benchmark::State& state) {
    fillForm(state, false);
}
void BM_FormFill2000Enciphered(benchmark::State& state) {
    fillForm(state, true);
}

BENCHMARK(BM_FormSave2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormSave2000Enciphered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormFill2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormFill2000Enciphered)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velvane
