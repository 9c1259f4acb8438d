// Any payload decodes without a crash; a decoded state encodes and decodes to itself, and so
// does a state made of the input's own lines.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "filters/match/FilterStateMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velvane::FilterStateMessage;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const velvane::FilterState decoded = FilterStateMessage::decode(bytes);
    if (FilterStateMessage::decode(FilterStateMessage::encode(decoded)) != decoded) std::abort();

    velvane::FilterState made;
    made.contentFilterOn = size % 2 == 1;
    made.recordContentEvents = size % 3 == 1;
    bool unfilter = false;
    for (std::string_view line : velvane::fuzz::splitInput(bytes, '\n')) {
        if (line == "--") {
            unfilter = true;
            continue;
        }
        (unfilter ? made.contentUnfilter : made.contentFilter).emplace_back(line);
    }
    const std::string payload = FilterStateMessage::encode(made);
    for (const char c : payload)
        if (static_cast<unsigned char>(c) >= 0x80) std::abort();
    if (FilterStateMessage::decode(payload) != made) std::abort();
    return 0;
}
