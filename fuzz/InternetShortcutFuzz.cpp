// Any ".url" file reads without a crash, and what it reads is written and read back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzScratch.h"
#include "favorites/InternetShortcut.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velvane::InternetShortcut;
    const velvane::fuzz::ScratchFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const InternetShortcut read = InternetShortcut::read(folder.put("page.url", bytes));
    if (read.url.empty()) return 0;
    const std::string copy = folder.path() + "copy.url";
    if (!read.write(copy)) std::abort();
    const InternetShortcut again = InternetShortcut::read(copy);
    if (again.url != read.url || again.property != read.property) std::abort();
    return 0;
}
