// Any Filter.ini loads without a crash into lists of bounded entries, and the content index built
// from them answers every address as the literal scan of the entries does.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzScratch.h"
#include "LiteralContentScan.h"
#include "filters/FilterListFile.h"
#include "filters/match/ContentFilterIndex.h"
#include "filters/match/ContentRule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velvane::FilterListFile;
    const velvane::fuzz::ScratchFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    folder.put("Filter.ini", bytes);
    const FilterListFile file(FilterListFile::pathIn(folder.path()));
    const auto lists = file.load();
    for (const auto* list :
         {&lists.popupFilter, &lists.popupUnfilter, &lists.contentFilter, &lists.contentUnfilter})
        for (const std::string& entry : *list)
            if (entry.empty() || entry.size() > FilterListFile::kMaxEntryLength) std::abort();

    velvane::ContentFilterIndex index;
    index.build(lists.contentFilter, lists.contentUnfilter);
    const velvane::fuzz::LiteralContentScan literal(lists.contentFilter, lists.contentUnfilter);
    // The entries themselves are the addresses most likely to match something.
    for (const auto* list : {&lists.contentFilter, &lists.contentUnfilter, &lists.popupFilter})
        for (const std::string& entry : *list) {
            const std::string address = velvane::contentMatchForm(entry);
            if (index.isAdContent(address) != literal.isAdContent(address)) std::abort();
        }
    return 0;
}
