// Any SearchEngine.ini reads without a crash into bounded values; the list writes and reads back
// the same; every engine fills its template with a keyword.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzScratch.h"
#include "search/SearchEngineList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velvane::SearchEngineList;
    const velvane::fuzz::ScratchFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SearchEngineList list = SearchEngineList::read(folder.put("SearchEngine.ini", bytes));
    for (const auto& engine : list.engines()) {
        if (engine.name.empty() || engine.name.size() > SearchEngineList::kMaxValueLength)
            std::abort();
        (void)SearchEngineList::resultAddresses(engine.urlTemplate, "k w%s", "UTF-8");
    }
    const std::string copy = folder.path() + "copy.ini";
    if (!list.write(copy)) std::abort();
    const SearchEngineList again = SearchEngineList::read(copy);
    if (again.engines().size() != list.engines().size()) std::abort();
    for (std::size_t i = 0; i < list.engines().size(); ++i) {
        // A stray CR inside a value is read as it stands and dropped when written.
        auto a = list.engines()[i];
        for (std::string* text : {&a.name, &a.urlTemplate, &a.icon}) std::erase(*text, '\r');
        const auto& b = again.engines()[i];
        if (a.name != b.name || a.urlTemplate != b.urlTemplate || a.checked != b.checked ||
            a.icon != b.icon)
            std::abort();
    }
    return 0;
}
