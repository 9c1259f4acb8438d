// Any typed path expands without a crash and never beyond the bound, whatever the variables hold
// (values that are themselves variable references are not expanded again).
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "navigation/EnvironmentExpander.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t bound = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto lookup = [](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") return std::string("/home/fuzz");
        if (name == "A") return std::string("%A%$A${A}~");
        if (name == "LONG") return std::string(300, 'x');
        if (name == "EMPTY") return std::string();
        return std::nullopt;
    };
    const auto expanded = velvane::EnvironmentExpander::expand(text, bound, lookup);
    if (expanded && expanded->size() > bound) std::abort();
    return 0;
}
