// Any menu-order value parses without a crash; what it parses writes back to the same entries.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "favorites/MenuOrder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velvane::MenuOrder;
    const auto entries = MenuOrder::parse(std::span<const std::uint8_t>(data, size));
    const auto written = MenuOrder::serialize(entries);
    const auto again = MenuOrder::parse(written);
    if (again.size() != entries.size()) std::abort();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (again[i].name != entries[i].name || again[i].position != entries[i].position)
            std::abort();
    return 0;
}
