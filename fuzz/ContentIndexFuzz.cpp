// The content index on arbitrary lists and addresses answers as the literal scan does. Input:
// lines; a line "--" ends the filter list, a second one the unfilter list, the rest are
// addresses.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzScratch.h"
#include "LiteralContentScan.h"
#include "filters/match/ContentFilterIndex.h"
#include "filters/match/ContentRule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lists[3];
    int part = 0;
    for (std::string_view line : velvane::fuzz::splitInput(bytes, '\n')) {
        if (line == "--" && part < 2) {
            ++part;
            continue;
        }
        lists[part].emplace_back(line);
    }
    velvane::ContentFilterIndex index;
    index.build(lists[0], lists[1]);
    const velvane::fuzz::LiteralContentScan literal(lists[0], lists[1]);
    for (const auto& list : lists)
        for (const std::string& text : list) {
            const std::string address = velvane::contentMatchForm(text);
            if (index.isAdContent(address) != literal.isAdContent(address)) std::abort();
        }
    return 0;
}
