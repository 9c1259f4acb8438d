// Any ".lnk" desktop entry resolves without a crash; a resolved Link entry has an address.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzScratch.h"
#include "favorites/ShortcutResolver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velvane::fuzz::ScratchFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto target = velvane::ShortcutResolver::resolve(folder.put("page.lnk", bytes));
    if (target && target->target.empty()) std::abort();
    return 0;
}
