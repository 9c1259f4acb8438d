// Any language file text: lookups never crash and never return more than the cut allows.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/language/Language.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* section : {"StringTable", "MenuMain", "DialogSelectLang", ""}) {
        for (const char* key : {"1", "X0X1", "Caption", "61364", ""}) {
            const auto value = velvane::Language::findValue(text, section, key);
            if (value && value->size() > velvane::Language::kMaxValueBytes) std::abort();
            if (value) (void)velvane::Language::expandLineBreaks(*value);
        }
    }
    return 0;
}
