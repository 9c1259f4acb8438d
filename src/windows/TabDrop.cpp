#include "windows/TabDrop.h"

#include <strings.h>

#include <algorithm>

namespace velvane {
namespace {

// The engine drops tabs and line breaks anywhere in an address and control characters and
// spaces at its ends, so "java\tscript:" or " javascript:" would still run script: the checks
// look at the address as the engine will read it.
std::string asTheEngineReadsIt(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char c) { return c == '\t' || c == '\r' || c == '\n'; }),
               text.end());
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    const std::size_t length = std::char_traits<char>::length(prefix);
    return text.size() >= length && ::strncasecmp(text.data(), prefix, length) == 0;
}

}  // namespace

bool TabDrop::refused(const std::string& address) {
    const std::string text = asTheEngineReadsIt(address);
    for (const char* scheme : {"javascript:", "vbscript:", "mailto:"})
        if (startsWithNoCase(text, scheme)) return true;
    return false;
}

std::optional<std::string> TabDrop::address(const std::string& text, const AliasLookup& lookup) {
    std::string result = asTheEngineReadsIt(text);
    if (result.empty() || refused(result)) return std::nullopt;
    if (lookup) {
        if (auto aliased = lookup(result)) result = asTheEngineReadsIt(*aliased);
        if (result.empty() || refused(result)) return std::nullopt;
    }
    return result;
}

}  // namespace velvane
